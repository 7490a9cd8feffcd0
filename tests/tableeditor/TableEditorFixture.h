// An editor of a given size on a table built for the test, shown offscreen, with its pixels as the user sees them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <memory>

#include "QBTableEditor.h"

class TableEditorTest : public ::testing::Test {
 protected:
  std::unique_ptr<TQBTableEditor> Editor;

  // The table's styles are set before it reaches the editor, as the table window does.
  TQBTableEditor& Show(int32_t AWidth, int32_t AHeight, const TQBTable& ATable) {
    Editor = std::make_unique<TQBTableEditor>();
    Editor->resize(AWidth, AHeight);
    Editor->SetTable(ATable);
    Editor->show();
    Settle();
    return *Editor;
  }
  TQBTableEditor& Show(int32_t AWidth, int32_t AHeight, int32_t ACols, int32_t ARows, TQBAttributes AStyle = {}) {
    TQBTable t;
    t.SetSize(ACols, ARows);
    t.SetStyle(AStyle);
    return Show(AWidth, AHeight, t);
  }
  // Queued scroll-bar events run, so that a bar shown or hidden has resized the client.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QImage Shot() const { return Editor->grab().toImage(); }
  static uint32_t Rgb(const QImage& AImage, int X, int Y) { return AImage.pixel(X, Y) & 0xFFFFFF; }
};
