// Zoom steps and the rules of the margin and ruler setters.
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPaintEvent>

#include "EditorFixture.h"
#include "QBSysColors.h"
#include "Quorbex3FormattingProcessor.h"

using EditorPaintProperties = TEditorTest;

// The two changes counted are SetZoom(15) and the first ZoomOut, which goes from 15 to the least
// zoom, 10, and not to 5.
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

// The setters work on each other, so the order of calls matters. After the restore the text stands
// 20 pixels right of the ruler: a ruler of 100 puts the margin at 120, and hiding the ruler leaves
// the 20. Showing it again gives the width 60, not the 100 set before.
TEST_F(EditorPaintProperties, MarginsAndRuler) {
  Editor->SetMarginLeft(30);  // the ruler shrinks to the margin
  EXPECT_EQ(Editor->RulerWidth(), 30);
  Editor->RestoreAllMargins();
  Editor->SetRulerWidth(100);  // the text keeps its distance from the ruler
  EXPECT_EQ(Editor->MarginLeft(), 120);
  // A negative top margin selects 4.
  Editor->SetMarginTop(-1);
  EXPECT_EQ(Editor->MarginTop(), 4);
  Editor->SetRulerVisible(false);
  EXPECT_EQ(Editor->RulerWidth(), 0);
  EXPECT_EQ(Editor->MarginLeft(), 20);
  Editor->SetRulerVisible(true);
  EXPECT_EQ(Editor->RulerWidth(), 60);
  // Single-line mode sets the left margin and the ruler to 0 and ignores later attempts to change
  // them.
  Editor->SetSingleLine(true);
  EXPECT_EQ(Editor->MarginLeft(), 0);
  Editor->SetMarginLeft(10);
  Editor->SetRulerWidth(10);
  EXPECT_EQ(Editor->MarginLeft(), 0);
  EXPECT_EQ(Editor->RulerWidth(), 0);
}

TEST_F(EditorPaintProperties, ZoomOutAtTheLeastRepaintsNothing) {
  Editor->SetZoom(10);
  // Paints still pending from SetZoom must be delivered before the counter is installed, or they
  // would be counted against ZoomOut.
  ProcessEvents();
  int paints = 0;
  struct TCounter : QObject {
    int* Paints;
    bool eventFilter(QObject*, QEvent* E) override {
      if (E->type() == QEvent::Paint) ++*Paints;
      // Returning false lets the event go on to the viewport, so counting does not disturb
      // painting.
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

// The matches cover columns 0 to 2 and 4 to 6, the selection column 1. Column 1 is asked for as a
// match and still gets the selection colours; column 4 gets the find colours. Column 6 lies in a
// match too but is asked for with pmNone, so it gets the normal background and the text colour
// passed in: the caller states the marking.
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

// The second argument reports whether a visible sign stands in for a hidden character. A password
// character takes precedence over those signs and clears the flag, even for a space.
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
  // Setting this property to true acts as a command: it replaces the "x" with the default
  // characters, and the property reads false again afterwards.
  Editor->SetWrapAtRestore(true);
  // The 33 characters in their order; the figure space U+2007 is not among them.
  const String expected =
      u"\u0009\u0020\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2008\u2009\u200A\u205F\u3000\u180E\u200B"
      u"\u200C\u200D\u002D\u00AD\u2010\u2013\u2014\u003B\u003A\u0040\u003F\u003D\u003E\u0029\u005D\u007D";
  ASSERT_EQ(expected.size(), 33u);
  EXPECT_EQ(Editor->WrapAt(), expected);
  EXPECT_FALSE(Editor->WrapAtRestore());
}

// The grey text colour applies while themes are on. With themes and system colours both off, a
// disabled editor keeps the colour that was set.
TEST_F(EditorPaintProperties, DisablingGreysOnlyThemeAndSystemText) {
  Editor->SetUseZuxThemes(true);
  Editor->setEnabled(false);
  EXPECT_EQ(Editor->FgColor(), GetSysColor(COLOR_GRAYTEXT));
  Editor->setEnabled(true);
  EXPECT_EQ(Editor->FgColor(), GetSysColor(COLOR_WINDOWTEXT));
  Editor->SetUseZuxThemes(false);
  Editor->SetUseSystemColors(false);
  Editor->SetForegroundColor(0x123456);
  Editor->setEnabled(false);
  EXPECT_EQ(Editor->FgColor(), 0x123456u);
  EXPECT_EQ(Editor->BkColor(), 0xFFFFFFu);
}

// Verification replaces a family that is not installed, and keeps any installed one, proportional ones too.
TEST_F(EditorPaintProperties, FontVerification) {
  // Both families are needed: the monospaced one is the expected replacement, and without the
  // proportional one the last check would merely repeat the case of a missing family.
  const QStringList installed = QFontDatabase::families();
  if (!installed.contains("DejaVu Sans Mono") || !installed.contains("DejaVu Sans"))
    GTEST_SKIP() << "the DejaVu fonts are not installed";
  EXPECT_TRUE(installed.contains(Editor->Font().family()));
  QFont f = Editor->Font();
  f.setFamily("No Such Family Anywhere");
  Editor->SetFont(f);
  EXPECT_EQ(Editor->Font().family(), "DejaVu Sans Mono");
  // A proportional family would spread the text over the cell grid: it is replaced too.
  f.setFamily("DejaVu Sans");
  Editor->SetFont(f);
  EXPECT_EQ(Editor->Font().family(), "DejaVu Sans Mono");
}

TEST_F(EditorPaintProperties, HoveredLinkSwapsTheLinkColours) {
  Load({"see abc here"});
  THyperlinkList links;
  // The link covers columns 4 to 6, the "abc" in the line.
  links.push_back(std::make_unique<THyperlink>(TPoint{4, 0}, 6, u"abc", u"http://a.example"));
  Editor->ActivateLinks(std::move(links));
  TColor brush = 0, text = 0;
  Editor->CharacterColors(0, 5, TTextEditor::pmLink, 0, brush, text);
  EXPECT_EQ(brush, 0xFFFFFFu);  // blue on white
  EXPECT_EQ(text, 0xFF0000u);
  const TSize cell = Editor->CellSize();
  const QPoint at(80 + 5 * cell.cx + 1, 4 + cell.cy / 2);
  QMouseEvent move(QEvent::MouseMove, at, Editor->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Editor->viewport(), &move);
  Editor->CharacterColors(0, 4, TTextEditor::pmLink, 0, brush, text);
  EXPECT_EQ(brush, 0xFF0000u);  // white on blue while hovered
  EXPECT_EQ(text, 0xFFFFFFu);
  EXPECT_EQ(Editor->viewport()->toolTip(), "http://a.example");
}

// With syntax colouring every line from an edited one down is reported as changed; the lines whose colouring
// stayed are not repainted, the others are.
TEST_F(EditorPaintProperties, ProcessorChangesRepaintOnlyRecolouredLines) {
  // The processor is local to the test while the editor belongs to the fixture, so it has to be
  // detached at the end, before it is destroyed.
  TQuorbex3FormattingProcessor processor;
  processor.SetStringColor(0x0000FF);
  Load({"abc", "def", "ghi", "jkl"});
  Editor->SetFormattingProcessor(&processor);
  Editor->TextFile()->CaretPos().SetPoint(1, 0, false);
  // This delivers the paints caused by loading and colouring before the filter starts to collect
  // regions.
  ProcessEvents();
  struct TPaints : QObject {
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* E) override {
      if (E->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(E)->region();
      return false;
    }
  } paints;
  Editor->viewport()->installEventFilter(&paints);
  const int cy = Editor->CellSize().cy;
  const QPoint line2(200, 4 + 2 * cy + cy / 2);
  Type("x");
  ProcessEvents();
  EXPECT_FALSE(paints.Painted.isEmpty());
  EXPECT_FALSE(paints.Painted.contains(line2));
  // The region accumulates over events, so it is emptied to let the next check see just the paints
  // caused by the quote.
  paints.Painted = QRegion();
  Type("\"");  // a string opens: it runs to the end of the document
  ProcessEvents();
  EXPECT_TRUE(paints.Painted.contains(line2));
  Editor->viewport()->removeEventFilter(&paints);
  Editor->SetFormattingProcessor(nullptr);
}
