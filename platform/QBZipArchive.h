// ZIP archives through libzip: reading entries from a file or from memory, and writing an archive to memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QBException.h"

// A damaged or unreadable archive; the message carries the ZIP reader's own explanation.
QB_DECLARE_EXCEPTION(EZipError, Exception)

struct zip;

class TZipReader {
 public:
  // Opens an archive file read-only; a file that cannot be opened raises EZipError, with the system's
  // errno in SystemError() when the operating system refused it.
  static std::unique_ptr<TZipReader> OpenFile(const std::string& APath);
  // Reads an archive held in memory; the bytes are copied.
  static std::unique_ptr<TZipReader> OpenBytes(std::string_view ABytes);
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  int64_t EntryCount() const;
  // The 0-based index of the entry with exactly this name (UTF-8), −1 when there is none.
  int64_t FindEntry(const std::string& AName) const;
  // The same, the ASCII letters of the names compared without regard to case.
  int64_t FindEntryNoCase(const std::string& AName) const;
  // Entries that would inflate beyond this are refused.
  static constexpr uint64_t MaxEntrySize = uint64_t(1) << 30;
  // The inflated content of an entry, read in blocks of 1 MiB up to its declared size: a declared size beyond
  // MaxEntrySize, a compressed size beyond the archive or an inflated size deflate cannot reach from it raise
  // EZipError before anything is read, and data that does not end at the declared size raises too.
  std::string ReadEntry(int64_t AIndex) const;

 private:
  TZipReader(zip* AArchive, std::vector<char> AData, uint64_t ASize)
      : FArchive(AArchive), FData(std::move(AData)), FArchiveSize(ASize) {}
  zip* FArchive;
  std::vector<char> FData;  // the bytes an in-memory archive reads from; moving keeps the buffer
  uint64_t FArchiveSize;
};

// The errno of the last failed OpenFile on this thread when the system refused the file, else 0.
int32_t ZipOpenSystemError();

class TZipWriter {
 public:
  // Entries are deflated and get a fixed time stamp, so that equal input gives equal archives.
  void Add(const std::string& AName, std::string ABytes);
  std::string Finish() const;

 private:
  std::vector<std::pair<std::string, std::string>> FEntries;
};
