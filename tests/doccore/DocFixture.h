// A documentation folder of its own per test, and archives written straight as ZIP files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "QBDoc.h"
#include "QBZipArchive.h"

// Gives each test a temporary documentation folder and points the process-wide setting of TQBDoc
// at it, so topics and indexes are read from there. SetUp must run before any helper, as they all
// build paths from FDir; TearDown clears the setting before it deletes the folder. Archives are
// built in memory, then written as raw bytes, which lets a test write damaged ones too.
class DocFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qbdoc-test-XXXXXX";
    FDir = mkdtemp(pattern);
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
  }
  void TearDown() override {
    TQBDoc::SetDocFolder(String());
    std::filesystem::remove_all(FDir);
  }
  std::string PathOf(const std::string& AName) const { return FDir + "/" + AName; }
  void WriteFile(const std::string& AName, const std::string& ABytes) const {
    std::ofstream(PathOf(AName), std::ios::binary) << ABytes;
  }
  // A missing file reads as an empty string, not as an error.
  std::string ReadFile(const std::string& AName) const {
    std::ifstream in(PathOf(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteArchive(const std::string& AName, const std::vector<std::pair<std::string, std::string>>& AMembers) const {
    TZipWriter zip;
    for (const auto& [name, bytes] : AMembers) zip.Add(name, bytes);
    WriteFile(AName, zip.Finish());
  }
  std::string FDir;
};
