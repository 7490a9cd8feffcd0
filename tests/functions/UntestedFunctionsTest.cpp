// Lists the registered functions that no row of the function tables or of the suite's tables calls, by a name or
// through an operator. Only a list to read: nothing is counted against a figure.
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "QBFcnMgr.h"
#include "QBParser.h"
#include "SuiteChapters.h"

extern const TSuiteSource FunctionTableSources[];
extern const size_t FunctionTableSourcesCount;

namespace {

// The function classes of a tree, and the names its symbols use (a function passed as a value).
void Collect(const TQBExprNode* ANode, std::set<TTreeNodeClass>& AClasses, std::set<String>& ANames) {
  AClasses.insert(ANode->ExprNodeClassType());
  if (IsSymbolNode(ANode)) ANames.insert(static_cast<const TQBSymbolExprNode*>(ANode)->Symbol);
  for (int32_t k = 0; k < ANode->ChildCount(); ++k) Collect(ANode->GetExprChild(k), AClasses, ANames);
}

void CollectTable(const TSuiteTable& ATable, std::set<TTreeNodeClass>& AClasses, std::set<String>& ANames) {
  for (const TSuiteRow& row : ATable.Rows) {
    const std::vector<TSuiteEnv> passes = SuiteRowPasses(row);
    std::vector<std::string> texts = row.Given;
    texts.insert(texts.end(), row.After.begin(), row.After.end());
    texts.push_back(row.Expr);
    for (const std::string& text : texts) {
      try {
        const auto expr = ParseExpression(Utf8ToUtf16(ExpandSuitePieces(text, passes.front())));
        Collect(expr->GetRoot(), AClasses, ANames);
      } catch (const Exception&) {
        // A row about a syntax error calls nothing.
      }
    }
  }
}

TEST(UntestedFunctions, ListsEveryFunctionNoRowCalls) {
  std::set<TTreeNodeClass> used;
  std::set<String> names;
  for (const TSuiteTable& table : SuiteTables()) CollectTable(table, used, names);
  for (size_t k = 0; k < FunctionTableSourcesCount; ++k)
    CollectTable(ParseSuiteTable(FunctionTableSources[k].Name, FunctionTableSources[k].Text), used, names);
  std::vector<std::string> untested;
  for (TTreeNodeClass c : RegisteredFunctionClasses()) {
    const std::vector<String>* fnames = FunctionNames(c);
    if (!fnames || fnames->empty() || used.count(c)) continue;
    bool named = false;
    for (const String& n : *fnames) named = named || names.count(n);
    if (!named) untested.push_back(Utf16ToUtf8(fnames->front()));
  }
  std::cout << "Functions without a table row that calls them (" << untested.size() << "):";
  for (const std::string& n : untested) std::cout << " " << n;
  std::cout << "\n";
}

}  // namespace
