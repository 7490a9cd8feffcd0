// Argument cursor: messages of the readers, the integer and real rules, arity checks, ownership, symbols.
#include <cmath>

#include "ArgTestFcn.h"
#include "QBFcnMgr.h"
#include "QBFcnKernelClasses.h"

// Drives the typed argument readers of a function through good, wrong and missing arguments and
// compares the full text of each error raised. A test puts values into a TArgs, asks it for a
// cursor at a zero-based position and chains readers, each of which hands back a cursor one
// argument further on. ErrorOf runs such a chain and gives the message, or "(none)" if nothing was
// raised. Positions in code count from 0 while messages count from 1, so a failure at index 1 is
// reported as argument 2. The later tests turn to the function node itself: its arity and type
// checks, its symbols and its place in an assignment.
QB_DEFINE_NODE_CLASS(TArgTestFcn)

namespace {

// A typed structure of a structure type named Date (its TypeName names the type).
TQBObjectPtr DateLike() {
  TQuorbexStructureType type(u"Date");
  // The year is never read; the case that uses this object fails on its type, before any field
  // matters.
  type.Add(u"year", NewInteger(2000));
  return type.New();
}

// One refused read. Make and Read are functions rather than ready values so that the loop can
// build fresh arguments for each case and keep them alive while the cursor works on them.
struct TReaderCase {
  const char* Name;
  std::function<TArgs()> Make;
  std::function<void(TArgCursor)> Read;
  const char* Message;
};

}  // namespace

TEST(ArgCursor, ReaderMessages) {
  // These wrappers leave v uninitialised on purpose: each case expects the reader to raise, so v
  // is never looked at.
  const auto int64 = [](TArgCursor c) { int64_t v; c.GetInt64(v); };
  const auto real = [](TArgCursor c) { long double v; c.GetReal(v); };
  const auto complex = [](TArgCursor c) { TQBC v; c.GetComplex(v); };
  const auto object = [](TArgCursor c) { TQuorbexObject* v; c.GetObject(v); };
  const auto number = [](TArgCursor c) { TQuorbexNumber* v; c.GetNumber(v); };
  // Skip moves to index 1 before the read. In the first case that makes the message say argument
  // 2; in "missing real" it steps past the sole argument, so the read finds nothing. The messages
  // for missing arguments give the type but no position, while a nil value counts as present and
  // is reported as a wrong type.
  const TReaderCase cases[] = {
      {"string for integer", [] { return TArgs(I(1), S(u"x")); }, [&](TArgCursor c) { int64(c.Skip()); },
       "An object of type integer was expected as argument 2, but an object of type string was given."},
      {"missing integer", [] { return TArgs(); }, int64,
       "Too few arguments. A required argument of type integer is missing."},
      {"missing real", [] { return TArgs(I(1)); }, [&](TArgCursor c) { real(c.Skip()); },
       "Too few arguments. A required argument of type real number is missing."},
      {"missing object", [] { return TArgs(); }, object,
       "Too few arguments. A required argument of type object is missing."},
      {"missing complex", [] { return TArgs(); }, complex,
       "Too few arguments. A required argument of type complex number is missing."},
      {"typed structure", [] { return TArgs(DateLike()); }, int64,
       "An object of type integer was expected as argument 1, but an object of type structure of type \"Date\" was "
       "given."},
      {"no value", [] { return TArgs(nullptr); }, number,
       "An object of type number was expected as argument 1, but an object of type nil pointer was given."},
      {"no value for any object", [] { return TArgs(nullptr); }, object,
       "An object of type object was expected as argument 1, but an object of type nil pointer was given."},
      {"string for complex", [] { return TArgs(S(u"i")); }, complex,
       "An object of type complex number was expected as argument 1, but an object of type string was given."},
      {"real for colour", [] { return TArgs(R(0.5)); }, [](TArgCursor c) { TRGB v; c.GetColor(v); },
       "An object of type color was expected as argument 1, but an object of type real number was given."},
      {"vector for real", [] { return TArgs(RV({1, 2})); }, real,
       "An object of type real number was expected as argument 1, but an object of type real vector was given."},
  };
  for (const auto& k : cases) {
    // The arguments need a name here, since the cursor reads from them and they must last until
    // Read has returned.
    TArgs args = k.Make();
    EXPECT_EQ(ErrorOf([&] { k.Read(args.Cursor()); }), k.Message) << k.Name;
  }
}

TEST(ArgCursor, IntegerRule) {
  // Whole values are accepted from any numeric class. 3.0000004 is 4e-7 away from 3 and passes,
  // whereas 3.00001 in the refused list is 1e-5 away and does not, so the tolerance lies between
  // the two. An imaginary part of 1e-17 is dropped, but one of 1e-10 is refused.
  for (auto make : std::vector<std::function<TQBObjectPtr()>>{
           [] { return I(3); }, [] { return Q(3, 1); }, [] { return R(3.0000004L); }, [] { return C(3, 0); },
           [] { return C(3.0000004L, 1e-17L); }}) {
    TArgs args(make());
    int64_t v = 0;
    // The returned cursor stands at index 1: a successful read consumes exactly one argument.
    EXPECT_EQ(args.Cursor().GetInt64(v).Index, 1);
    EXPECT_EQ(v, 3);
  }
  // 2^63 is a whole number but one more than INT64_MAX, so it must be refused before any
  // conversion, which would be undefined in C++; the same holds for NaN. The message names the
  // class of the value and not the value itself.
  struct {
    TQBObjectPtr Value;
    const char* Given;
  } refused[] = {{R(3.00001L), "real number"},        {R(2.5L), "real number"},
                 {R(std::ldexp(1.0L, 63)), "real number"}, {R(NAN), "real number"},
                 {Q(7, 2), "rational number"},        {C(3, 1e-10L), "complex number"}};
  for (auto& k : refused) {
    TArgs args(std::move(k.Value));
    int64_t v;
    EXPECT_EQ(ErrorOf([&] { args.Cursor().GetInt64(v); }),
              std::string("An object of type integer was expected as argument 1, but an object of type ") + k.Given +
                  " was given.");
  }
  // The bounds of the integral reals, and ties to even.
  {
    // The first two literals need a long double with a 64-bit significand; in a 53-bit double both
    // would round to a magnitude of 2^63. The last one shows rounding to nearest: cutting off the
    // fraction of -7.9999996 would give -7, not -8.
    TArgs args(R(-9223372036854775807.0L), R(9223372036854775806.0L), R(2.0000004L), R(-7.9999996L));
    int64_t a, b, c, d;
    args.Cursor().GetInt64(a).GetInt64(b).GetInt64(c).GetInt64(d).CheckNoMoreArgs();
    EXPECT_EQ(a, -INT64_MAX);
    EXPECT_EQ(b, INT64_MAX - 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, -8);
  }
}

TEST(ArgCursor, SignAndRangeOfIntegers) {
  const std::string big = std::to_string(1LL << 40);
  // Sign errors quote the value, range errors do not. 2147483648 and -2147483649 lie one step
  // outside the 32-bit range on either side. The Opt readers test an argument that is present as
  // strictly as the plain readers; their default does not stand in for a bad value.
  struct {
    TQBObjectPtr Value;
    std::function<void(TArgCursor)> Read;
    std::string Message;
  } cases[] = {
      {I(-1), [](TArgCursor c) { int32_t v; c.GetNonNegativeInt32(v); },
       "A non-negative integer was expected as argument 1, but \"-1\" was given."},
      {I(1LL << 40), [](TArgCursor c) { int32_t v; c.GetNonNegativeInt32(v); },
       "Cannot represent this 64-bit integer value as a 32-bit value."},
      // The sign test comes first.
      {I(-(1LL << 40)), [](TArgCursor c) { int32_t v; c.GetNonNegativeInt32(v); },
       "A non-negative integer was expected as argument 1, but \"-" + big + "\" was given."},
      {I(0), [](TArgCursor c) { int64_t v; c.GetPositiveInt64(v); },
       "A positive integer was expected as argument 1, but \"0\" was given."},
      {I(0), [](TArgCursor c) { int32_t v; c.GetPositiveInt32Opt(v, 5); },
       "A positive integer was expected as argument 1, but \"0\" was given."},
      {I(-4), [](TArgCursor c) { int64_t v; c.GetNonNegativeInt64(v); },
       "A non-negative integer was expected as argument 1, but \"-4\" was given."},
      {I(2147483648LL), [](TArgCursor c) { int32_t v; c.GetInt32(v); },
       "Cannot represent this 64-bit integer value as a 32-bit value."},
      {I(-2147483649LL), [](TArgCursor c) { int32_t v; c.GetInt32Opt(v, 0); },
       "Cannot represent this 64-bit integer value as a 32-bit value."},
  };
  // The loop variable is a non-const reference because the value is moved out of the case into the
  // arguments.
  for (auto& k : cases) {
    TArgs args(std::move(k.Value));
    EXPECT_EQ(ErrorOf([&] { k.Read(args.Cursor()); }), k.Message);
  }
  // The two limits themselves still fit, so the range check must include both ends.
  TArgs args(I(INT32_MIN), I(INT32_MAX));
  int32_t a, b;
  args.Cursor().GetInt32(a).GetPositiveInt32(b).CheckNoMoreArgs();
  EXPECT_EQ(a, INT32_MIN);
  EXPECT_EQ(b, INT32_MAX);
}

TEST(ArgCursor, RealsAndComplexNumbers) {
  TArgs args(Q(1, 3), C(2, 1e-20L), I(-7), R(0.25L));
  long double a, b, c, d;
  args.Cursor().GetReal(a).GetReal(b).GetReal(c).GetNonNegativeReal(d).CheckNoMoreArgs();
  // Compared exactly: the rational has to become the same long double that a single division
  // gives.
  EXPECT_EQ(a, 1.0L / 3.0L);
  EXPECT_EQ(b, 2.0L);
  EXPECT_EQ(c, -7.0L);
  EXPECT_EQ(d, 0.25L);

  // 0.001 is too large an imaginary part to drop, unlike the 1e-20 above. The failed real read
  // leaves the argument in place, so the same object can then be read as a complex number with its
  // imaginary part kept.
  TArgs complex(C(2, 0.001L));
  EXPECT_EQ(ErrorOf([&] { complex.Cursor().GetReal(a); }),
            "An object of type real number was expected as argument 1, but an object of type complex number was given.");
  TQBC z;
  complex.Cursor().GetComplex(z);
  EXPECT_EQ(z.Im, 0.001L);
  TArgs rational(Q(-1, 4));
  rational.Cursor().GetComplex(z);
  EXPECT_EQ(z.Re, -0.25L);
  EXPECT_EQ(z.Im, 0.0L);

  // NaN needs care, as every ordered comparison with it is false: a check that only refused v < 0
  // would let it through. There is no tolerance at zero either, so -1e-7 counts as negative
  // although the integer reader would overlook a difference of that size.
  struct {
    TQBObjectPtr Value;
    std::function<void(TArgCursor)> Read;
    const char* Message;
  } cases[] = {
      {R(-0.5L), [](TArgCursor c) { long double v; c.GetNonNegativeReal(v); },
       "A non-negative real number was expected as argument 1, but \"-0.5\" was given."},
      {R(NAN), [](TArgCursor c) { long double v; c.GetNonNegativeRealOpt(v, 1); },
       "A non-negative real number was expected as argument 1, but \"NAN\" was given."},
      {I(0), [](TArgCursor c) { long double v; c.GetPositiveRealOpt(v, 1); },
       "A positive real number was expected as argument 1, but \"0\" was given."},
      {R(-1e-7L), [](TArgCursor c) { long double v; c.GetPositiveRealOpt(v, 1); },
       "A positive real number was expected as argument 1, but \"-1E-7\" was given."},
  };
  for (auto& k : cases) {
    TArgs one(std::move(k.Value));
    EXPECT_EQ(ErrorOf([&] { k.Read(one.Cursor()); }), k.Message);
  }
}

TEST(ArgCursor, ArityChecks) {
  TArgs three(I(1), I(2), I(3));
  EXPECT_EQ(ErrorOf([&] { three.Fcn().CheckArgCount(2); }), "2 argument(s) expected, but 3 given.");
  EXPECT_EQ(ErrorOf([&] { three.Fcn().CheckMinArgCount(4); }), "At least 4 argument(s) required.");
  // The list holds the permitted counts, not a range; 3 is absent from {1, 2} and present in {1,
  // 3} below.
  EXPECT_EQ(ErrorOf([&] { three.Fcn().CheckArgCounts({1, 2}); }),
            "There is no version of this function that can take 3 argument(s).");
  EXPECT_EQ(ErrorOf([&] {
              three.Fcn().CheckArgCount(3);
              three.Fcn().CheckMinArgCount(3);
              three.Fcn().CheckArgCounts({1, 3});
            }),
            "(none)");
  // Two of three read: one left over.
  int64_t a, b;
  EXPECT_EQ(ErrorOf([&] { three.Cursor().GetInt64(a).GetInt64(b).CheckNoMoreArgs(); }), "Too many arguments.");
}

TEST(ArgCursor, OptionalReadersAndPosition) {
  TArgs one(I(4));
  int32_t a, b, c;
  long double r;
  String s;
  // Past the end the defaults come back untested, and the cursor still advances.
  TArgCursor end = one.Cursor().GetInt32(a).GetNonNegativeInt32Opt(b, -5).GetPositiveInt32Opt(c, 0).GetRealOpt(r, 1.5L)
                       .GetStringOpt(s, u"dflt");
  // One real read and four defaulted ones give 5, although there is a single argument.
  EXPECT_EQ(end.Index, 5);
  // The position is now 5 against a count of 1, so the end test has to be an ordering; a test for
  // equality would report arguments left over.
  EXPECT_FALSE(end.HasMoreArgs());
  EXPECT_NO_THROW(end.CheckNoMoreArgs());
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, -5);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 1.5L);
  EXPECT_EQ(s, u"dflt");

  // ArgValue looks at any argument whatever the cursor's position; outside it is nil.
  TArgs two(I(1), S(u"x"));
  const TArgCursor at1 = two.Cursor(1);
  EXPECT_EQ(at1.ArgCount(), 2);
  EXPECT_EQ(at1.ArgValue(0), two.Arg(0).Value.get());
  EXPECT_EQ(at1.ArgValue(2), nullptr);
  EXPECT_EQ(at1.ArgValue(-1), nullptr);
  EXPECT_EQ(two.Cursor(7).ArgValue(5), nullptr);

  // IsNext: no move, no raise on a mismatch, but a missing argument raises.
  TQuorbexInteger* i;
  TQuorbexString* str;
  // On a mismatch the pointer is set to nil as well, so no stale value remains in it.
  EXPECT_FALSE(at1.IsNext(i));
  EXPECT_EQ(i, nullptr);
  EXPECT_TRUE(at1.IsNext(str));
  EXPECT_EQ(str, two.Arg(1).Value.get());
  // A caller with an optional argument must therefore ask HasMoreArgs before IsNext.
  EXPECT_EQ(ErrorOf([&] { two.Cursor(2).IsNext(str); }),
            "Too few arguments. A required argument of type string is missing.");
}

TEST(ArgCursor, OwnershipOfReadValues) {
  TArgs args(RV({1, 2}), I(5), S(u"s"));
  TQuorbexVector* borrowed;
  args.Cursor().GetVector(borrowed);
  // A Get reader lends the argument's own object, with no copy; the argument stays the owner.
  EXPECT_EQ(borrowed, args.Arg(0).Value.get());

  // A Take that fails its class test leaves the argument as it was.
  std::unique_ptr<TQuorbexVector> taken;
  // The argument at index 1 is an integer, so the class test fails before ownership moves.
  EXPECT_NE(ErrorOf([&] { args.Cursor(1).Take(taken); }), "(none)");
  EXPECT_NE(args.Arg(1).Value, nullptr);

  EXPECT_EQ(args.Cursor().Take(taken).Index, 1);
  // The object itself has moved, so the pointer borrowed earlier now refers to what taken owns.
  EXPECT_EQ(taken.get(), borrowed);
  EXPECT_EQ(args.Arg(0).Value, nullptr);
  // The emptied argument still counts as one: the error is a wrong type at position 1, not too few
  // arguments.
  EXPECT_EQ(ErrorOf([&] { args.Cursor().GetVector(borrowed); }),
            "An object of type vector was expected as argument 1, but an object of type nil pointer was given.");

  TQuorbexNumericEntity* typed;
  // The address is noted before the take, because afterwards the argument holds nil.
  TQuorbexObject* const five = args.Arg(1).Value.get();
  // Ownership goes to the function's Value, while typed only borrows the same object under its
  // numeric class.
  args.Cursor(1).TakeInto(args.Fcn().Value, typed);
  EXPECT_EQ(args.Fcn().Value.get(), five);
  EXPECT_EQ(typed, five);
  EXPECT_EQ(args.Arg(1).Value, nullptr);

  TQBObjectPtr any;
  args.Cursor(2).TakeObject(any);
  EXPECT_EQ(static_cast<TQuorbexString*>(any.get())->Value(), u"s");
  EXPECT_EQ(args.Arg(2).Value, nullptr);
}

TEST(ArgCursor, FunctionChecks) {
  TArgs args(I(1), C(1, 1), nullptr);
  EXPECT_TRUE(args.Fcn().HasComplexArg());
  // The search for a complex argument has to step over the nil value instead of asking it for its
  // class.
  TArgs plain(I(1), nullptr);
  EXPECT_FALSE(plain.Fcn().HasComplexArg());

  // Index 3 is one past the last of three arguments and raises an internal range error. Index 2
  // exists but holds nil, which is reported below as a type error.
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckArg<TQuorbexNumber>(3); }), "TQBFunction.CheckArg: AIndex out of range.");
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckArg<TQuorbexNumber>(-1); }), "TQBFunction.CheckArg: AIndex out of range.");
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckArg<TQuorbexNumber>(2); }),
            "An object of type number was expected as argument 3, but an object of type nil pointer was given.");
  // A complex number passes for the more general class, so the check accepts derived classes too.
  EXPECT_NO_THROW(args.Fcn().CheckArg<TQuorbexNumericEntity>(1));
  EXPECT_EQ(ErrorOf([&] { args.Fcn().RaiseArgTypeError(0, TQuorbexMatrix::StaticClass()); }),
            "An object of type matrix was expected as argument 1, but an object of type integer was given.");

  TQuorbexInteger* i;
  args.Fcn().Extract(0, i);
  EXPECT_EQ(i->Value(), 1);
  EXPECT_EQ(ErrorOf([&] { args.Fcn().Extract(3, i); }), "TQBFunction.Extract<T>: AIndex out of range.");
  TQuorbexBoolean* b;
  EXPECT_EQ(ErrorOf([&] { args.Fcn().Extract(1, b); }),
            "An object of type boolean was expected as argument 2, but an object of type complex number was given.");
}

TEST(ArgCursor, Symbols) {
  TArgs args(I(1));
  // The symbol becomes the second child, at index 1, beside the integer.
  args.Fcn().AddChild(u"x");
  String name;
  EXPECT_EQ(args.Cursor(1).GetSymbolName(name).Index, 2);
  EXPECT_EQ(name, u"x");
  EXPECT_NO_THROW(args.Fcn().CheckSymbol(1));
  EXPECT_EQ(ErrorOf([&] { args.Cursor().GetSymbolName(name); }), "A symbol was expected as argument 1.");
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckSymbol(0); }), "A symbol was expected as argument 1.");
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckSymbol(2); }), "TQBFunction.CheckSymbol: AIndex out of range.");
  // Past the end the cursor reports a missing argument, where CheckSymbol with the same index
  // reports its own range error.
  EXPECT_EQ(ErrorOf([&] { args.Cursor(2).GetSymbolName(name); }),
            "Too few arguments. A required argument of type symbol node is missing.");
}

TEST(ArgCursor, MultiAssignment) {
  // (a, b, c) ≔ f(): both sides are wrapped in list nodes.
  for (int32_t targets : {1, 3}) {
    // Builds Assign(List(a, ...), List(f)) by hand. The function must look two levels up, through
    // its list to the assignment, and then count the children of the left list. A single target in
    // a list still counts as a multiple assignment.
    TQBExpression expr(KernelFunctionClass(u"FCN_Assign"));
    TQBExprNode* left = expr.GetRoot()->AddChild(FCN_ListExprNode::StaticClass());
    for (int32_t k = 0; k < targets; ++k) left->AddChild(String(1, static_cast<char16_t>(u'a' + k)));
    TQBExprNode* right = expr.GetRoot()->AddChild(FCN_ListExprNode::StaticClass());
    auto* f = static_cast<TQBFunction*>(right->AddChild(TArgTestFcn::StaticClass()));
    int32_t count = -1;
    EXPECT_TRUE(f->IsInMultiAssignment(count));
    EXPECT_EQ(count, targets);
  }
  // Anywhere else: false and the count untouched.
  TQBExpression list(FCN_ListExprNode::StaticClass());
  // Here the parent is a list but there is no assignment above it, so a list parent alone is not
  // enough.
  auto* inList = static_cast<TQBFunction*>(list.GetRoot()->AddChild(TArgTestFcn::StaticClass()));
  TArgs alone;
  int32_t count = -1;
  EXPECT_FALSE(inList->IsInMultiAssignment(count));
  EXPECT_FALSE(alone.Fcn().IsInMultiAssignment(count));
  EXPECT_EQ(count, -1);
}

TEST(ArgCursor, TryCastArray) {
  TQBObjectPtr strings = L(S(u"a"), S(u"b"));
  TQBObjectPtr mixed = L(S(u"a"), I(1), S(u"b"));
  // Starts with a stale entry: the size of 2 below proves that the output is replaced, not
  // appended to.
  std::vector<TQuorbexString*> out{nullptr};
  EXPECT_TRUE(TryCastArray(static_cast<TQuorbexArray&>(*strings).AsArray(), out));
  ASSERT_EQ(out.size(), 2u);
  // GetElement counts from 1, so element 2 is the entry at index 1.
  EXPECT_EQ(out[1], strings->GetElement(2));
  // The first string matches before the integer fails, yet the output must end up empty and not
  // half filled.
  EXPECT_FALSE(TryCastArray(static_cast<TQuorbexArray&>(*mixed).AsArray(), out));
  EXPECT_TRUE(out.empty());
  // An empty list succeeds, as it has no element to fail on, whereas a nil element counts as a
  // mismatch.
  EXPECT_TRUE(TryCastArray(std::vector<TQuorbexObject*>{}, out));
  EXPECT_FALSE(TryCastArray(std::vector<TQuorbexObject*>{nullptr}, out));
}
