// What the documentation's coverage tests share: the language names that a set of function sources registers,
// whether F1 reaches a topic for each, the links of a topic, and whether its examples evaluate in the kernel of
// documentation examples. A family's test is one table row: its overview, its source files and a search word.
//
// An example that fails on purpose is shown, not evaluated: a ">>" block followed by a "!" line with the failure's
// reason, exactly; ExampleFaults evaluates it and compares the reason.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "QBDoc.h"
#include "QBDocExamples.h"
#include "QBDocMarkup.h"
#include "QBFcnMgr.h"
#include "QBFailures.h"
#include "QBStrSearch.h"
#include "QBTestPaths.h"

namespace QBDocCoverage {

// One family: the overview topic that lists it, the files (below the source tree) whose classes it holds, and a
// word a user would search for that the full-text index must lead to the overview by.
struct TFamily {
  const char* Overview;
  std::vector<const char*> Files;
  const char* SearchWord;
};

inline std::ostream& operator<<(std::ostream& AOut, const TFamily& AFamily) { return AOut << AFamily.Overview; }

// The packed documentation folder beside the program and the source tree (compile definitions of the test).
inline String StarterFolder() { return Utf8ToUtf16(QBBuildPath(QB_STARTER_DOC)); }
inline std::string SourceFile(const std::string& AName) {
  return std::string(QBSourcePath(QB_SOURCE_DIR)) + "/" + AName;
}

// The class names a source file defines and registers: the first argument of a registering macro, or a class
// declaration (a name may hold letters beyond ASCII, as FCN_Vigenère does). Names of classes that the file only
// uses are dropped later, by the registry.
inline std::set<std::string> ClassNamesIn(const std::string& AFile) {
  std::ifstream in(SourceFile(AFile));
  EXPECT_TRUE(in) << AFile << " not found";
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  static const std::regex definition(R"((?:\bQB_[A-Z0-9_]+\(\s*|\bclass\s+)(FCN_[^\s(),;:<>{}]+))");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), definition); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

// Every language name (primary and aliases) of the registered classes these files define, in registry order.
inline std::vector<String> RegisteredNames(const std::vector<const char*>& AFiles, bool APrimaryOnly = false) {
  std::set<std::string> classes;
  for (const char* f : AFiles) classes.merge(ClassNamesIn(f));
  std::vector<String> names;
  for (TTreeNodeClass c : RegisteredFunctionClasses()) {
    const std::vector<String>* fcnNames = FunctionNames(c);
    if (!fcnNames || !classes.contains(Utf16ToUtf8(c->ClassName))) continue;
    for (const String& n : *fcnNames) {
      names.push_back(n);
      if (APrimaryOnly) break;
    }
  }
  return names;
}

// F1's rule: a word opens its topic when the topic's archive exists, else the home page.
inline bool F1ReachesTopic(StringView AName) {
  return std::filesystem::is_regular_file(Utf16ToUtf8(TQBDoc::TopicFileName(AName, false)));
}

// A topic's markup lines, read from the packed archive.
inline std::vector<String> TopicLines(StringView ATopic) {
  const TTopicArchiveReader archive(TQBDoc::TopicFileName(ATopic, true));
  const std::optional<std::string> text = archive.Member("text.qbml");
  return text ? QBDocMarkup::SplitMarkup(Utf8ToUtf16(*text)) : std::vector<String>{};
}

// The targets of a topic's links ("‹caption›" and "‹caption|target›").
inline std::set<String> LinkTargets(const std::vector<String>& ALines) {
  std::set<String> targets;
  for (const String& line : ALines) {
    for (size_t open = line.find(u'\u2039'); open != String::npos; open = line.find(u'\u2039', open + 1)) {
      const size_t close = line.find(u'\u203A', open + 1);
      if (close == String::npos) break;
      const String link = line.substr(open + 1, close - open - 1);
      const size_t bar = link.find(u'|', 1);
      targets.insert(bar == String::npos ? link : link.substr(bar + 1));
    }
  }
  return targets;
}

inline bool IsDirective(StringView ALine) {
  for (StringView prefix : {u"~html", u"~set", u"~clear", u"~img"})
    if (ALine.starts_with(prefix)) return true;
  return false;
}

inline String TrimmedLine(StringView ALine) {
  size_t a = 0, b = ALine.size();
  while (a < b && ALine[a] <= u' ') ++a;
  while (b > a && ALine[b - 1] <= u' ') --b;
  return String(ALine.substr(a, b - a));
}

// What is wrong with a topic's examples, one text per fault: a ">>>" or ">>@" block that cannot be evaluated or whose
// value is a failure, and a ">>" block followed by a "!" line whose code does not fail with that reason. The blocks
// are evaluated in order by one kernel, as the topic view does; a Run button's block (">>!") is skipped.
inline std::vector<std::string> ExampleFaults(StringView ATopic) {
  const std::vector<String> lines = TopicLines(ATopic);
  std::vector<std::string> faults;
  std::unique_ptr<IDocExampleKernel> kernel;
  auto evaluate = [&](const String& ACode) {
    if (!kernel) kernel = DocExampleKernels()();
    return kernel->Evaluate(ACode);
  };
  const std::string topic = Utf16ToUtf8(ATopic);
  for (size_t i = 0; i < lines.size(); ++i) {
    const String opener = lines[i].starts_with(u">") ? TrimmedLine(lines[i]) : String();
    if (opener != u">>>" && opener != u">>" && opener != u">>@" && opener != u">>!") continue;
    String code;
    size_t j = i + 1;
    for (; j < lines.size() && !TrimmedLine(lines[j]).starts_with(u">>"); ++j)
      if (!IsDirective(lines[j])) code += lines[j] + u"\r\n";
    const std::string shown = Utf16ToUtf8(code.substr(0, code.size() >= 2 ? code.size() - 2 : 0));
    if (j == lines.size()) {
      faults.push_back(topic + ": an example block is not closed");
      break;
    }
    if (opener == u">>>" || opener == u">>@") {
      const TQBObjectPtr value = evaluate(code);
      const auto* failure = value ? QBOCast<TQuorbexFailure>(value.get()) : nullptr;
      if (!value)
        faults.push_back(topic + ": " + shown + " cannot be evaluated");
      else if (failure)
        faults.push_back(topic + ": " + shown + " fails: " + Utf16ToUtf8(failure->FailureReason()));
    } else if (j + 1 < lines.size() && lines[j + 1].starts_with(u"!")) {
      const String expected = TrimmedLine(StringView(lines[j + 1]).substr(1));
      const TQBObjectPtr value = evaluate(code);
      const auto* failure = value ? QBOCast<TQuorbexFailure>(value.get()) : nullptr;
      if (!failure)
        faults.push_back(topic + ": " + shown + " does not fail");
      else if (failure->FailureReason() != expected)
        faults.push_back(topic + ": " + shown + " fails with \"" + Utf16ToUtf8(failure->FailureReason()) +
                         "\", the topic says \"" + Utf16ToUtf8(expected) + "\"");
    }
    i = j;
  }
  return faults;
}

// The checks of one family against the packed folder: every name and alias reaches a topic by F1, the overview
// links every function's topic, every example of the family's topics and the overview evaluates, and the search
// word finds the overview.
inline void CheckFamily(const TFamily& AFamily) {
  TQBDoc::SetDocFolder(StarterFolder());
  const String overview = Utf8ToUtf16(AFamily.Overview);
  ASSERT_TRUE(F1ReachesTopic(overview)) << AFamily.Overview << " has no topic";
  const std::vector<String> names = RegisteredNames(AFamily.Files);
  ASSERT_FALSE(names.empty()) << "no registered names in the files of " << AFamily.Overview;
  std::set<String> topics{overview};
  for (const String& name : names) {
    EXPECT_TRUE(F1ReachesTopic(name)) << "F1 on " << Utf16ToUtf8(name) << " finds no topic";
    if (F1ReachesTopic(name)) topics.insert(name);
  }
  const std::set<String> listed = LinkTargets(TopicLines(overview));
  for (const String& name : RegisteredNames(AFamily.Files, true))
    EXPECT_TRUE(listed.contains(name)) << AFamily.Overview << " does not link " << Utf16ToUtf8(name);
  for (const String& topic : topics)
    for (const std::string& fault : ExampleFaults(topic)) ADD_FAILURE() << fault;
  const std::vector<String> found = TQBDoc::FullTextSearch(Utf8ToUtf16(AFamily.SearchWord), {ssoIgnoreCase});
  EXPECT_NE(std::find(found.begin(), found.end(), overview), found.end())
      << "searching for \"" << AFamily.SearchWord << "\" does not find " << AFamily.Overview;
}

}  // namespace QBDocCoverage
