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
