// The hypertext compile of 1,000 generated topics (paragraphs, a list, two links to other topics, a box table in
// every tenth, no examples) against reading each archive's "text.qbml" and "metadata.txt" and writing its escaped
// markup inside the filled template to its page through the same page writer. The ratio is best time over best.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "DocBenchSupport.h"
#include "QBDocHtml.h"
#include "QBFiles.h"
#include "QBZipArchive.h"

namespace {

using namespace DocBench;

std::string TopicName(int t) { return "Topic " + std::to_string(t); }

std::string Markup(int t, uint32_t& ASeed) {
  auto words = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      s += (i ? " " : "") + std::string(NextWord(ASeed));
    }
    return s;
  };
  std::string text = "\xC2\xA7 " + TopicName(t) + "\r\n";
  for (int p = 0; p < 4; ++p) text += words(12) + "\r\n" + words(10) + " `code` " + words(6) + "\r\n\r\n";
  text += "See \xE2\x80\xB9" + TopicName((t + 1) % TopicCount) + "\xE2\x80\xBA and \xE2\x80\xB9the other|" +
          TopicName((t + 7) % TopicCount) + "\xE2\x80\xBA.\r\n\r\n";
  for (int i = 0; i < 4; ++i) text += "\xE2\x80\xA2 " + words(8) + "\r\n";
  if (t % 10 == 0)
    text += "\r\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\xAC\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\r\n"
            "\xE2\x94\x82 a \xE2\x95\xB2 b \xE2\x94\x82 1 \xE2\x94\x82\r\n"
            "\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80\xE2\x94\xBC\xE2\x94\x80\xE2\x94\x80\xE2\x94\xA4\r\n"
            "\xE2\x94\x82 x \xE2\x94\x82 2 \xE2\x94\x82\r\n"
            "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\xB4\xE2\x94\x80\xE2\x94\x80\xE2\x94\x98\r\n";
  text += "\r\nThe end.";
  return text;
}

// The folder, made once for the whole run.
const std::string& Folder() {
  static const std::string folder = MakeDocFolder("/tmp/qbdoc-htbench-XXXXXX", [](const std::string& ADir) {
    uint32_t seed = 12345;
    std::string index = "\xEF\xBB\xBF";
    for (int t = 0; t < TopicCount; ++t) {
      TZipWriter zip;
      zip.Add("text.qbml", Markup(t, seed));
      zip.Add("name.txt", TopicName(t));
      zip.Add("metadata.txt", "Author: Bench\r\nModified: 2020-01-02 12:34:56.789Z\r\nVersion: 1.0");
      WriteFileReplacing(Utf8ToUtf16(ADir + "/" + TopicName(t) + ".qbdoc"), zip.Finish());
      index += TopicName(t) + "\t" + TopicName(t) + "\r\n";
    }
    WriteFileReplacing(Utf8ToUtf16(ADir + "/index.zdx"), index);
    WriteFileReplacing(Utf8ToUtf16(ADir + "/qbdoc.css"), "body {}\r\n");
  });
  return folder;
}

// Standard output goes to /dev/null while it lives.
struct TQuietStdout {
  int Saved = dup(1), Null = open("/dev/null", O_WRONLY);
  TQuietStdout() {
    std::fflush(stdout);
    dup2(Null, 1);
  }
  ~TQuietStdout() {
    std::fflush(stdout);
    dup2(Saved, 1);
    close(Null);
    close(Saved);
  }
};

void BM_HypertextCompile(benchmark::State& state) {
  Folder();
  // The compile prints each topic's name: to /dev/null, for the run's own report.
  const double compile = BestOfIterations(state, [] {
    const TQuietStdout quiet;
    return BestMs([] { TQBDoc::CompileHypertext(); }, 1);
  });
  const String out = TQBDoc::DocFile(u"plain");
  std::filesystem::create_directories(Utf16ToUtf8(out));
  const double baseline = BestMs(
      [&] {
        for (int t = 0; t < TopicCount; ++t) {
          const String name = Utf8ToUtf16(TopicName(t));
          const std::unique_ptr<TZipReader> zip = TZipReader::OpenFile(Utf16ToUtf8(TQBDoc::TopicFileName(name, true)));
          const String text = Utf8ToUtf16(zip->ReadEntry(zip->FindEntry("text.qbml")));
          const String metadata = Utf8ToUtf16(zip->ReadEntry(zip->FindEntry("metadata.txt")));
          WritePage(out + u"/" + name + u".html", name, metadata, HtmlEscape(text), String());
        }
      },
      int(state.iterations()));
  ReportAgainstBaseline(state, "compile", compile, baseline);
}

}  // namespace

BENCHMARK(BM_HypertextCompile)->Unit(benchmark::kMillisecond)->Iterations(5);
