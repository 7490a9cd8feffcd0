// The test suite: the preamble and the chapters in order, each the rows of its tables.
#include <algorithm>
#include <cctype>

#include "QBException.h"
#include "SelfTest.h"
#include "SuiteChapters.h"

// Written by tools/suitegen from selftest/suite/*.qbt.
extern const TSuiteSource SuiteTableSources[];
extern const size_t SuiteTableSourcesCount;

// The position in this list is the chapter number less one, so a title inserted in the middle
// renumbers the later chapters, and the table names must follow.
const std::vector<String>& SuiteChapterTitles() {
  static const std::vector<String> Titles = {
      u"Literals, output formatting, member access by value",
      u"Syntax and operators",
      u"Variables, L-values, indices, assignment",
      u"Basic mathematical functions",
      u"Vectors and matrices",
      u"Linear algebra",
      u"String functions",
      u"Date and time functions",
      u"Container functions",
      u"Typecasts",
      u"System functions",
      u"Control flow",
      u"Sounds",
      u"Import and export",
      u"Pixmaps",
      u"MIDI functions",
      u"Digits and number formatting",
      u"File system functions",
      u"Pathological expressions",
      u"Benchmarks",
  };
  return Titles;
}

int32_t SuiteChapterOf(const TSuiteTable& ATable) {
  const std::string& name = ATable.Name;
  // The length is tested first, so the three characters read after it exist. The casts matter
  // because isdigit is undefined for negative char values.
  if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
      !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-')
    throw EAssertionFailed(u"The suite's table " + Utf8ToUtf16(name) + u" does not begin with its chapter number.");
  const int32_t chapter = (name[0] - '0') * 10 + (name[1] - '0');
  // Chapter 0, the preamble, passes; with 20 titles, 21 to 99 are refused.
  if (chapter > static_cast<int32_t>(SuiteChapterTitles().size()))
    throw EAssertionFailed(u"The suite has no chapter " + IntToStr(chapter) + u".");
  return chapter;
}

// Parses the sources on the first call and keeps the result. If a table fails to parse, the
// exception leaves Tables uninitialised and the next call starts over.
const std::vector<TSuiteTable>& SuiteTables() {
  static const std::vector<TSuiteTable> Tables = [] {
    std::vector<TSuiteTable> tables;
    for (size_t k = 0; k < SuiteTableSourcesCount; ++k)
      tables.push_back(ParseSuiteTable(SuiteTableSources[k].Name, SuiteTableSources[k].Text));
    // Sorting by name sets the order in which the tables of one chapter run.
    std::sort(tables.begin(), tables.end(), [](const TSuiteTable& a, const TSuiteTable& b) { return a.Name < b.Name; });
    return tables;
  }();
  return Tables;
}

void TSelfTester::RunSuite() {
  // Each call scans all the tables, so a malformed table name already throws during the preamble,
  // before chapter 1 begins.
  const auto runChapter = [this](int32_t AChapter) {
    for (const TSuiteTable& table : SuiteTables())
      if (SuiteChapterOf(table) == AChapter) RunTable(table);
  };
  // The preamble: from here on the history keeps no result values.
  runChapter(0);
  for (size_t k = 0; k < SuiteChapterTitles().size(); ++k) {
    // A chapter is announced even if no table belongs to it.
    BeginChapter(SuiteChapterTitles()[k]);
    runChapter(static_cast<int32_t>(k + 1));
  }
}
