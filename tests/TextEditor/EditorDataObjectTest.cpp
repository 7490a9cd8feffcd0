// The drag data object: its one offered format, the text block it hands out and the format enumerator.
#include <gtest/gtest.h>

#include <cstring>

#include "TextEditorDataObject.h"

namespace {

// Drives the drag data object through the calls a drop target would make and compares the result
// codes as well as the data. This request, Unicode text in a memory block, is the one the object
// serves; the tests use it directly or vary one field of it. Text comes back as bytes, which
// BlockText turns into a string again. The enumerator tests depend on call order, since Next, Skip
// and Reset share one position.
const TFormatEtc UnicodeHGlobal{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

// Starts the editor unit only when nobody has, and then finalizes only what it started itself.
// GoogleTest builds a new fixture for each test, so FStarted never carries over from one test to
// the next.
class EditorDataObject : public ::testing::Test {
 protected:
  void SetUp() override {
    FStarted = !TextEditorUnitInitialized();
    if (FStarted) InitializeTextEditorUnit([](const TFontFaceProc&) {});
  }
  void TearDown() override {
    if (FStarted) FinalizeTextEditorUnit();
  }
  bool FStarted = false;
};

// Halves the byte count to get code units and keeps the closing zero, so expected texts need a
// u'\0' at their end.
String BlockText(const THGlobal& ABlock) {
  String s(ABlock->size() / 2, u'\0');
  std::memcpy(s.data(), ABlock->data(), s.size() * 2);
  return s;
}

}  // namespace

TEST_F(EditorDataObject, EmptySelectionGivesTwoZeroBytes) {
  TTextEditorDataObject d(u"");
  TStgMedium m;
  ASSERT_EQ(d.GetData(UnicodeHGlobal, m), S_OK);
  EXPECT_EQ(m.tymed, TYMED_HGLOBAL);
  ASSERT_TRUE(m.hGlobal);
  // An empty selection is no failure: the block still holds the two-byte terminator.
  EXPECT_EQ(*m.hGlobal, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(m.pUnkForRelease, nullptr);
}

TEST_F(EditorDataObject, TextBlockIsTheCodeUnitsAndAZeroSurrogatesIncluded) {
  const String text = u"a\U0001D400b\r\nc";  // MATHEMATICAL BOLD CAPITAL A: a surrogate pair
  TTextEditorDataObject d(text);
  TStgMedium m;
  ASSERT_EQ(d.GetData(UnicodeHGlobal, m), S_OK);
  // Seven code units, the surrogate pair counting as two, give 2 * 7 + 2 = 16 bytes.
  ASSERT_EQ(m.hGlobal->size(), 2 * text.size() + 2);
  EXPECT_EQ(BlockText(m.hGlobal), text + u'\0');
  EXPECT_EQ(text.size(), 7u);
}

TEST_F(EditorDataObject, RequestsMatchedByFormatMediumAspectAndIndex) {
  struct TCase {
    const char* Name;
    TFormatEtc Request;
    bool Served;
  };
  int device = 0;
  // The medium is a bit mask, so offering a stream beside the memory block does no harm. Format,
  // aspect and index must match exactly; index 0 is not taken for -1.
  const TCase cases[] = {
      {"hglobal", UnicodeHGlobal, true},
      {"hglobal or stream", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, true},
      {"target device not compared", {CF_UNICODETEXT, &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, true},
      {"stream alone", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, false},
      {"CF_TEXT", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, false},
      {"index 0", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, false},
      {"other aspect", {CF_UNICODETEXT, nullptr, 4, -1, TYMED_HGLOBAL}, false},
  };
  TTextEditorDataObject d(u"x");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStgMedium m;
    // A value GetData must overwrite: on a refused request the medium has to come back cleared,
    // not merely untouched.
    m.tymed = 99;
    EXPECT_EQ(d.GetData(c.Request, m), c.Served ? S_OK : DV_E_FORMATETC);
    // For the same refused request the query answers S_FALSE, while GetData returns an error code.
    EXPECT_EQ(d.QueryGetData(c.Request), c.Served ? S_OK : S_FALSE);
    if (!c.Served) {
      EXPECT_EQ(m.tymed, 0u);
      EXPECT_FALSE(m.hGlobal);
    }
  }
}

TEST_F(EditorDataObject, TextIsTakenAtCreation) {
  String sel = u"before";
  TTextEditorDataObject d(sel);
  // Changing the source after construction shows that the object keeps its own text.
  sel = u"after";
  TStgMedium m;
  ASSERT_EQ(d.GetData(UnicodeHGlobal, m), S_OK);
  EXPECT_EQ(BlockText(m.hGlobal), String(u"before") + u'\0');
}

TEST_F(EditorDataObject, UnsupportedOperations) {
  TTextEditorDataObject d(u"x");
  TStgMedium m;
  EXPECT_EQ(d.GetDataHere(UnicodeHGlobal, m), E_NOTIMPL);
  EXPECT_EQ(d.SetData(UnicodeHGlobal, m, false), E_NOTIMPL);
  EXPECT_EQ(d.DAdvise(), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(d.DUnadvise(), OLE_E_ADVISENOTSUPPORTED);
  int dummy = 0;
  // Starts non-null so that the check below proves the call clears it; the enumerator e is
  // prefilled for the same reason.
  void* advise = &dummy;
  EXPECT_EQ(d.EnumDAdvise(advise), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(advise, nullptr);
  std::shared_ptr<TTextEditorDataObject::TEnumFormatEtc> e = std::make_shared<TTextEditorDataObject::TEnumFormatEtc>();
  EXPECT_EQ(d.EnumFormatEtc(DATADIR_SET, e), E_NOTIMPL);
  EXPECT_FALSE(e);
  int device = 0;
  TFormatEtc out;
  EXPECT_EQ(d.GetCanonicalFormatEtc({CF_TEXT, &device, 4, 3, 8}, out), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(out.cfFormat, CF_TEXT);
  // The other four fields are copied unchanged; only the target device is dropped.
  EXPECT_EQ(out.ptd, nullptr);
  EXPECT_EQ(out.dwAspect, 4u);
  EXPECT_EQ(out.lindex, 3);
  EXPECT_EQ(out.tymed, 8u);
}

TEST_F(EditorDataObject, EnumeratorNextSkipResetClone) {
  TTextEditorDataObject d(u"x");
  std::shared_ptr<TTextEditorDataObject::TEnumFormatEtc> e;
  ASSERT_EQ(d.EnumFormatEtc(DATADIR_GET, e), S_OK);
  ASSERT_TRUE(e);
  std::vector<TFormatEtc> elt;
  int32_t fetched = -1;
  ASSERT_EQ(e->Next(1, elt, &fetched), S_OK);
  EXPECT_EQ(fetched, 1);
  ASSERT_EQ(elt.size(), 1u);
  EXPECT_EQ(elt[0].cfFormat, CF_UNICODETEXT);
  EXPECT_EQ(elt[0].ptd, nullptr);
  EXPECT_EQ(elt[0].dwAspect, DVASPECT_CONTENT);
  EXPECT_EQ(elt[0].lindex, -1);
  EXPECT_EQ(elt[0].tymed, TYMED_HGLOBAL);
  EXPECT_EQ(e->Next(1, elt, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0);

  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(2, elt, &fetched), S_FALSE);  // only one entry exists
  // A short read returns S_FALSE but still delivers the one entry, so callers must look at the
  // count.
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(e->Next(0, elt, &fetched), E_INVALIDARG);
  // The count pointer may be null only when a single entry is asked for, as in the calls to
  // Next(1, ...) below.
  EXPECT_EQ(e->Next(2, elt, nullptr), E_INVALIDARG);

  TTextEditorDataObject::TEnumFormatEtc fresh;
  EXPECT_EQ(fresh.Skip(2), S_FALSE);  // does not move
  EXPECT_EQ(fresh.Next(1, elt, nullptr), S_OK);
  fresh.Reset();
  EXPECT_EQ(fresh.Skip(1), S_OK);  // now at the end
  EXPECT_EQ(fresh.Next(1, elt, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(fresh.Skip(-1), S_FALSE);

  fresh.Reset();
  std::shared_ptr<TTextEditorDataObject::TEnumFormatEtc> clone;
  ASSERT_EQ(fresh.Clone(clone), S_OK);
  EXPECT_EQ(clone->Next(1, elt, nullptr), S_OK);
  // There is only one entry, so with a shared position this second read would return S_FALSE.
  EXPECT_EQ(fresh.Next(1, elt, nullptr), S_OK);  // the clone has its own position
}

TEST(EditorDataObjectMemory, CreateHGlobalCopiesTheBytes) {
  const uint8_t bytes[] = {1, 2, 3};
  THGlobal h;
  ASSERT_EQ(TTextEditorDataObject::CreateHGlobal(bytes, 3, GMEM_MOVEABLE, h), S_OK);
  EXPECT_EQ(*h, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(TTextEditorDataObject::CreateHGlobal(bytes, UINT64_MAX, GMEM_MOVEABLE, h), E_OUTOFMEMORY);  // more than memory can hold
  // The handle held the block from the first call; a failed allocation empties it instead of
  // leaving the old block.
  EXPECT_FALSE(h);
}
