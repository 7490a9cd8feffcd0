// Build and source paths of the tests, from the running executable's place.
#include "QBTestPaths.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace {

const std::filesystem::path& BuildFolder() {
  static const std::filesystem::path folder =
      std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
  return folder;
}

// The texts live as long as the process, so callers may keep the pointers.
const char* Kept(std::string AText) {
  static std::mutex lock;
  static std::set<std::string> kept;
  const std::lock_guard<std::mutex> guard(lock);
  return kept.insert(std::move(AText)).first->c_str();
}

}  // namespace

const char* QBBuildPath(const char* ARelative) { return Kept((BuildFolder() / ARelative).lexically_normal().string()); }

const char* QBSourcePath(const char* ARelative) {
  return Kept((BuildFolder() / QB_SOURCE_FROM_BUILD / ARelative).lexically_normal().string());
}
