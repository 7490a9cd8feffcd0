// Unicode character names, blocks and code-point texts from the embedded Unicode 8.0 resources.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "QBString.h"

struct TBlockInfo {
  int32_t BlockBegin = 0;  // first code point, inclusive
  int32_t BlockEnd = 0;    // last code point, inclusive
  String BlockName;
};

using TIntegerArray = std::vector<int32_t>;

// The character database. Names are read from the resource on every lookup; the block table is loaded once, on
// first need, and kept. All methods may be called from any thread.
struct TUCD {
  // In resource order; empty until first needed.
  mutable std::vector<TBlockInfo> FBlocks;
  // Index of the first block above U+FFFF (the number of BMP blocks); 0 until the table is loaded.
  mutable int32_t FBMPBlockCount = 0;

  // The character's name, or empty text when the code point has no line of its own.
  String GetChrName(int32_t ACodepoint) const;
  String GetChrName(char16_t ACodepoint) const { return GetChrName(static_cast<int32_t>(ACodepoint)); }

  // The name of the block that holds the code point, or "No_Block".
  String GetChrBlock(int32_t ACodepoint) const;
  String GetChrBlock(char16_t ACodepoint) const { return GetChrBlock(static_cast<int32_t>(ACodepoint)); }

  // "U+" and at least four upper-case hexadecimal digits.
  String GetChrCodepointStr(int32_t ACode) const;
  String GetChrCodepointStr(char16_t ACode) const { return GetChrCodepointStr(static_cast<int32_t>(ACode)); }

  // The code points whose name contains the search text in upper case (every code point when GetAll), in order.
  TIntegerArray SearchChrNames(StringView SearchText, bool GetAll) const;

  int32_t GetBlockCount() const;
  // A copy of block Index, 0 <= Index < GetBlockCount(); any other index raises ERangeError.
  TBlockInfo GetBlock(int32_t Index) const;

 private:
  void EnsureBlocks() const;
};

// The one database value that every part of the system shares.
extern TUCD UCD;

// The two embedded resources, as compiled in at build time.
std::string_view U8ChrsResource();
std::string_view U8BlocksResource();

// Parses block lines ("XXXX..YYYY; Name", LF-ended) into Blocks and the index of the first non-BMP block; a
// malformed line raises Exception "Invalid UCBLOCKS database.".
void ParseBlockTable(std::string_view Text, std::vector<TBlockInfo>& Blocks, int32_t& BMPBlockCount);
