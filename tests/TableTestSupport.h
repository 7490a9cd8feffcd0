// Reporting a run of row tables in the project's tests: untagged rows that failed fail the test with their failure
// blocks; tagged rows are listed as waiting, or as passing so that their tag can go.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "SelfTest.h"

inline std::string TablePlace(const TSuiteRowOutcome& AOutcome) {
  return Utf16ToUtf8(AOutcome.Table) + ":" + std::to_string(AOutcome.Line);
}

inline void ReportTableOutcomes(const TSelfTester& ATester) {
  std::map<std::string, std::string> blocks;
  for (const auto& item : ATester.FailList()) {
    const std::string expr = Utf16ToUtf8(item.Expr);
    blocks[expr.substr(0, expr.find('\t'))] += Utf16ToUtf8(item.ToString());
  }
  for (const TSuiteRowOutcome& o : ATester.Outcomes()) {
    if (o.Tag.empty()) {
      if (!o.Passed) ADD_FAILURE() << blocks[TablePlace(o)];
    } else if (o.Passed) {
      std::cout << TablePlace(o) << ": passes now; remove its tag \"" << Utf16ToUtf8(o.Tag) << "\"\n";
    } else {
      std::cout << TablePlace(o) << ": waits for " << Utf16ToUtf8(o.Tag) << "\n";
    }
  }
}
