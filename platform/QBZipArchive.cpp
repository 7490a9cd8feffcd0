// libzip behind the reader and writer of ZIP archives.
#include "QBZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "QBFiles.h"
#include "QBFormat.h"

namespace {

thread_local int32_t LastOpenSystemError = 0;

[[noreturn]] void RaiseZip(zip_error_t* AError) {
  const String text = Utf8ToUtf16(zip_error_strerror(AError));
  zip_error_fini(AError);
  throw EZipError(Format(u"ZIP archive error: %s", text));
}

[[noreturn]] void RaiseArchive(zip_t* AArchive) { RaiseZip(zip_get_error(AArchive)); }

// 2000-01-01 00:00 UTC.
constexpr time_t kFixedTime = 946684800;

// Deflate cannot expand its input by more than this factor (about 1032:1), plus the slack of a short stream.
constexpr uint64_t kMaxDeflateRatio = 1040;
constexpr uint64_t kRatioSlack = 1 << 16;

[[noreturn]] void RaiseEntry(const char16_t* AReason) {
  throw EZipError(Format(u"ZIP archive error: %s", String(AReason)));
}

}  // namespace

std::unique_ptr<TZipReader> TZipReader::OpenFile(const std::string& APath) {
  LastOpenSystemError = 0;
  // Opened here, so that a refusal keeps the system's errno.
  const int fd = open(APath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LastOpenSystemError = errno;
    throw EZipError(Format(u"ZIP archive error: %s", ErrnoText(LastOpenSystemError)));
  }
  struct stat st {};
  const uint64_t size = fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  int code = 0;
  zip_t* za = zip_fdopen(fd, ZIP_RDONLY, &code);  // takes the descriptor over when it succeeds
  if (!za) {
    close(fd);
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    RaiseZip(&err);
  }
  return std::unique_ptr<TZipReader>(new TZipReader(za, {}, size));
}

std::unique_ptr<TZipReader> TZipReader::OpenBytes(std::string_view ABytes) {
  std::vector<char> data(ABytes.begin(), ABytes.end());
  zip_error_t err;
  zip_error_init(&err);
  // The source reads from `data`, whose buffer moves into the reader unchanged.
  zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &err);
  if (!src) RaiseZip(&err);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!za) {
    zip_source_free(src);
    RaiseZip(&err);
  }
  zip_error_fini(&err);
  const uint64_t size = data.size();
  return std::unique_ptr<TZipReader>(new TZipReader(za, std::move(data), size));
}

TZipReader::~TZipReader() { zip_discard(FArchive); }

int64_t TZipReader::EntryCount() const { return zip_get_num_entries(FArchive, 0); }

int64_t TZipReader::FindEntry(const std::string& AName) const {
  return zip_name_locate(FArchive, AName.c_str(), ZIP_FL_ENC_RAW);
}

int64_t TZipReader::FindEntryNoCase(const std::string& AName) const {
  return zip_name_locate(FArchive, AName.c_str(), ZIP_FL_ENC_RAW | ZIP_FL_NOCASE);
}

std::string TZipReader::ReadEntry(int64_t AIndex) const {
  if (AIndex < 0 || AIndex >= EntryCount())
    throw EZipError(Format(u"ZIP archive error: no entry with index %d", AIndex));
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(FArchive, static_cast<zip_uint64_t>(AIndex), 0, &st) != 0) RaiseArchive(FArchive);
  if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) RaiseEntry(u"entry without a size");
  // The declared sizes come from outside: test them before they size anything.
  if (st.size > MaxEntrySize) RaiseEntry(u"entry too large");
  if (st.comp_size > FArchiveSize) RaiseEntry(u"entry larger than the archive");
  if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE &&
      st.size > st.comp_size * kMaxDeflateRatio + kRatioSlack)
    RaiseEntry(u"entry size impossible for its compressed size");
  zip_file_t* f = zip_fopen_index(FArchive, static_cast<zip_uint64_t>(AIndex), 0);
  if (!f) RaiseArchive(FArchive);
  auto readError = [f]() {
    zip_error_t err;
    zip_error_init(&err);
    zip_error_set(&err, zip_error_code_zip(zip_file_get_error(f)), zip_error_code_system(zip_file_get_error(f)));
    zip_fclose(f);
    RaiseZip(&err);
  };
  // Grown as the data comes (in blocks of 1 MiB), up to one byte more than declared, which shows data that runs
  // on: a declared size alone never sizes an allocation.
  const size_t limit = static_cast<size_t>(st.size) + 1;
  constexpr size_t kBlock = 1 << 20;
  std::string out;
  size_t at = 0;
  while (at < limit) {
    out.resize(std::min(limit, at + kBlock));
    const zip_int64_t n = zip_fread(f, out.data() + at, out.size() - at);
    if (n < 0) readError();
    if (n == 0) break;
    at += static_cast<size_t>(n);
  }
  if (at != st.size) {
    zip_fclose(f);
    RaiseEntry(u"entry does not match its declared size");
  }
  out.resize(at);
  const int rc = zip_fclose(f);
  if (rc != 0) {
    zip_error_t err;
    zip_error_init_with_code(&err, rc);
    RaiseZip(&err);
  }
  return out;
}

int32_t ZipOpenSystemError() { return LastOpenSystemError; }

void TZipWriter::Add(const std::string& AName, std::string ABytes) {
  FEntries.emplace_back(AName, std::move(ABytes));
}

std::string TZipWriter::Finish() const {
  // libzip writes nothing for an archive without entries: the end record alone is the empty archive.
  if (FEntries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!buffer) RaiseZip(&err);
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
  if (!za) {
    zip_source_free(buffer);
    RaiseZip(&err);
  }
  zip_source_keep(buffer);  // read the result after zip_close
  auto fail = [&]() {
    zip_error_t e;
    zip_error_init(&e);
    zip_error_set(&e, zip_error_code_zip(zip_get_error(za)), zip_error_code_system(zip_get_error(za)));
    zip_discard(za);
    zip_source_free(buffer);
    RaiseZip(&e);
  };
  for (const auto& [name, bytes] : FEntries) {
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!s) fail();
    const zip_int64_t idx = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
      zip_source_free(s);
      fail();
    }
    // Deflate even where it does not shrink the data, as the readers of the formats expect method 8.
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 0) != 0) fail();
    if (zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), kFixedTime, 0) != 0) fail();
  }
  if (zip_close(za) != 0) fail();
  std::string out;
  if (zip_source_open(buffer) != 0) {
    zip_source_free(buffer);
    throw EZipError(u"ZIP archive error: cannot read the written archive");
  }
  char chunk[65536];
  for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) out.append(chunk, size_t(n));
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}
