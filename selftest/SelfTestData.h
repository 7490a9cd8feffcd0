// Tables and sample-data builders of the self-test: expected values the suite builds natively.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "QBArray.h"
#include "QBComplex.h"
#include "QBSetValues.h"
#include "QBString.h"
#include "QBStructValues.h"

// The file-system chapter's folder: a private folder made by mkdtemp under the temporary folder (TMPDIR), so no
// other user's link can redirect its writes and deletes, holding the sub-folders "cats", "dogs" and "unicorns" and
// the files "data.txt" ("test data"), "more data.txt" ("more test data") and "largefile.txt" (1048576 letters
// "A"), each UTF-8 with a byte-order mark (12, 17 and 1048579 bytes). Removed with everything in it when the
// object goes, also after a failure; Path is empty when it could not be made.
class TSampleFolder {
 public:
  TSampleFolder();
  ~TSampleFolder();
  TSampleFolder(const TSampleFolder&) = delete;
  TSampleFolder& operator=(const TSampleFolder&) = delete;
  // The folder with a trailing "/".
  String Path;

 private:
  std::string FRoot;
};

// The five number-format names, indexed 0 to 4.
extern const std::array<String, 5> ANumFmtNames;
// "" and "−" (U+2212), indexed by a Boolean (true: the sign).
extern const std::array<String, 2> ASignPrefix;
// The first 1000 primes, 2 to 7919, ascending.
extern const std::array<int32_t, 1000> ASmallPrimes;

// N is in ASmallPrimes; above 7919 "IsSmallPrime: Prime candidate not small enough.".
bool IsSmallPrime(int64_t N);

// ACount copies of the 445-character paragraph joined by CR LF; empty for ACount ≤ 0.
String LoremIpsum(int32_t ACount);

// Structures: "first", "last".
std::unique_ptr<TQuorbexStructure> MakeName(const String& AFirst, const String& ALast);
// "name" (a MakeName structure), "sex", "age".
std::unique_ptr<TQuorbexStructure> MakePerson(const String& AFirst, const String& ALast, int64_t AAge,
                                              const String& ASex);
// The four fixed persons: a woman of 40, a man of 69, a man of 45 and a woman of 25.
std::unique_ptr<TQuorbexStructure> SamplePerson1();
std::unique_ptr<TQuorbexStructure> SamplePerson2();
std::unique_ptr<TQuorbexStructure> SamplePerson3();
std::unique_ptr<TQuorbexStructure> SamplePerson4();
// "mother" (SamplePerson1) and "father" (SamplePerson3).
std::unique_ptr<TQuorbexStructure> SampleParents();
// "name", "age", and "sex" when ASex is not empty.
std::unique_ptr<TQuorbexStructure> MakeNameAge(const String& AName, int64_t AAge, const String& ASex = String());

std::unique_ptr<TQuorbexSet> MakeIntSet(const std::vector<int64_t>& AValues);
std::unique_ptr<TQuorbexArray> MakeIntArray(const std::vector<int64_t>& AValues);
// -1 becomes the null value.
std::unique_ptr<TQuorbexArray> MakeIntArrayWithNull(const std::vector<int64_t>& AValues);
std::unique_ptr<TQuorbexArray> MakeCharArray(const std::vector<char16_t>& AValues);
std::unique_ptr<TQuorbexArray> MakeStrArray(const std::vector<String>& AValues);
// Take the values over; a set drops (frees) a value equal to one already added.
std::unique_ptr<TQuorbexSet> MakeObjSet(std::vector<TQBObjectPtr> AValues);
std::unique_ptr<TQuorbexArray> MakeObjArray(std::vector<TQBObjectPtr> AValues);

// A constant of an open array of variants: numbers become reals, Booleans Booleans, texts and characters strings;
// a pointer stands for the kinds that are not supported.
class TVarConst {
 public:
  TVarConst(int32_t V) : FValue(V) {}
  TVarConst(int64_t V) : FValue(V) {}
  TVarConst(long double V) : FValue(V) {}
  TVarConst(double V) : FValue(static_cast<long double>(V)) {}
  TVarConst(bool V) : FValue(V) {}
  TVarConst(char16_t V) : FValue(V) {}
  TVarConst(const char16_t* V) : FValue(String(V)) {}
  TVarConst(String V) : FValue(std::move(V)) {}
  TVarConst(const void* V) : FValue(V) {}
  const std::variant<int32_t, int64_t, long double, bool, char16_t, String, const void*>& Value() const {
    return FValue;
  }

 private:
  std::variant<int32_t, int64_t, long double, bool, char16_t, String, const void*> FValue;
};
// "qboset: Unsupported variant type." / "qboarr: Unsupported variant type." for a pointer.
std::unique_ptr<TQuorbexSet> qboset(std::initializer_list<TVarConst> AValues);
std::unique_ptr<TQuorbexArray> qboarr(std::initializer_list<TVarConst> AValues);

// Two-element lists: the first element of the named kind, the second an integer.
std::unique_ptr<TQuorbexArray> MakeIntPair(int64_t A, int64_t B);
std::unique_ptr<TQuorbexArray> MakeRealIntPair(long double A, int64_t B);
std::unique_ptr<TQuorbexArray> MakeComplexIntPair(const TQBC& A, int64_t B);
std::unique_ptr<TQuorbexArray> MakeStrIntPair(const String& A, int64_t B);
std::unique_ptr<TQuorbexArray> MakeBoolIntPair(bool A, int64_t B);

// Every space becomes U+2007 FIGURE SPACE.
String ToFigureSpaces(const String& AText);
// Every "-" becomes U+2212 MINUS SIGN and every "*" U+22C5 DOT OPERATOR.
String ToMathSigns(const String& AText);
