// The full-text index on 1,000 generated topics of about 2,000 characters: building it against reading each
// archive's two members and deflating their concatenation once, and searching 100 phrases with case ignored
// against a find loop over the same cleaned texts lower-cased once. The ratio counters are best times over best.
#include "DocBenchSupport.h"
#include "QBCharClass.h"
#include "QBFiles.h"
#include "QBZipArchive.h"

namespace {

using namespace DocBench;

// The folder, made once for the whole run.
const std::string& Folder() {
  static const std::string folder = MakeDocFolder("/tmp/qbdoc-bench-XXXXXX", [](const std::string& ADir) {
    uint32_t seed = 12345;
    for (int t = 0; t < TopicCount; ++t) {
      std::string text = "\xC2\xA7 Topic " + std::to_string(t) + "\r\n";
      while (text.size() < 2000) {
        text += NextWord(seed);
        text += (seed >> 8) % 9 == 0 ? "\r\n" : " ";
      }
      TZipWriter zip;
      zip.Add("text.qbml", text);
      zip.Add("name.txt", "Topic " + std::to_string(t));
      WriteFileReplacing(Utf8ToUtf16(ADir + "/t" + std::to_string(t) + ".qbdoc"), zip.Finish());
    }
  });
  return folder;
}

void BM_FullTextBuild(benchmark::State& state) {
  Folder();
  const double build = BestOfIterations(state, [] { return BestMs([] { TQBDoc::BuildFullTextIndex(); }, 1); });
  const double baseline = BestMs(
      [] {
        std::string all;
        for (const String& path : TQBDoc::TopicArchives()) {
          const std::unique_ptr<TZipReader> zip = TZipReader::OpenFile(Utf16ToUtf8(path));
          all += zip->ReadEntry(zip->FindEntry("name.txt"));
          all += zip->ReadEntry(zip->FindEntry("text.qbml"));
        }
        TZipWriter writer;
        writer.Add("fulltext.txt", std::move(all));
        benchmark::DoNotOptimize(writer.Finish());
      },
      int(state.iterations()));
  ReportAgainstBaseline(state, "build", build, baseline);
}

void BM_FullTextSearch(benchmark::State& state) {
  Folder();
  TQBDoc::BuildFullTextIndex();
  std::vector<String> phrases;
  for (int i = 0; i < 100; ++i) phrases.push_back(Utf8ToUtf16(std::string(Words[i % 16]) + (i % 3 ? " " : "")));
  phrases[7] = u"SINE SUM";
  phrases[8] = u"no such phrase";
  TQBDoc::FullTextSearch(u"x", {ssoIgnoreCase});  // loads the cache
  size_t hits = 0;
  const double search = BestOfIterations(state, [&] {
    return BestMs(
        [&] {
          hits = 0;
          for (const String& p : phrases) hits += TQBDoc::FullTextSearch(p, {ssoIgnoreCase}).size();
        },
        1);
  });
  // The same cleaned texts, lower-cased once, searched with a plain find.
  std::vector<String> texts;
  {
    const std::unique_ptr<TZipReader> zip = TZipReader::OpenFile(Folder() + "/fulltext.ftx");
    const String all = Utf8ToUtf16(zip->ReadEntry(0));
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(u"\r\n", start);
      if (end == String::npos) end = all.size();
      const String line = all.substr(start, end - start);
      texts.push_back(TextToLower(line.substr(line.find(u'\t') + 1)));
      start = end + 2;
    }
  }
  size_t baselineHits = 0;
  const double baseline = BestMs(
      [&] {
        baselineHits = 0;
        for (const String& p : phrases) {
          const String lower = TextToLower(p);
          std::vector<String> names;
          for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find(lower) != String::npos) names.push_back(u"Topic");
          baselineHits += names.size();
        }
      },
      int(state.iterations()));
  if (hits != baselineHits) state.SkipWithError("the searches disagree");
  ReportAgainstBaseline(state, "search", search, baseline);
}

}  // namespace

BENCHMARK(BM_FullTextBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullTextSearch)->Unit(benchmark::kMillisecond)->Iterations(10);
