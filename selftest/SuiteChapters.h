// The suite's tables (selftest/suite/, embedded at build time) and the chapters they belong to.
#pragma once

#include <cstdint>
#include <vector>

#include "QBDateTime.h"
#include "QBString.h"
#include "SuiteTable.h"

// The tables in file-name order, read once; the name's two leading digits give the chapter (0: the preamble).
const std::vector<TSuiteTable>& SuiteTables();
int32_t SuiteChapterOf(const TSuiteTable& ATable);
// The titles of the chapters 1 to 20, in order.
const std::vector<String>& SuiteChapterTitles();

// The tables of the date chapter, and the moment its clock is fixed at: Friday 2020-05-15 14:30:20.123 local time.
inline constexpr const char* DateChapterPrefix = "08-";
inline constexpr TDateTime DateChapterMoment = 43966.6043995717593;
