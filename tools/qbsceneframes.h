// qbscene's settings frames: a drawable's settings window shown without a modal loop, its named controls set,
// clicked, listed and photographed as a user would reach them.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class TDrawable3D;

class TFrameDriver {
 public:
  // The window of ADrawable's frame as its ShowOptionsForm builds it, shown; the previous one closes.
  void Open(TDrawable3D& ADrawable);
  // NAME=TEXT: a field gets the text as typed, a check box or radio button true/false, a swatch #RRGGBB (as
  // chosen), a drop-down the item of that text, a track bar a position. SUBFRAME.NAME inside an embedded frame.
  void Set(const std::string& AAssignment);
  // The first visible button (or page button) whose name or caption (without "&", before a tab) is AName, else
  // the action or menu item of that name or caption.
  void Click(const std::string& AName);
  // One line per named control in creation order: NAME, a tab, its value, then a tab and "disabled" or "hidden".
  void Dump() const;
  void Png(const std::string& AFile) const;

 private:
  std::unique_ptr<QDialog> FWindow;
  QDialog& Window() const;
};
