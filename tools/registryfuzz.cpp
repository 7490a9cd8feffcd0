// libFuzzer target: bytes read as the settings registry's file. Whatever could be understood must survive a write:
// after a value is written, every value that read before reads the same. Built with clang when configured with
// -DQB_FUZZ=ON.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QBRegistry.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const std::string file = WriteFuzzFile("registryfuzz", ".reg", {reinterpret_cast<const char*>(AData), ASize});
  if (file.empty()) return 0;
  TRegistryStore store(Utf8ToUtf16(file));
  const TRegRoot root = TRegRoot::CurrentUser;
  const std::optional<TRegValue> before = store.ReadValue(root, u"Software\\Fuzz", u"a");
  (void)store.KeyExists(root, u"Software\\Fuzz");
  store.WriteValue(root, u"Software\\Fuzz", u"b", TRegValue::FromDword(7));
  const std::optional<TRegValue> after = store.ReadValue(root, u"Software\\Fuzz", u"a");
  if (before.has_value() != after.has_value() || (before && !(*before == *after))) std::abort();
  (void)store.DeleteValue(root, u"Software\\Fuzz", u"b");
  return 0;
}
