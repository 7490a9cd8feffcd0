// Reference values: GUID text, named sub-references by subscript, copies, equality and saving through the kernel.
#include <gtest/gtest.h>

#include <algorithm>

#include "QBObjects.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

// Only the first group and the last byte vary, which keeps the printed forms easy to predict:
// Guid(2) prints as {00000002-89AB-CDEF-0123-456789ABCD00}. The first two bytes of the tail form
// the fourth group, the other six the fifth.
TGUID Guid(uint32_t AFirst, uint8_t ALast = 0) {
  TGUID g;
  g.D1 = AFirst;
  g.D2 = 0x89AB;
  g.D3 = 0xCDEF;
  const uint8_t tail[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, ALast};
  std::copy(tail, tail + 8, g.D4);
  return g;
}

TEST(ReferenceValues, PrintsItsGUIDAndSubreferences) {
  EXPECT_EQ(U8(TQuorbexReference().ToString()), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(U8(TQuorbexReference().GetTypeName()), "reference");
  TQuorbexReference r(Guid(0x01234567, 0xEF));
  EXPECT_EQ(U8(r.ToString()), "{01234567-89AB-CDEF-0123-456789ABCDEF}");

  auto plot = std::make_unique<TQuorbexReference>(Guid(2));
  plot->AddSubref(u"Line", Guid(3));
  // Ownership of the finished reference, with its own sub-reference, moves into r, and plot is
  // null afterwards. The other overload builds the sub-reference from a GUID.
  r.AddSubref(u"Plot", std::move(plot));
  r.AddSubref(u"Axes", Guid(4));
  // The own GUID comes first, then the sub-references sorted by name, so Axes precedes Plot
  // although it was added later. Line follows its parent Plot directly and without indentation.
  EXPECT_EQ(U8(r.ToString()),
            "{01234567-89AB-CDEF-0123-456789ABCDEF}\r\n"
            "Axes: {00000004-89AB-CDEF-0123-456789ABCD00}\r\n"
            "Plot: {00000002-89AB-CDEF-0123-456789ABCD00}\r\n"
            "Line: {00000003-89AB-CDEF-0123-456789ABCD00}");
}

TEST(ReferenceValues, SubscriptsReachSubreferencesByName) {
  TQuorbexReference r(Guid(1));
  r.AddSubref(u"Plot", Guid(2));
  // Borrowed from the map's owning pointer. Replacing "Plot" further down frees this object, so
  // the pointer must not be used after that.
  const TQuorbexReference* stored = r.Subrefs().at(u"Plot").get();

  EXPECT_EQ(r.GetSubscriptedRef(TSubscript(u"Plot")), stored);  // the stored one, borrowed
  const TTestText name(u"Plot");
  EXPECT_EQ(r.GetSubscriptedRef(TSubscript(&name)), stored);
  // The value form returns an owned copy: another address with the same GUID.
  const TQBObjectPtr copy = r.GetSubscriptedValue(TSubscript(u"Plot"));
  EXPECT_NE(copy.get(), stored);
  EXPECT_EQ(static_cast<TQuorbexReference&>(*copy).GUID(), Guid(2));

  EXPECT_OBJ_ERROR(r.GetSubscriptedRef(TSubscript(u"Other")), "Unknown reference.");
  EXPECT_OBJ_ERROR(r.GetSubscriptedValue(TSubscript(u"Other")), "Unknown reference.");
  EXPECT_OBJ_ERROR(r.GetSubscriptedValue(TSubscript(TSubscriptKind::skFirst, 0)), "Unknown reference.");

  // An existing name is replaced; the old sub-reference is freed.
  r.AddSubref(u"Plot", Guid(5));
  // The size stays 1 because the name is the key.
  EXPECT_EQ(r.Subrefs().size(), 1u);
  EXPECT_EQ(static_cast<TQuorbexReference*>(r.GetSubscriptedRef(TSubscript(u"Plot")))->GUID(), Guid(5));
}

TEST(ReferenceValues, CopiesAndEquality) {
  TQuorbexReference r(Guid(1));
  r.AddSubref(u"Plot", Guid(2));
  const TQBObjectPtr clone = r.Clone();
  const auto& c = static_cast<const TQuorbexReference&>(*clone);
  EXPECT_EQ(U8(c.ToString()), U8(r.ToString()));
  // Different addresses show that the clone owns copies of the sub-references.
  EXPECT_NE(c.Subrefs().at(u"Plot").get(), r.Subrefs().at(u"Plot").get());

  // Sub-references play no part in equality.
  const TQuorbexReference bare(Guid(1)), other(Guid(9));
  EXPECT_TRUE(bare.Equals(&r));
  // Objects that compare equal need equal hashes, so the hash must leave out the sub-references as
  // well.
  EXPECT_EQ(bare.GetHashCode(), r.GetHashCode());
  EXPECT_FALSE(bare.Equals(&other));
  EXPECT_FALSE(bare.Equals(nullptr));
  EXPECT_TRUE(NewReference(Guid(9))->Equals(&other));

  // With round brackets in place of the braces, such a statement would be parsed as a function
  // declaration.
  EXPECT_OBJ_ERROR(TQuorbexReference{TQuorbexNullObject()},
                   "Object type \"reference\" has no copy constructor for object type \"null\".");
}

class TRecordingContext : public TExecutionContextRef {
 public:
  bool Result = true;
  int32_t Command = 0;
  TGUID Guid;
  String FileName;
  // Both start at -1 so that a value passed by the call can be told from an untouched field.
  intptr_t Options = -1, Param4 = -1;
  String Reason;  // what the front end writes into the fourth parameter when the export fails
  // The integer parameters carry pointers: GUID, zero-terminated file name, options, and a String
  // that receives the reason. GUID and name are copied at once, since the pointers need only be
  // valid during the call.
  bool Perform(int32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) override {
    Command = ACommand;
    Guid = *reinterpret_cast<const TGUID*>(AParam1);
    FileName = reinterpret_cast<const char16_t*>(AParam2);
    Options = AParam3;
    Param4 = AParam4;
    if (!Result && AParam4) *reinterpret_cast<String*>(AParam4) = Reason;
    return Result;
  }
};

TEST(ReferenceValues, SavingIsDelegatedToTheFrontEnd) {
  const TQuorbexReference r(Guid(7));
  TRecordingContext kernel;
  // The context object only points to the kernel, so the kernel must outlive it.
  TExecutionContextRefObject context{&kernel};
  const TQuorbexStructure options;
  r.SaveToFile(u"/tmp/diagram.svg", &options, &context);
  EXPECT_EQ(kernel.Command, 305);
  EXPECT_EQ(kernel.Guid, Guid(7));
  EXPECT_EQ(U8(kernel.FileName), "/tmp/diagram.svg");
  EXPECT_EQ(kernel.Options, reinterpret_cast<intptr_t>(&options));
  EXPECT_NE(kernel.Param4, 0);

  kernel.Result = false;
  // No reason has been set yet, so the general message appears. Once the front end supplies a
  // reason, that text replaces it.
  EXPECT_EQ(MessageText([&] { r.SaveToFile(u"x.svg", nullptr, &context); }), "Couldn't save.");
  kernel.Reason = u"Width and height units do not match.";
  EXPECT_EQ(MessageText([&] { r.SaveToFile(u"x.svg", nullptr, &context); }), "Width and height units do not match.");
  kernel.Reason.clear();
  // A missing context, or one without a kernel as below, gives the same general message and is not
  // dereferenced.
  EXPECT_EQ(MessageText([&] { r.SaveToFile(u"x.svg", nullptr, nullptr); }), "Couldn't save.");
  TExecutionContextRefObject empty{};
  EXPECT_EQ(MessageText([&] { r.SaveToFile(u"x.svg", nullptr, &empty); }), "Couldn't save.");
}

}  // namespace
