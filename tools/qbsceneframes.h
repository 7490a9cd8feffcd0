// qbscene's settings frames: a drawable's settings window shown without a modal loop, its named controls set,
// clicked, listed and photographed as a user would reach them.
#pragma once

#include <QDialog>

#include <deque>
#include <functional>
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
  // One line per named control in creation order: NAME, a tab, its value, then a tab and "disabled" or "hidden";
  // a list view as "item CAPTION | TITLE | DESCRIPTION" (" | checked") lines, a list box as "item NAME" lines, a
  // scene window's button as its caption, a tab and "down" or "up".
  void Dump() const;
  void Png(const std::string& AFile) const;
  // Selects the rows of the frame's first visible list by caption (comma-separated), or every row ("all").
  void Select(const std::string& ARows);
  // A text for the next text-input dialog; task dialogs are answered OK.
  void QueueInput(const std::string& AText) { FInputs.push_back(AText); }

 private:
  std::unique_ptr<QDialog> FWindow;
  std::deque<std::string> FInputs;
  // Runs AAction with the dialogs it opens answered.
  void Answering(const std::function<void()>& AAction);
  void AnswerDialog();
  QDialog& Window() const;
};
