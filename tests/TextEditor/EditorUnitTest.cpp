// Print settings, the fixed-pitch font list and the editor unit's start-up and shutdown.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppDataScope.h"
#include "QBClipboardFormats.h"
#include "QBTestSupport.h"
#include "Swaplist.h"
#include "TextDocFixture.h"
#include "TextEditorUnit.h"

namespace {

// Reports the given faces, as the system's enumeration would.
TFontFamilyEnumerator Faces(std::vector<TFontFace> AFaces) {
  // The lambda captures the vector by value, so an enumerator built from a temporary list still
  // has its faces when it is called later. A callback result of 0 ends the walk early, the same
  // contract that EnumInstalledFontFamilies is held to below.
  return [AFaces](const TFontFaceProc& Proc) {
    for (const TFontFace& F : AFaces)
      if (Proc(F) == 0) return;
  };
}

}  // namespace

TEST(PrintSettings, DefaultsAndAssign) {
  TPrintSettings P;
  EXPECT_EQ(P.VerticalMargin, 200);
  EXPECT_EQ(P.HorizontalMargin, 220);
  EXPECT_TRUE(P.WordWrap);
  EXPECT_TRUE(P.NiceWordWrap);
  EXPECT_EQ(P.WordWrapIcon, u'\u21B3');
  EXPECT_FALSE(P.ShowWordWrapIcon);
  EXPECT_EQ(P.WordWrapIconColor, 0u);
  // Q differs from the defaults in each of the seven fields, so a field that Assign left out would
  // keep its old value in P and fail a check.
  TPrintSettings Q;
  Q.VerticalMargin = 1;
  Q.HorizontalMargin = 2;
  Q.WordWrap = false;
  Q.NiceWordWrap = false;
  Q.WordWrapIcon = u'\u2192';
  Q.ShowWordWrapIcon = true;
  Q.WordWrapIconColor = 0xABCDEF;
  P.Assign(&Q);
  EXPECT_EQ(P.VerticalMargin, 1);
  EXPECT_EQ(P.HorizontalMargin, 2);
  EXPECT_FALSE(P.WordWrap);
  EXPECT_FALSE(P.NiceWordWrap);
  EXPECT_EQ(P.WordWrapIcon, u'\u2192');
  EXPECT_TRUE(P.ShowWordWrapIcon);
  EXPECT_EQ(P.WordWrapIconColor, 0xABCDEFu);
  EXPECT_EQ(MessageText<EConvertError>([&] { P.Assign(nullptr); }), "Cannot assign a nil to a TPrintSettings");
}

TEST(FixedPitchFonts, OnlyFixedFacesOnceEachInOrder) {
  TFontNameList L;
  // Three of the seven faces survive. Only the pitch bits count: 0x30 | FIXED_PITCH still passes,
  // while VARIABLE_PITCH and DEFAULT_PITCH do not. "mono b" is dropped because names compare
  // without case, "@Vertical" because of its prefix, and the 40-character name is cut to 32.
  FillFixedPitchFontList(L, Faces({{u"Mono B", FIXED_PITCH},
                                   {u"Sans", VARIABLE_PITCH},
                                   {u"Mono A", FIXED_PITCH | 0x30},  // family bits above the pitch
                                   {u"mono b", FIXED_PITCH},         // the same family for another character set
                                   {u"@Vertical", FIXED_PITCH},
                                   {u"Default", DEFAULT_PITCH},
                                   {String(40, u'x'), FIXED_PITCH}}));
  // The names stay in the order of enumeration: "Mono B" comes before "Mono A", so the list is not
  // sorted.
  EXPECT_EQ(L.Names(), (std::vector<String>{u"Mono B", u"Mono A", String(32, u'x')}));
  EXPECT_EQ(L.IndexOf(u"MONO A"), 1);
  // A count of 0 means that any update the fill began on the list was also ended.
  EXPECT_EQ(L.UpdateCount(), 0);
  EXPECT_EQ(FontEnumProc({u"Sans", VARIABLE_PITCH}, L), 1);  // the enumeration always goes on
}

TEST(FixedPitchFonts, InstalledFontsThroughFontconfig) {
  TFontNameList L;
  FillFixedPitchFontList(L, EnumInstalledFontFamilies);
  for (const String& N : L.Names()) {
    EXPECT_FALSE(N.empty());
    EXPECT_NE(N[0], u'@');
    EXPECT_LE(N.size(), 32u);
  }
  // Debian's DejaVu fonts, where installed, give one fixed and one proportional family.
  if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")) {
    EXPECT_GE(L.IndexOf(u"DejaVu Sans Mono"), 0);
    EXPECT_LT(L.IndexOf(u"DejaVu Sans"), 0);
  }
  // The callback returns 0 on its third call. The bound is "at most 3" because a system may have
  // fewer families installed.
  int Faces = 0;
  EnumInstalledFontFamilies([&](const TFontFace&) { return ++Faces < 3 ? 1 : 0; });  // 0 stops it
  EXPECT_LE(Faces, 3);
}

TEST(EditorUnit, StartUpAndShutdown) {
  TAppDataScope F;
  TAppDataScope::Write(F.UserList(), "\\a b\r\n");
  ClearSwaplistItems();
  // Shutting down first gives a known start, whatever state earlier tests left the unit in. The
  // list file is written and the cached items cleared before any document here can read them.
  FinalizeTextEditorUnit();
  EXPECT_EQ(FixedPitchFontList(), nullptr);
  EXPECT_TRUE(OfferedFormats().empty());

  InitializeTextEditorUnit(Faces({{u"Mono", FIXED_PITCH}}));
  ASSERT_TRUE(TextEditorUnitInitialized());
  ASSERT_EQ(OfferedFormats().size(), 1u);
  const TFormatEtc& E = OfferedFormats()[0];
  EXPECT_EQ(E.cfFormat, CF_UNICODETEXT);
  EXPECT_EQ(E.ptd, nullptr);
  EXPECT_EQ(E.dwAspect, DVASPECT_CONTENT);
  EXPECT_EQ(E.lindex, -1);
  EXPECT_EQ(E.tymed, TYMED_HGLOBAL);
  // Registered clipboard formats lie from 0xC000 up, and registering the same name again returns
  // the same number.
  EXPECT_GE(PngClipboardFormat(), 0xC000);
  EXPECT_EQ(PngClipboardFormat(), RegisterClipboardFormat(u"png"));
  ASSERT_NE(FixedPitchFontList(), nullptr);
  EXPECT_EQ(FixedPitchFontList()->Names(), (std::vector<String>{u"Mono"}));
  // If this second call refilled the list from its empty enumeration, the count would drop to 0.
  InitializeTextEditorUnit(Faces({}));  // runs once
  EXPECT_EQ(FixedPitchFontList()->Count(), 1);
  TTextFile Doc;  // the first document reads the list
  EXPECT_EQ(Doc.SwaplistItemCount(), 1);

  FinalizeTextEditorUnit();
  EXPECT_EQ(FixedPitchFontList(), nullptr);
  EXPECT_TRUE(OfferedFormats().empty());
  EXPECT_EQ(PngClipboardFormat(), 0);
  EXPECT_EQ(Doc.SwaplistItemCount(), 0);  // emptied at shutdown

  // A system without fixed-pitch fonts gives an empty list.
  InitializeTextEditorUnit(Faces({{u"Sans", VARIABLE_PITCH}}));
  // No matching fonts gives a list with no entries, while a null pointer means that the unit is
  // shut down.
  ASSERT_NE(FixedPitchFontList(), nullptr);
  EXPECT_EQ(FixedPitchFontList()->Count(), 0);
  FinalizeTextEditorUnit();
}
