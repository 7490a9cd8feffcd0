// The function registry: tables built once from the registration statements, read without locks afterwards.
#include "QBFcnMgr.h"
#include "QBMessages.h"

#include <algorithm>
#include <unordered_map>

#include "QBFormat.h"

namespace {

// Collects function-class registrations during static initialisation and turns them into lookup
// tables on first use. The TFunctionRegistration constructors append to one pending list, and the
// first call that reaches Registry() builds every table from it. A registration added after that
// call enters no table, so static initialisers must not look functions up. The pointers and
// references handed out lead into the one static registry, which does not change once built.
struct TPendingRegistration {
  TTreeNodeClass Class;
  std::vector<String> Names;
  std::vector<TFcnCategory> Categories;
  bool StandIn;
};

// Filled by the registration statements during static initialisation.
std::vector<TPendingRegistration>& Pending() {
  // Function-local so that the list exists for whichever source file's static initialiser
  // registers first; the order between files is not fixed.
  static std::vector<TPendingRegistration> List;
  return List;
}

struct TRegistry {
  std::unordered_map<String, TQBFunctionClass> ByName;
  std::unordered_map<TQBFunctionClass, std::vector<String>> Names;
  std::unordered_map<TQBFunctionClass, std::vector<TFcnCategory>> Categories;
  std::vector<String> Sorted;
  std::vector<TTreeNodeClass> Classes;
  std::unordered_map<String, TTreeNodeClass> ByClassName;
  std::vector<TTreeNodeClass> StandIns;

  TRegistry() {
    for (const TPendingRegistration& r : Pending())
      if (!r.StandIn && !ByClassName.emplace(r.Class->ClassName, r.Class).second)
        Raise(TMsg::DuplicatesNotAllowed);
    for (const TPendingRegistration& r : Pending()) {
      if (r.StandIn) {
        if (ByClassName.contains(r.Class->ClassName)) continue;
        ByClassName.emplace(r.Class->ClassName, r.Class);
        StandIns.push_back(r.Class);
      }
      // A class without language names stays reachable by class name but is left out of Names,
      // Categories and Classes.
      if (r.Names.empty()) continue;
      for (const String& n : r.Names)
        if (!ByName.emplace(n, r.Class).second) Raise(TMsg::DuplicatesNotAllowed);
      if (!Names.emplace(r.Class, r.Names).second || !Categories.emplace(r.Class, r.Categories).second)
        Raise(TMsg::DuplicatesNotAllowed);
      Classes.push_back(r.Class);
    }
    Sorted.reserve(ByName.size());
    for (const auto& [name, cls] : ByName) Sorted.push_back(name);
    // Names that differ only in ASCII case compare as equal, so their order among themselves is
    // unspecified.
    std::sort(Sorted.begin(), Sorted.end(), [](const String& a, const String& b) { return FunctionNameLess(a, b); });
  }
};

// Built on first use, after every registration statement has run; a function-local static is thread-safe.
const TRegistry& Registry() {
  static const TRegistry R;
  return R;
}

// Folds to upper case, e.g. 'a' (97) to 'A' (65), which places '_' (95) after the letters;
// non-ASCII letters stay as they are.
char16_t FoldAsciiCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

String FcnCategoryName(TFcnCategory ACategory) {
  // Indexed by the category's numeric value, so the entries must keep the order of TFcnCategory.
  static const char16_t* const Names[] = {u"system",  u"general",     u"math",       u"trigonometry", u"hyperbolic",
                                          u"number theory", u"logic", u"sets",       u"strings",      u"tables",
                                          u"lists",   u"structures",  u"datetime",   u"pixmaps",      u"sounds",
                                          u"MIDI",    u"binary data", u"visualization"};
  return ACategory <= fcVisualization ? String(Names[ACategory]) : String();
}

TFunctionRegistration::TFunctionRegistration(TTreeNodeClass AClass, FunctionAttribute ANames,
                                             CategoryAttribute ACategories, bool AStandIn) {
  Pending().push_back({AClass, std::move(ANames.FNames), std::move(ACategories.FCategories), AStandIn});
}

bool FunctionNameLess(StringView A, StringView B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t a = FoldAsciiCase(A[i]), b = FoldAsciiCase(B[i]);
    if (a != b) return a < b;
  }
  // When the common part matches, the shorter name comes first: "sin" before "Sinh".
  return A.size() < B.size();
}

TQBFunctionClass FindFunctionClass(StringView AName) {
  const auto& m = Registry().ByName;
  // The match is exact, case included, unlike the ordering in FunctionNameLess.
  const auto it = m.find(String(AName));
  return it == m.end() ? nullptr : it->second;
}

TFunctionRegistration::TFunctionRegistration(TTreeNodeClass AClass, bool AStandIn) {
  Pending().push_back({AClass, {}, {}, AStandIn});
}

TTreeNodeClass KernelFunctionClass(StringView AClassName) {
  const auto& m = Registry().ByClassName;
  const auto it = m.find(String(AClassName));
  // An unknown class name raises here, whereas FindFunctionClass answers nullptr.
  if (it == m.end()) Raise(TMsg::UnknownFunctionClass, String(AClassName));
  return it->second;
}

std::vector<TTreeNodeClass> StandInFunctionClasses() { return Registry().StandIns; }

const std::vector<String>* FunctionNames(TQBFunctionClass AClass) {
  const auto& m = Registry().Names;
  const auto it = m.find(AClass);
  return it == m.end() ? nullptr : &it->second;
}

const std::vector<TFcnCategory>* FunctionCategories(TQBFunctionClass AClass) {
  const auto& m = Registry().Categories;
  const auto it = m.find(AClass);
  return it == m.end() ? nullptr : &it->second;
}

const std::vector<String>& SortedFunctionNames() { return Registry().Sorted; }
const std::vector<TTreeNodeClass>& RegisteredFunctionClasses() { return Registry().Classes; }
