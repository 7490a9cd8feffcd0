// Zoom steps and the rules of the margin and ruler setters.
#include "EditorFixture.h"

using EditorPaintProperties = TEditorTest;

TEST_F(EditorPaintProperties, ZoomSteps) {
  int changes = 0;
  Editor->OnZoomChange = [&](void*) { ++changes; };
  Editor->SetZoom(15);
  Editor->ZoomOut();
  EXPECT_EQ(Editor->Zoom(), 10);
  EXPECT_EQ(changes, 2);
  Editor->ZoomOut();  // stays at 10: no change, no repaint
  EXPECT_EQ(Editor->Zoom(), 10);
  EXPECT_EQ(changes, 2);
  Editor->ZoomIn();
  EXPECT_EQ(Editor->Zoom(), 20);
  Editor->ResetZoom();
  EXPECT_EQ(Editor->Zoom(), 100);
}

TEST_F(EditorPaintProperties, MarginsAndRuler) {
  Editor->SetMarginLeft(30);  // the ruler shrinks to the margin
  EXPECT_EQ(Editor->RulerWidth(), 30);
  Editor->RestoreAllMargins();
  Editor->SetRulerWidth(100);  // the text keeps its distance from the ruler
  EXPECT_EQ(Editor->MarginLeft(), 120);
  Editor->SetMarginTop(-1);
  EXPECT_EQ(Editor->MarginTop(), 4);
  Editor->SetRulerVisible(false);
  EXPECT_EQ(Editor->RulerWidth(), 0);
  EXPECT_EQ(Editor->MarginLeft(), 20);
  Editor->SetRulerVisible(true);
  EXPECT_EQ(Editor->RulerWidth(), 60);
  Editor->SetSingleLine(true);
  EXPECT_EQ(Editor->MarginLeft(), 0);
  Editor->SetMarginLeft(10);
  Editor->SetRulerWidth(10);
  EXPECT_EQ(Editor->MarginLeft(), 0);
  EXPECT_EQ(Editor->RulerWidth(), 0);
}

TEST_F(EditorPaintProperties, ZoomOutAtTheLeastRepaintsNothing) {
  Editor->SetZoom(10);
  ProcessEvents();
  int paints = 0;
  struct TCounter : QObject {
    int* Paints;
    bool eventFilter(QObject*, QEvent* E) override {
      if (E->type() == QEvent::Paint) ++*Paints;
      return false;
    }
  } counter;
  counter.Paints = &paints;
  Editor->viewport()->installEventFilter(&counter);
  Editor->ZoomOut();
  ProcessEvents();
  EXPECT_EQ(paints, 0);
  Editor->viewport()->removeEventFilter(&counter);
}

TEST_F(EditorPaintProperties, SelectionBeatsFindMatch) {
  Editor->SetUseSystemColors(false);
  Load({"abc abc"});
  ASSERT_EQ(Editor->TextFile()->Find(MakeFindQuery(u"abc", false, false, false)), 2);
  Editor->TextFile()->CaretPos().CreateSelection(TPoint{1, 0}, TPoint{2, 0}, stLineBased);
  TColor brush = 0, text = 0;
  Editor->CharacterColors(0, 1, TTextEditor::pmFind, 0x123456, brush, text);
  EXPECT_EQ(brush, Editor->SelBkColor());
  EXPECT_EQ(text, Editor->SelFgColor());
  Editor->CharacterColors(0, 4, TTextEditor::pmFind, 0x123456, brush, text);
  EXPECT_EQ(brush, Editor->FindBackgroundColor());
  EXPECT_EQ(text, Editor->FindForegroundColor());
  Editor->CharacterColors(0, 6, TTextEditor::pmNone, 0x123456, brush, text);
  EXPECT_EQ(brush, Editor->BkColor());
  EXPECT_EQ(text, 0x123456u);
}

TEST_F(EditorPaintProperties, DisplayedCharacters) {
  bool hidden = false;
  Editor->SetShowHiddenCharacters(true);
  EXPECT_EQ(Editor->DisplayChar(u' ', hidden), u'\u00B7');
  EXPECT_TRUE(hidden);
  EXPECT_EQ(Editor->DisplayChar(u'\t', hidden), u'\u25BA');
  EXPECT_EQ(Editor->DisplayChar(u'a', hidden), u'a');
  EXPECT_FALSE(hidden);
  Editor->SetPasswordChar(u'*');
  EXPECT_EQ(Editor->DisplayChar(u' ', hidden), u'*');
  EXPECT_FALSE(hidden);
}

TEST_F(EditorPaintProperties, DefaultWrapCharacters) {
  Editor->SetWrapAt(u"x");
  Editor->SetWrapAtRestore(true);
  const String w = Editor->WrapAt();
  ASSERT_EQ(w.size(), 33u);
  EXPECT_EQ(w.front(), u'\u0009');
  EXPECT_EQ(w.back(), u'}');
  EXPECT_EQ(w.find(u'\u2007'), String::npos);
  EXPECT_FALSE(Editor->WrapAtRestore());
}
