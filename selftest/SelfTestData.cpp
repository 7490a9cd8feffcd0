// Tables and sample-data builders of the self-test: expected values the suite builds natively.
#include "SelfTestData.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>


#include "QBFailures.h"
#include "QBNumberValues.h"
#include "QBValueFactories.h"

// Builds the native values that serve as expected results: primes, filler text, structures, sets,
// arrays and a folder of sample files. Builders convert plain C++ values to kernel objects with
// the New… factories, collect them in a vector and move that vector into one container, so the
// returned pointer owns the whole tree. Structures go through Members, while sets and arrays go
// through MakeObjSet and MakeObjArray. TSampleFolder stands apart: it creates files on disk and
// ties their lifetime to the object.
const std::array<String, 5> ANumFmtNames = {u"default", u"fraction", u"fixed", u"scientific", u"power"};
const std::array<String, 2> ASignPrefix = {u"", u"\u2212"};

namespace {

// Trial division by the primes found so far, stopping once the square of the divisor exceeds n.
// For n = 9, 2 leaves a remainder and 3 divides (3 * 3 <= 9), so 9 is dropped; for n = 7, only 2
// is tried.
constexpr std::array<int32_t, 1000> SmallPrimes() {
  std::array<int32_t, 1000> primes{};
  int32_t count = 0;
  for (int32_t n = 2; count < 1000; ++n) {
    bool prime = true;
    // The bound on count must come first: at n = 2 the table is still all zeros, and reading
    // primes[0] would lead to a division by zero.
    for (int32_t i = 0; i < count && primes[i] * primes[i] <= n; ++i)
      if (n % primes[i] == 0) {
        prime = false;
        break;
      }
    if (prime) primes[count++] = n;
  }
  return primes;
}

const char16_t* const LoremParagraph =
    u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
    u"dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
    u"ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat "
    u"nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit "
    u"anim id est laborum.";

// Names and values pair up by position, so callers list both in the same order and number.
std::unique_ptr<TQuorbexStructure> Members(std::vector<String> ANames, std::vector<TQBObjectPtr> AValues) {
  return TQuorbexStructure::CreateWithValue(ANames, std::move(AValues));
}

// Collects the arguments in a vector by moving them. A braced list would not do, because the
// elements of an initializer_list are const and cannot be moved from. The fold runs left to right,
// which keeps the argument order.
template <class... T>
std::vector<TQBObjectPtr> Values(T&&... AValues) {
  std::vector<TQBObjectPtr> v;
  (v.push_back(std::forward<T>(AValues)), ...);
  return v;
}

// Each alternative has an overload of its exact type, so a bool or char16_t is not promoted to
// int32_t. Integers become reals here: qboarr({1, 2}) holds real numbers, whereas MakeIntArray({1,
// 2}) holds integers.
TQBObjectPtr VarConstValue(const TVarConst& AConst, const char16_t* AMessage) {
  struct TVisitor {
    const char16_t* Message;
    TQBObjectPtr operator()(int32_t V) const { return NewRealNumber(V); }
    TQBObjectPtr operator()(int64_t V) const { return NewRealNumber(static_cast<long double>(V)); }
    TQBObjectPtr operator()(long double V) const { return NewRealNumber(V); }
    TQBObjectPtr operator()(bool V) const { return NewBoolean(V); }
    TQBObjectPtr operator()(char16_t V) const { return NewString(String(1, V)); }
    TQBObjectPtr operator()(const String& V) const { return NewString(V); }
    // AMessage carries the caller's name, so the exception tells whether qboset or qboarr met the
    // pointer.
    TQBObjectPtr operator()(const void*) const { throw Exception(Message); }
  };
  return std::visit(TVisitor{AMessage}, AConst.Value());
}

}  // namespace

const std::array<int32_t, 1000> ASmallPrimes = SmallPrimes();

bool IsSmallPrime(int64_t N) {
  // Beyond the last entry, absence from the table proves nothing, so the function throws instead
  // of answering false. Values below 2, negative ones included, simply are not found.
  if (N > ASmallPrimes.back()) throw Exception(u"IsSmallPrime: Prime candidate not small enough.");
  for (int32_t p : ASmallPrimes)
    if (p == N) return true;
  return false;
}

String LoremIpsum(int32_t ACount) {
  String s;
  for (int32_t i = 0; i < ACount; ++i) {
    // The separator goes before every copy but the first, so the text has no trailing line break:
    // two copies give 445 + 2 + 445 = 892 characters.
    if (i > 0) s += u"\r\n";
    s += LoremParagraph;
  }
  return s;
}

std::unique_ptr<TQuorbexStructure> MakeName(const String& AFirst, const String& ALast) {
  return Members({u"first", u"last"}, Values(NewString(AFirst), NewString(ALast)));
}

std::unique_ptr<TQuorbexStructure> MakePerson(const String& AFirst, const String& ALast, int64_t AAge,
                                              const String& ASex) {
  return Members({u"name", u"sex", u"age"}, Values(MakeName(AFirst, ALast), NewString(ASex), NewInteger(AAge)));
}

std::unique_ptr<TQuorbexStructure> SamplePerson1() {
  return MakePerson(u"Agnes", u"Lindqvist", 40, u"female");
}
std::unique_ptr<TQuorbexStructure> SamplePerson2() {
  return MakePerson(u"Bertil", u"Sandberg", 69, u"male");
}
std::unique_ptr<TQuorbexStructure> SamplePerson3() {
  return MakePerson(u"Carl", u"Holm", 45, u"male");
}
std::unique_ptr<TQuorbexStructure> SamplePerson4() {
  return MakePerson(u"Dagny", u"Ek", 25, u"female");
}

std::unique_ptr<TQuorbexStructure> SampleParents() {
  // Each SamplePerson call builds a new object, so the result shares nothing with persons made
  // elsewhere.
  return Members({u"mother", u"father"}, Values(SamplePerson1(), SamplePerson3()));
}

// Here age precedes sex, the reverse of MakePerson, and name is a plain string instead of a
// structure.
std::unique_ptr<TQuorbexStructure> MakeNameAge(const String& AName, int64_t AAge, const String& ASex) {
  if (ASex.empty()) return Members({u"name", u"age"}, Values(NewString(AName), NewInteger(AAge)));
  return Members({u"name", u"age", u"sex"}, Values(NewString(AName), NewInteger(AAge), NewString(ASex)));
}

// The set can end up smaller than the input: MakeIntSet({1, 1, 2}) gives two elements.
std::unique_ptr<TQuorbexSet> MakeObjSet(std::vector<TQBObjectPtr> AValues) {
  auto set = std::make_unique<TQuorbexSet>();
  for (auto& v : AValues) set->AddElement(std::move(v));
  return set;
}

std::unique_ptr<TQuorbexArray> MakeObjArray(std::vector<TQBObjectPtr> AValues) {
  auto list = std::make_unique<TQuorbexArray>();
  for (auto& v : AValues) list->AddElement(std::move(v));
  return list;
}

std::unique_ptr<TQuorbexSet> MakeIntSet(const std::vector<int64_t>& AValues) {
  std::vector<TQBObjectPtr> v;
  for (int64_t x : AValues) v.push_back(NewInteger(x));
  return MakeObjSet(std::move(v));
}

std::unique_ptr<TQuorbexArray> MakeIntArray(const std::vector<int64_t>& AValues) {
  std::vector<TQBObjectPtr> v;
  for (int64_t x : AValues) v.push_back(NewInteger(x));
  return MakeObjArray(std::move(v));
}

std::unique_ptr<TQuorbexArray> MakeIntArrayWithNull(const std::vector<int64_t>& AValues) {
  std::vector<TQBObjectPtr> v;
  for (int64_t x : AValues) {
    // -1 is the marker, so this builder cannot produce the integer -1 itself: {3, -1, 5} gives 3,
    // null, 5.
    if (x == -1)
      v.push_back(std::make_unique<TQuorbexNullObject>());
    else
      v.push_back(NewInteger(x));
  }
  return MakeObjArray(std::move(v));
}

std::unique_ptr<TQuorbexArray> MakeCharArray(const std::vector<char16_t>& AValues) {
  std::vector<TQBObjectPtr> v;
  for (char16_t c : AValues) v.push_back(NewString(String(1, c)));
  return MakeObjArray(std::move(v));
}

std::unique_ptr<TQuorbexArray> MakeStrArray(const std::vector<String>& AValues) {
  std::vector<TQBObjectPtr> v;
  for (const String& s : AValues) v.push_back(NewString(s));
  return MakeObjArray(std::move(v));
}

std::unique_ptr<TQuorbexSet> qboset(std::initializer_list<TVarConst> AValues) {
  std::vector<TQBObjectPtr> v;
  for (const TVarConst& c : AValues) v.push_back(VarConstValue(c, u"qboset: Unsupported variant type."));
  return MakeObjSet(std::move(v));
}

std::unique_ptr<TQuorbexArray> qboarr(std::initializer_list<TVarConst> AValues) {
  std::vector<TQBObjectPtr> v;
  for (const TVarConst& c : AValues) v.push_back(VarConstValue(c, u"qboarr: Unsupported variant type."));
  return MakeObjArray(std::move(v));
}

std::unique_ptr<TQuorbexArray> MakeIntPair(int64_t A, int64_t B) {
  return MakeObjArray(Values(NewInteger(A), NewInteger(B)));
}
std::unique_ptr<TQuorbexArray> MakeRealIntPair(long double A, int64_t B) {
  return MakeObjArray(Values(NewRealNumber(A), NewInteger(B)));
}
std::unique_ptr<TQuorbexArray> MakeComplexIntPair(const TQBC& A, int64_t B) {
  return MakeObjArray(Values(NewComplexNumber(A), NewInteger(B)));
}
std::unique_ptr<TQuorbexArray> MakeStrIntPair(const String& A, int64_t B) {
  return MakeObjArray(Values(NewString(A), NewInteger(B)));
}
std::unique_ptr<TQuorbexArray> MakeBoolIntPair(bool A, int64_t B) {
  return MakeObjArray(Values(NewBoolean(A), NewInteger(B)));
}

String ToFigureSpaces(const String& AText) {
  String s = AText;
  // The reference lets the loop change the copy in place; one code unit replaces another, so
  // length and column positions stay the same.
  for (char16_t& c : s)
    if (c == u' ') c = u'\u2007';
  return s;
}

// Both replacements apply wherever the character stands, so "2*-3" becomes "2⋅−3", and a hyphen
// inside a word changes too.
String ToMathSigns(const String& AText) {
  String s = AText;
  for (char16_t& c : s) {
    if (c == u'-')
      c = u'\u2212';
    else if (c == u'*')
      c = u'\u22C5';
  }
  return s;
}

TSampleFolder::TSampleFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorbex_selftest_fs.XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so pattern holds the real folder name
  // afterwards. On failure both FRoot and Path stay empty, and the destructor has nothing to
  // remove.
  if (!mkdtemp(pattern.data())) return;
  // Set before the folder is filled, so that the destructor also removes a partly filled one.
  FRoot = pattern;
  const std::filesystem::path root(pattern);
  bool ok = true;
  for (const char* sub : {"cats", "dogs", "unicorns"}) {
    std::error_code ec;
    // The call stands left of && so that it still runs after an earlier failure; ok stays false
    // once any step has failed.
    ok = std::filesystem::create_directory(root / sub, ec) && ok;
  }
  const auto write = [&](const char* AName, const std::string& AText) {
    std::ofstream out(root / AName, std::ios::binary);
    out << "\xEF\xBB\xBF" << AText;
    ok = ok && out.good();
  };
  write("data.txt", "test data");
  write("more data.txt", "more test data");
  write("largefile.txt", std::string(1048576, 'A'));
  Path = Utf8ToUtf16(pattern) + u"/";
  // Clearing Path tells the user of the object that the folder is unusable; FRoot is kept for the
  // cleanup.
  if (!ok) Path.clear();
}

TSampleFolder::~TSampleFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal through its argument, so file-system errors
  // do not throw out of the destructor.
  if (!FRoot.empty()) std::filesystem::remove_all(FRoot, ignored);
}
