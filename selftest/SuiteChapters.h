// The suite's tables (selftest/suite/, embedded at build time) and the chapters they belong to.
#pragma once

#include <cstdint>
#include <vector>

#include "QBString.h"
#include "SuiteTable.h"

// The tables in file-name order, read once; the name's two leading digits give the chapter (0: the preamble).
const std::vector<TSuiteTable>& SuiteTables();
int32_t SuiteChapterOf(const TSuiteTable& ATable);
// The titles of the chapters 1 to 20, in order.
const std::vector<String>& SuiteChapterTitles();
