// The long programs of the program window's benchmarks: blocks "(…)" of 100 assignments each, separated by ";".
#pragma once

#include <cstdint>
#include <string>

// Appends the next block; AK counts the assignments so far (the variables v1, v2, … go on from block to block).
inline void AppendProgramBlock(std::string& AText, int64_t& AK) {
  for (int32_t line = 0; line < 100; ++line, ++AK) {
    if (!AText.empty()) AText += "\r\n";
    if (line == 0) AText += "(";
    AText += "v" + std::to_string(AK + 1) + " \xE2\x89\x94 (v" + std::to_string(AK) + " + " + std::to_string(AK + 1) +
             ")\xE2\x8B\x85sqrt(3) \xE2\x88\x92 max(4, 4.5, 7)";
    AText += line == 99 ? ");" : ";";
  }
}
