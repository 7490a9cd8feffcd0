// The built-in function registry: language names and categories of every function class, and their lookups.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "QBFunctionNode.h"

enum TFcnCategory : uint8_t {
  fcSystem, fcGeneral, fcMath, fcTrigonometry, fcHyperbolic, fcNumberTheory, fcLogic, fcSets, fcStrings, fcTables,
  fcLists, fcStructures, fcDateTime, fcPixmaps, fcSounds, fcMIDI, fcBinaryData, fcVisualization
};
// "" for a value outside the enumeration.
String FcnCategoryName(TFcnCategory ACategory);

// The language names of a class: the primary name first, then up to two aliases.
struct FunctionAttribute {
  std::vector<String> FNames;
  explicit FunctionAttribute(String A1) : FNames{std::move(A1)} {}
  FunctionAttribute(String A1, String A2) : FNames{std::move(A1), std::move(A2)} {}
  FunctionAttribute(String A1, String A2, String A3) : FNames{std::move(A1), std::move(A2), std::move(A3)} {}
};

// One to five categories, in the order given.
struct CategoryAttribute {
  std::vector<TFcnCategory> FCategories;
  explicit CategoryAttribute(TFcnCategory C1) : FCategories{C1} {}
  CategoryAttribute(TFcnCategory C1, TFcnCategory C2) : FCategories{C1, C2} {}
  CategoryAttribute(TFcnCategory C1, TFcnCategory C2, TFcnCategory C3) : FCategories{C1, C2, C3} {}
  CategoryAttribute(TFcnCategory C1, TFcnCategory C2, TFcnCategory C3, TFcnCategory C4)
      : FCategories{C1, C2, C3, C4} {}
  CategoryAttribute(TFcnCategory C1, TFcnCategory C2, TFcnCategory C3, TFcnCategory C4, TFcnCategory C5)
      : FCategories{C1, C2, C3, C4, C5} {}
};

// The argument counts a class accepts: exactly N ("%d argument(s) expected, but %d given.") or one of a list of
// counts ("There is no version of this function that can take %d argument(s)."), each below 32.
struct ArgCountAttribute {
  TArgCountRule Rule;
  explicit ArgCountAttribute(int32_t N) : Rule{TArgCountRule::acExactly, false, static_cast<uint32_t>(N)} {}
  ArgCountAttribute(std::initializer_list<int32_t> ACounts) : Rule{TArgCountRule::acOneOf, false, 0} {
    for (int32_t n : ACounts) Rule.Counts |= 1u << n;
  }
};
// At least N arguments ("At least %d argument(s) required.").
struct MinArgCountAttribute {
  TArgCountRule Rule;
  explicit MinArgCountAttribute(int32_t N) : Rule{TArgCountRule::acAtLeast, false, static_cast<uint32_t>(N)} {}
};

// The rule a registration declares for Cls, tested before the body runs; in a family that evaluates all
// arguments first (TQBSimpleFunction), after the arguments.
template <class Cls>
TArgCountRule DeclaredArgCounts() {
  return {};
}
template <class Cls, class TAttribute>
TArgCountRule DeclaredArgCounts(const TAttribute& AAttribute) {
  TArgCountRule r = AAttribute.Rule;
  r.AfterArguments = std::is_base_of_v<TQBSimpleFunction, Cls>;
  return r;
}

// Adds a class with its attributes to the list the registry is built from; run at start-up. A stand-in
// (the kernel's placeholder for a library class it names) is left out when a class of its class name is
// registered too.
struct TFunctionRegistration {
  TFunctionRegistration(TTreeNodeClass AClass, FunctionAttribute ANames, CategoryAttribute ACategories,
                        bool AStandIn = false);
  // A class without language names (member access): found by its class name only.
  explicit TFunctionRegistration(TTreeNodeClass AClass, bool AStandIn = false);
};

// The registration statement next to a function class's definition: its names, categories and, where the
// function has a fixed arity, an ArgCountAttribute or MinArgCountAttribute.
#define QB_REGISTER_FUNCTION(Cls, Names, Categories, ...)                  \
  QB_DEFINE_NODE_CLASS_COUNTED(Cls, DeclaredArgCounts<Cls>(__VA_ARGS__)) \
  static const TFunctionRegistration QBFcnRegistration_##Cls(Cls::StaticClass(), Names, Categories);

// A function class that cannot be called by name.
#define QB_REGISTER_NAMELESS_FUNCTION(Cls) \
  QB_DEFINE_NODE_CLASS(Cls)                \
  static const TFunctionRegistration QBFcnRegistration_##Cls(Cls::StaticClass());

// The class registered under exactly this name (case-sensitive), or nullptr.
TQBFunctionClass FindFunctionClass(StringView AName);
// The registered class of this class name ("FCN_Add"): the library's class, else the kernel's stand-in;
// raises EInvalidOperation "Unknown function class %s." for a name nobody registered.
TTreeNodeClass KernelFunctionClass(StringView AClassName);
// The stand-ins still in use: the kernel-named classes that no linked library class has replaced.
std::vector<TTreeNodeClass> StandInFunctionClasses();
// The class's names, primary first; nullptr for a class without FunctionAttribute.
const std::vector<String>* FunctionNames(TQBFunctionClass AClass);
// nullptr for a class without CategoryAttribute.
const std::vector<TFcnCategory>* FunctionCategories(TQBFunctionClass AClass);
// Every name, sorted ignoring the case of A-Z only.
const std::vector<String>& SortedFunctionNames();
// The registered classes in the order of registration.
const std::vector<TTreeNodeClass>& RegisteredFunctionClasses();
// The order of the sorted name list: A-Z and a-z compared without case, all else by code unit.
bool FunctionNameLess(StringView A, StringView B);
