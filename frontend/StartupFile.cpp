// Reading and running the storage folder's program files.
#include "StartupFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "QBException.h"
#include "QBFiles.h"
#include "QBKnownFolders.h"

// Finds a program file in the storage folder and turns it into trimmed text. StorageScriptText
// checks the name, joins it to StoragePath and hands the full path to ReadScriptText, where a
// missing file gives nothing but one that cannot be opened raises.
String StoragePath() {
  const String base = UserAppDataFolder();
  // Without an application-data folder the path would name a folder at the file system's root.
  if (base.empty()) return String();
  return base + u"/Kestrane/Quorbex";
}

std::optional<String> ReadScriptText(const String& AFileName) {
  const std::string name = Utf16ToUtf8(AFileName);
  struct stat st {};
  // A directory counts as no file here, before the stream tries to open it.
  if (::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  std::ifstream in(name, std::ios::binary);
  if (!in) throw EInOutError(u"Cannot open file \"" + AFileName + u"\". " + ErrnoText(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw EInOutError(u"Cannot read file \"" + AFileName + u"\". " + ErrnoText(errno));
  std::string text = bytes.str();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  String result = Utf8ToUtf16(text);
  size_t a = 0, b = result.size();
  while (a < b && result[a] <= u' ') ++a;
  while (b > a && result[b - 1] <= u' ') --b;
  return result.substr(a, b - a);
}

std::optional<String> StorageScriptText(const String& AFileName) {
  // c_str() ends at the first NUL, so such a name would reach the file system cut short.
  if (AFileName.find(u'\0') != String::npos) throw EArgumentException(u"Invalid characters in path");
  const String folder = StoragePath();
  if (folder.empty()) return std::nullopt;
  std::optional<String> text = ReadScriptText(folder + u"/" + AFileName);
  if (text && text->empty()) return std::nullopt;
  return text;
}
