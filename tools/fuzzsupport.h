// What the fuzz targets share: text made from the input bytes, and a file of this process holding them.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "QBString.h"

// The first byte picks how the rest becomes text: UTF-8, or raw UTF-16 code units (lone surrogates included).
inline String FuzzTextFromBytes(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return String();
  if (AData[0] & 1) {
    String s;
    for (size_t i = 1; i + 1 < ASize; i += 2) s += static_cast<char16_t>(AData[i] | (AData[i + 1] << 8));
    return s;
  }
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(AData + 1), ASize - 1));
}

// Writes the bytes to "input<extension>" in the folder "/tmp/qb-<target>-<pid>" (so that files made beside it stay
// among themselves) and answers its name; empty when it cannot be written.
inline std::string WriteFuzzFile(const char* ATarget, const char* AExtension, std::string_view ABytes) {
  const std::string folder = std::string("/tmp/qb-") + ATarget + "-" + std::to_string(getpid());
  mkdir(folder.c_str(), 0700);
  const std::string name = folder + "/input" + AExtension;
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return std::string();
  const bool written = std::fwrite(ABytes.data(), 1, ABytes.size(), f) == ABytes.size();
  return std::fclose(f) == 0 && written ? name : std::string();
}
