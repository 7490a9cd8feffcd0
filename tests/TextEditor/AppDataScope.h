// Points the application-data folders at a fresh temporary tree for the life of the object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Gives a test private user and machine-wide data folders: it saves two XDG variables, points them
// into a new mkdtemp folder, and on destruction puts them back and deletes the tree. The
// environment belongs to the whole process, so code under test sees these folders while the object
// lives. User and Common are only paths at first; Write makes the folders on demand.
class TAppDataScope {
 public:
  TAppDataScope() {
    char Tmpl[] = "/tmp/qbappdata-XXXXXX";
    Root = ::mkdtemp(Tmpl);
    User = Root + "/user";
    Common = Root + "/common";
    Save("XDG_DATA_HOME", FSavedHome);
    Save("XDG_DATA_DIRS", FSavedDirs);
    ::setenv("XDG_DATA_HOME", User.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (Common + ":/usr/share").c_str(), 1);
  }
  ~TAppDataScope() {
    Restore("XDG_DATA_HOME", FSavedHome);
    Restore("XDG_DATA_DIRS", FSavedDirs);
    std::error_code Ec;
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::filesystem::remove_all(Root, Ec);
  }
  TAppDataScope(const TAppDataScope&) = delete;
  TAppDataScope& operator=(const TAppDataScope&) = delete;

  std::string UserList() const { return User + Suffix; }
  std::string CommonList() const { return Common + Suffix; }
  // Writes a file, making its folders.
  static void Write(const std::string& Path, const std::string& Bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary) << Bytes;
  }

  std::string Root, User, Common;
  static constexpr const char* Suffix = "/Kestrane/Swaplist/1.0/swaplist.dat";

 private:
  std::optional<std::string> FSavedHome, FSavedDirs;
  static void Save(const char* Name, std::optional<std::string>& Slot) {
    // An unset variable leaves Slot empty, so Restore unsets it again instead of setting it to "".
    if (const char* V = std::getenv(Name)) Slot = V;
  }
  static void Restore(const char* Name, const std::optional<std::string>& Slot) {
    if (Slot)
      ::setenv(Name, Slot->c_str(), 1);
    else
      ::unsetenv(Name);
  }
};
