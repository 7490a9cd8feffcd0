// The value-class registry: records by class, extension lookup, classes without attribute, the full count.
#include <gtest/gtest.h>

#include <set>

#include "TestValues.h"

TEST(Registry, EveryClassIsRegisteredOnce) {
  const auto& classes = QBORegisteredClasses();
  // A class registered twice, or two classes with the same name, would make the set smaller than
  // the list.
  std::set<String> names;
  for (TQuorbexObjectClass c : classes) names.insert(c->ClassName);
  EXPECT_EQ(names.size(), classes.size());
  // The object model's value classes (38) and the four test classes; the language adds its two function values.
  EXPECT_EQ(classes.size(), 42u);
  for (const char16_t* n : {u"TQuorbexObject", u"TQuorbexNullObject", u"TQuorbexNumericEntity", u"TQuorbexNumber",
                            u"TQuorbexArray", u"TQuorbexAssignmentList", u"TQuorbexControlFlowObject",
                            u"TQuorbexFailure", u"TQuorbexSyntaxError", u"TQuorbexParserError", u"TQuorbexBreak",
                            u"TQuorbexContinue", u"TQuorbexSuccessIndication", u"TQuorbexFunctionObject"})
    EXPECT_TRUE(names.count(n)) << U8(n);
}

TEST(Registry, RecordsByClass) {
  const struct {
    TQuorbexObjectClass Class;
    const char* TypeName;
    TQuorbexObjectClassFlags Flags;
  } cases[] = {
      {TQuorbexObject::StaticClass(), "object", 0},
      {TQuorbexNullObject::StaticClass(), "null", 0},
      {TQuorbexNumber::StaticClass(), "number", 0},
      {TQuorbexArray::StaticClass(), "array", QBO_OBJECT | QBO_ORDERED},
      {TQuorbexAssignmentList::StaticClass(), "assignment list", QBO_OBJECT | QBO_ORDERED},
      {TQuorbexFailure::StaticClass(), "failure object", 0},
      {TQuorbexSyntaxError::StaticClass(), "TQuorbexSyntaxError", 0},
      {TQuorbexParserError::StaticClass(), "TQuorbexParserError", 0},
      {TQuorbexBreak::StaticClass(), "break object", 0},
      {TQuorbexContinue::StaticClass(), "continue object", 0},
      {TQuorbexControlFlowObject::StaticClass(), "control flow object", 0},
      {TQuorbexSuccessIndication::StaticClass(), "success indication", 0},
      {TQuorbexFunctionObject::StaticClass(), "function", 0},
  };
  // The two parser classes at the table's middle expect their class name as type name, which is
  // what a class without a type name of its own reports.
  for (const auto& c : cases) {
    EXPECT_EQ(U8(QBOClassData(c.Class).ClassTypeName), c.TypeName);
    EXPECT_EQ(QBOClassData(c.Class).ClassFlags, c.Flags) << c.TypeName;
    EXPECT_TRUE(QBOClassData(c.Class).ExportExts.empty());
  }
  // An instance must give the same fallback name as its class record.
  TQuorbexSyntaxError e(String(u"x"));
  EXPECT_EQ(U8(e.GetTypeName()), "TQuorbexSyntaxError");
  TQuorbexArray list;
  // IsContainer holds for object containers such as the list and also for the planar value grid
  // below, so it doesn't tell the kinds apart.
  EXPECT_TRUE(list.IsObjectContainer() && list.IsOrderedContainer() && list.IsContainer());
  EXPECT_FALSE(list.IsValueContainer() || list.IsPlanarContainer() || list.IsPlanarValueContainer());
  TTestGrid grid(1, 1);
  EXPECT_TRUE(grid.IsPlanarValueContainer() && grid.IsContainer());
  EXPECT_FALSE(TTestNumber(1).IsContainer());
}

TEST(Registry, ExtensionsAreSplitAndTrimmed) {
  EXPECT_EQ(QBOClassData(TTestText::StaticClass()).ExportExts, (std::vector<String>{u"tt", u"lg", u"in"}));
  EXPECT_TRUE(TQuorbexObjectClassData(u"x", 0, u"").ExportExts.empty());
  // The text is split at commas and each part loses its surrounding blanks and line breaks. The
  // empty part between the two commas is kept, so the result has three entries.
  EXPECT_EQ(TQuorbexObjectClassData(u"x", 0, u" a ,,b\r\n").ExportExts, (std::vector<String>{u"a", u"", u"b"}));
}

TEST(Registry, LookupByExtension) {
  // The lookup works on the name alone, so none of these files need exist, and it ignores case.
  EXPECT_EQ(QBOClassByFileName(u"notes.TXT"), TQuorbexString::StaticClass());
  // Only the text after the last dot counts: the dot in the folder "a.b" is ignored here, and
  // "grid..grd" below gives "grd".
  EXPECT_EQ(QBOClassByFileName(u"/home/u/a.b/run.lg"), TTestText::StaticClass());
  EXPECT_EQ(QBOClassByFileName(u"grid..grd"), TTestGrid::StaticClass());
  EXPECT_OBJ_ERROR(QBOClassByFileName(u"photo.jpeg"), "Unknown file extension: \"jpeg\".");
  EXPECT_OBJ_ERROR(QBOClassByFileName(u"README"), "Unknown file extension: \"\".");
  // The dot belongs to the folder, so the file itself has no extension and "txt" must not be
  // found.
  EXPECT_OBJ_ERROR(QBOClassByFileName(u"dir.txt/README"), "Unknown file extension: \"\".");
}

TEST(Registry, ClassTree) {
  EXPECT_TRUE(TQuorbexSyntaxError::StaticClass()->InheritsFrom(TQuorbexFailure::StaticClass()));
  EXPECT_TRUE(TQuorbexSyntaxError::StaticClass()->InheritsFrom(TQuorbexObject::StaticClass()));
  // Inheritance runs one way only: a failure is not a syntax error.
  EXPECT_FALSE(TQuorbexFailure::StaticClass()->InheritsFrom(TQuorbexSyntaxError::StaticClass()));
  // Clone runs the copy constructor of the object's own class.
  TQuorbexAssignmentList al;
  al.Add(Num(1));
  // Comparing class pointers is enough, as StaticClass gives the same record for a class each
  // time. A copy made by a parent's constructor would fail here.
  EXPECT_EQ(al.Clone()->QBOClassType(), TQuorbexAssignmentList::StaticClass());
}

// The constant-time class test against the walk up the parents, for every pair of registered classes.
TEST(Registry, ClassTestsAgreeWithTheParentChain) {
  const auto& classes = QBORegisteredClasses();
  // All ordered pairs are tried, 42·42 = 1764 with the count checked above, so both directions of
  // each relation are covered.
  for (TQuorbexObjectClass a : classes)
    for (TQuorbexObjectClass b : classes) {
      bool walked = false;
      // The walk starts at the class itself, so every class must also count as inheriting from
      // itself. It ends after the root, whose Parent is null.
      for (TQuorbexObjectClass c = a; c; c = c->Parent) walked = walked || c == b;
      EXPECT_EQ(a->InheritsFrom(b), walked) << U8(a->ClassName) << " / " << U8(b->ClassName);
    }
}
