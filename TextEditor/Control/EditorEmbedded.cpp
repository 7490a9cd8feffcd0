// TTextEditor: embedded controls on control lines (pictures and any widget the host places), their placement and
// zoom, the picture menu, and the renumbering of their IDs.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include <cmath>

#include "TextEditor.h"
#include "ModalDialog.h"

namespace {
// A picture on a control line: the label shows the picture scaled to its own size, which follows the zoom.
class TEditorPicture : public QLabel {
 public:
  // Both creators, InsertGraphic and ReceiveGraphic, go through NewPicture, which sets the size
  // afterwards. With scaled contents on, a later resize is enough to zoom the picture, and the
  // custom context menu policy makes a right click arrive as the signal that NewPicture connects.
  TEditorPicture(const QImage& APicture, QWidget* AParent) : QLabel(AParent) {
    hide();
    SetPicture(APicture);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::ArrowCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
  }
  // Replaces the stored image and the shown pixmap but leaves the widget's size alone. A caller
  // whose new image has other dimensions must resize afterwards, as ChangeImage does through
  // ZoomLineControls; otherwise the new image is stretched into the old frame.
  void SetPicture(const QImage& APicture) {
    FPicture = APicture;
    setPixmap(QPixmap::fromImage(APicture));
  }
  const QImage& Picture() const { return FPicture; }

 private:
  // The image at full resolution. Zooming computes from its width and height and the menu copies
  // it, so neither depends on the size the label has at the moment.
  QImage FPicture;
};

// The text of a control line is two marker units followed by the ID in decimal, so ID 12 gives
// four code units. GetControlIDFromLine and GetLineFromControlID skip exactly two units, so the
// prefix can't change length without changing them too.
String ControlLineText(int64_t AID) { return String(u"\uFFFC\uFFFF") + Utf8ToUtf16(std::to_string(AID)); }

// Computes in double, so a large size times the zoom can't overflow an int. In the default
// rounding mode halves go to the even neighbour: 15 at 50 percent is 7.5 and gives 8, while 5 at
// 50 percent is 2.5 and gives 2.
int32_t Zoomed(int32_t ASize, int32_t AZoom) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(ASize) * AZoom / 100));
}
}  // namespace

// Turns on what control lines depend on: lines of differing height, and the document's flag that
// ControlInSelection and UpdateLineControls test first. False means there is no document, and
// nothing has been changed.
bool TTextEditor::EnsureControlAware() {
  if (!FTextFile) return false;
  SetMultiSize(true);
  FTextFile->ControlAware = true;
  return true;
}

// ---- Inserting and receiving ----

void TTextEditor::InsertLineControl(QWidget* AControl, int32_t LineIndex) {
  // Without a document the call ends here and the editor hasn't taken ownership of the control.
  if (!EnsureControlAware()) return;
  const int32_t id = static_cast<int32_t>(FNextControlID);
  // From here the record owns the widget. The zero size marks a control without a recorded
  // original size, so ZoomLineControls leaves it at the size it has, unless it is a picture.
  FLineControls.push_back(TLineControlRecord{id, std::unique_ptr<QWidget>(AControl), TSize{0, 0}});
  try {
    FTextFile->InsertLine(ControlLineText(id), ControlLineClass, LineIndex);
  } catch (...) {
    // The caller keeps the control it could not place.
    FLineControls.back().Control.release();
    // Popping the record while it still held the pointer would delete the widget, and
    // InsertGraphic would then delete it a second time.
    FLineControls.pop_back();
    throw;
  }
  // The counter moves only once the line is in the document, so a refused insertion uses up no ID.
  ++FNextControlID;
  AControl->setParent(viewport());
  AControl->show();
  RecalcLineMetrics();
  UpdateScrollBars();
  UpdateLineControls();
}

void TTextEditor::AddLineControl(QWidget* AControl) { InsertLineControl(AControl, LineCount()); }

// The picture starts at one widget pixel per image pixel and is a child of the viewport from the
// beginning.
QLabel* TTextEditor::NewPicture(const QImage& AGraphic) {
  auto* picture = new TEditorPicture(AGraphic, viewport());
  picture->resize(AGraphic.size());
  connect(picture, &QWidget::customContextMenuRequested, this, [this, picture](const QPoint& At) {
    // The popup call returns while the menu is still open, so the picture has to be remembered in
    // a field for the handlers of BuildImageMenu to find later.
    FImageMenuTarget = picture;
    FImagePopup->popup(picture->mapToGlobal(At));
  });
  return picture;
}

void TTextEditor::InsertGraphic(const QImage& AGraphic, int32_t LineIndex) {
  QLabel* picture = NewPicture(AGraphic);
  try {
    InsertLineControl(picture, LineIndex);
  } catch (...) {
    delete picture;
    throw;
  }
}

// Before the last line: the picture goes where AddLineControl's control would follow.
void TTextEditor::AddGraphic(const QImage& AGraphic) { InsertGraphic(AGraphic, LineCount() - 1); }

// Attaches a control to a line that already exists. A control line keeps the ID in its text;
// another line is turned into one if AllowUnprepared permits, losing its text and class. The
// counter then passes the ID used: ID 7 with the counter at 3 moves it to 8, and ID 2 with the
// counter at 5 moves it to 6.
void TTextEditor::ReceiveLineControl(QWidget* AControl, int32_t LineIndex, bool AllowUnprepared) {
  if (!FTextFile) throw Exception(u"No text file.");
  if (!FTextFile->LineExists(LineIndex)) throw Exception(u"Line doesn't exist.");
  int32_t id;
  if (FTextFile->IsControlLine(LineIndex)) {
    id = GetControlIDFromLine(LineIndex);
  } else {
    if (!AllowUnprepared) throw Exception(u"Line isn't a control line.");
    id = static_cast<int32_t>(FNextControlID);
    FTextFile->SetClass(LineIndex, ControlLineClass);
    FTextFile->SetLine(LineIndex, ControlLineText(id));
  }
  // The size at this moment is taken as the size at 100 percent, from which ZoomLineControls works
  // out every later one.
  FLineControls.push_back(TLineControlRecord{id, std::unique_ptr<QWidget>(AControl), TSize{AControl->width(), AControl->height()}});
  EnsureControlAware();
  // A negative ID counts as smaller than any counter.
  FNextControlID = (id >= 0 ? std::max(static_cast<uint32_t>(id), FNextControlID) : FNextControlID) + 1;
  // Hidden until the metrics are recalculated; UpdateLineControls then moves the control to its
  // line before showing it.
  AControl->hide();
  AControl->setParent(viewport());
  RecalcLineMetrics();
  UpdateScrollBars();
  UpdateLineControls();
}

void TTextEditor::ReceiveGraphic(const QImage& AGraphic, int32_t LineIndex, bool AllowUnprepared) {
  QLabel* picture = NewPicture(AGraphic);
  try {
    ReceiveLineControl(picture, LineIndex, AllowUnprepared);
  } catch (...) {
    delete picture;
    throw;
  }
}

// ---- Lookups ----

QWidget* TTextEditor::GetControlFromID(int32_t ID) const {
  for (const TLineControlRecord& r : FLineControls)
    if (r.ID == ID) return r.Control.get();
  return nullptr;
}

int32_t TTextEditor::GetIDFromControl(const QWidget* AControl) const {
  for (const TLineControlRecord& r : FLineControls)
    if (r.Control.get() == AControl) return r.ID;
  return -1;
}

// Parses the ID behind the two marker units and gives -1 for a line of another class, a missing
// number, a lone minus sign, a non-digit or a number that is too large. For "-12" behind the
// markers, i moves on to 3, id grows from 1 to 12, and the result is -12.
int32_t TTextEditor::GetControlIDFromLine(int32_t LineIndex) const {
  if (!LineIsControl(LineIndex)) return -1;
  const String& line = FTextFile->GetLine(LineIndex);
  if (line.size() < 3) return -1;
  size_t i = 2;
  const bool negative = line[i] == u'-';
  if (negative && ++i == line.size()) return -1;
  int64_t id = 0;
  for (; i < line.size(); ++i) {
    if (line[i] < u'0' || line[i] > u'9') return -1;
    id = id * 10 + (line[i] - u'0');
    // Checked after each digit, so a long run of digits stops here well before the 64-bit value
    // could overflow.
    if (id > INT32_MAX) return -1;
  }
  return static_cast<int32_t>(negative ? -id : id);
}

// Compares digits as text and not as numbers, so a line whose ID was written with leading zeros
// isn't found. The search walks the document from the top and returns the first matching line,
// which makes UpdateLineControls cost records times lines.
int32_t TTextEditor::GetLineFromControlID(int32_t ID) const {
  if (!FTextFile) return -1;
  const String digits = Utf8ToUtf16(std::to_string(ID));
  for (int32_t i = 0; i < FTextFile->LineCount(); ++i)
    if (LineIsControl(i) && StringView(FTextFile->GetLine(i)).substr(std::min<size_t>(2, FTextFile->GetLine(i).size())) == digits)
      return i;
  return -1;
}

// Decided by the line's class alone. A true result doesn't promise that the text holds a readable
// ID or that a record exists for it.
bool TTextEditor::LineIsControl(int32_t LineIndex) const {
  return FTextFile && FTextFile->LineExists(LineIndex) && FTextFile->GetClass(LineIndex) == ControlLineClass;
}

// Every embedded widget takes its own input, and every picture has the picture menu.
bool TTextEditor::LineIsWinControlOrHasPopup(int32_t LineIndex) const { return GetControlFromLine(LineIndex); }

TSize TTextEditor::GetLineControlSize(int32_t LineIndex) {
  const QWidget* c = LineIsControl(LineIndex) ? GetControlFromLine(LineIndex) : nullptr;
  if (!c) return CellSize();
  // UpdateLineControls puts the control 2 pixels to the right of the margin, so 4 extra pixels
  // leave the same gap on the other side.
  return TSize{c->width() + 4, c->height()};
}

// Needs a document. The lines of both ends count in full, whichever end the caret is at, and
// whatever columns the ends have.
bool TTextEditor::ControlInSelection() const {
  if (!FTextFile->ControlAware) return false;
  const int32_t a = CaretPos().Y, b = SelEndPos().Y;
  for (int32_t y = std::min(a, b); y <= std::max(a, b); ++y)
    if (FTextFile->IsControlLine(y)) return true;
  return false;
}

void TTextEditor::ControlTextHandler(int32_t LineIndex, String& ControlText) const {
  const QWidget* c = GetControlFromLine(LineIndex);
  if (!c) {
    ControlText.clear();
  } else if (dynamic_cast<const TEditorPicture*>(c)) {
    ControlText = u"Picture";
  } else {
    // A widget's own text where it has one (labels, buttons, fields), else its window title.
    QString text = c->property("text").isValid() ? c->property("text").toString() : c->windowTitle();
    ControlText = text.left(127).toStdU16String();
  }
}

// ---- Placement and zoom ----

void TTextEditor::UpdateLineControls() {
  for (const TLineControlRecord& r : FLineControls) {
    if (!r.Control) continue;
    const int32_t line = GetLineFromControlID(r.ID);
    if (line < 0) {
      // The record survives without its line. If a line with this ID turns up again, the next call
      // shows the control there.
      r.Control->hide();
      continue;
    }
    r.Control->move(FMarginLeft - FScrollPos.X + 2, FMarginTop + LineTop(line) - FScrollPos.Y);
    r.Control->show();
  }
  // Repaints only the strip between the ruler and the text margin.
  if (FTextFile && FTextFile->ControlAware && FMarginLeft > FRulerWidth)
    viewport()->update(QRect(FRulerWidth, 0, FMarginLeft - FRulerWidth, ClientHeight()));
}

// Sizes are always worked out from the unzoomed size, never from the current one, so zooming in
// and out repeatedly adds up no rounding errors: a picture 200 wide is 300 at 150 percent and
// exactly 200 again at 100.
void TTextEditor::ZoomLineControls() {
  for (const TLineControlRecord& r : FLineControls) {
    if (!r.Control) continue;
    if (auto* picture = dynamic_cast<TEditorPicture*>(r.Control.get()))
      picture->resize(Zoomed(picture->Picture().width(), FZoom), Zoomed(picture->Picture().height(), FZoom));
    else if (r.OriginalSize.cx != 0 || r.OriginalSize.cy != 0)
      r.Control->resize(Zoomed(r.OriginalSize.cx, FZoom), Zoomed(r.OriginalSize.cy, FZoom));
  }
}

// ---- Renumbering and removal ----

void TTextEditor::TidyControlIDs() {
  try {
    // For each control line in line order: the index of its old record.
    std::vector<size_t> order;
    std::vector<bool> taken(FLineControls.size(), false);
    for (int32_t y = 0; y < FTextFile->LineCount(); ++y) {
      if (!LineIsControl(y)) continue;
      const int32_t id = GetControlIDFromLine(y);
      if (id == -1) throw Exception(u"Invalid control line.");
      size_t k = 0;
      while (k < FLineControls.size() && FLineControls[k].ID != id) ++k;
      // A second line naming the same record would give one control two owners.
      if (k == FLineControls.size() || taken[k]) throw Exception(u"Control not found in list.");
      if (order.size() == FLineControls.size()) throw Exception(u"Too many line control references.");
      taken[k] = true;
      order.push_back(k);
      // Rewriting during the scan is harmless to the lookup: this line isn't read again, and the
      // lines below still carry the old IDs that match the old records.
      FTextFile->SetLine(y, ControlLineText(static_cast<int64_t>(order.size())));
    }
    std::vector<TLineControlRecord> tidy;
    for (size_t k : order)
      tidy.push_back(TLineControlRecord{static_cast<int32_t>(tidy.size() + 1), std::move(FLineControls[k].Control),
                                        FLineControls[k].OriginalSize});
    // Records without a line are dropped from the list; their controls are not freed.
    for (TLineControlRecord& r : FLineControls) (void)r.Control.release();
    // The old list is replaced only after its pointers were moved out or released, so the
    // assignment deletes no widget.
    FLineControls = std::move(tidy);
    // Inserts take the counter as it stands: it must stay above every ID now in use.
    FNextControlID = static_cast<uint32_t>(FLineControls.size() + 1);
  } catch (const Exception&) {
    DeleteAllLineControls();
  }
}

void TTextEditor::ClearControls() { FLineControls.clear(); }

// Turns the control lines into empty, classless lines, then destroys the widgets by clearing the
// records. The records and the flag are also cleared when a step throws, so no widget is left
// whose line may already be gone.
void TTextEditor::DeleteAllLineControls() {
  try {
    for (int32_t y = 0; y < FTextFile->LineCount(); ++y)
      if (LineIsControl(y)) {
        FTextFile->SetClass(y, String());
        FTextFile->SetLine(y, String());
      }
    if (FMultiSize) {
      RecalcLineMetrics();
      // The extent is rebuilt from zero because a maximum can't shrink by itself when the wide
      // control lines disappear.
      FCachedHorizontalExtent = 0;
      for (int32_t i = 0; i < FTextFile->LineCount(); ++i)
        FCachedHorizontalExtent = std::max(FCachedHorizontalExtent, FTextFile->GetVirtualLineWidth(i) * CellWidth(i));
      UpdateScrollBars();
    }
    viewport()->update();
    RecreateCaret();
  } catch (...) {
    FLineControls.clear();
    FTextFile->ControlAware = false;
    throw;
  }
  FLineControls.clear();
  FTextFile->ControlAware = false;
  // A caret on an emptied line may now lie past its end. It is pulled back to the line's width
  // unless the document allows such carets or a selection is present.
  const TPoint c = CaretPos();
  if (!FTextFile->CaretAfterEOL() && !FTextFile->HasSelection() && c.X > FTextFile->GetVirtualLineWidth(c.Y))
    FTextFile->CaretPos().SetPoint(FTextFile->GetVirtualLineWidth(c.Y), c.Y, false);
}

bool TTextEditor::DeleteControlAtLine(int32_t LineIndex) {
  const bool deleted = FTextFile->DeleteControlAtLine(LineIndex);
  // With no records left, ControlInSelection can answer without walking the selected lines.
  if (FLineControls.empty()) FTextFile->ControlAware = false;
  return deleted;
}

// Turns control lines that have no control into ordinary text with a placeholder. Clearing the
// class is what stops LineIsControl from matching them, and when no such line is found nothing is
// recalculated or repainted.
void TTextEditor::FixRemovedLineControlLines() {
  bool changed = false;
  for (int32_t y = 0; y < FTextFile->LineCount(); ++y)
    if (LineIsControl(y) && !GetControlFromLine(y)) {
      FTextFile->SetLine(y, u"[Removed control]");
      FTextFile->SetClass(y, String());
      changed = true;
    }
  if (!changed) return;
  if (FMultiSize) RecalcLineMetrics();
  UpdateScrollBars();
  viewport()->update();
}

// ---- The picture menu ----

void TTextEditor::BuildImageMenu() {
  auto add = [this](const char* ACaption, const char* AHint, auto AHandler) {
    QAction* a = FImagePopup->addAction(ACaption);
    a->setStatusTip(AHint);
    a->setToolTip(AHint);
    connect(a, &QAction::triggered, this, [this, AHandler] {
      if (auto* picture = dynamic_cast<TEditorPicture*>(FImageMenuTarget.data())) AHandler(picture);
    });
  };
  add("Copy image", "Copies the image to the clipboard.",
      [](TEditorPicture* P) { QApplication::clipboard()->setImage(P->Picture()); });
  add("Remove image", "Removes the image.", [this](TEditorPicture* P) {
    const int32_t line = GetLineFromControlID(GetIDFromControl(P));
    // An abort raised while clearing the line ends the command quietly and goes no further.
    try {
      if (line >= 0) FTextFile->ClearLine(line);
    } catch (const EAbort&) {
    }
  });
  add("Change image...", "Replaces the image with a different one.", [this](TEditorPicture* P) { ChangeImage(P); });
  // Index 2 is "Change image...", the third action added above. Adding or reordering actions ahead
  // of it means changing this index.
  connect(FImagePopup, &QMenu::aboutToShow, this, [this] {
    FImagePopup->actions().at(2)->setEnabled(FTextFile->EditMode == emText);
  });
}

void TTextEditor::ChangeImage(QLabel* AImage) {
  auto* picture = dynamic_cast<TEditorPicture*>(AImage);
  if (!picture || FTextFile->EditMode != emText) return;
  QFileDialog dialog(this, "Select image", QString(),
                     "All images (*.bmp *.jpg *.jpeg *.jpe *.png *.gif *.ico);;Bitmap images (*.bmp);;JPEG images "
                     "(*.jpg *.jpeg *.jpe);;PNG images (*.png);;GIF images (*.gif);;Icons (*.ico)");
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().first();
  QImage image;
  // The file is read into a separate image first, so an unreadable one leaves the current picture
  // as it was.
  if (!image.load(file)) {
    QMessageBox box(QMessageBox::Warning, "Select image", QString("The picture \"%1\" cannot be read.").arg(file),
                    QMessageBox::Ok, this);
    ShowModal(box);
    return;
  }
  picture->SetPicture(image);
  // SetPicture keeps the old frame, so the label is resized here to the new image at the current
  // zoom, before the line's handler runs.
  ZoomLineControls();
  const int32_t line = GetLineFromControlID(GetIDFromControl(picture));
  if (line >= 0) LineClassChangeHandler(line);
  TextChange(ctFile, 0, 0, 0, 0);
}
