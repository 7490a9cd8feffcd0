// The 3D view's interaction: orbiting by drag and arrow keys, zoom by wheel and keys, the control-key shortcuts and
// the context menu with its commands.
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <numbers>

#include "ImageSizeForm.h"
#include "QBClipboardText.h"
#include "QBFormat.h"
#include "TDMB.h"
#include "TableDialog.h"
#include "VisCtl3D.h"

namespace {

constexpr double Pi = std::numbers::pi;

// QString::fromStdU16String wants a whole std::u16string, so the view is copied into one first.
QString Q(StringView AText) { return QString::fromStdU16String(std::u16string(AText)); }

// addAction makes the menu the parent of the new action, so callers keep the returned pointer
// without owning it. The hint is a status tip, not a tooltip, and the caller still has to connect
// triggered.
QAction* Item(QMenu* AMenu, StringView ACaption, StringView AHint) {
  QAction* a = AMenu->addAction(Q(ACaption));
  a->setStatusTip(Q(AHint));
  return a;
}

// The modifiers that set the zoom speed for a key: on the main keyboard Shift only types the character.
Qt::KeyboardModifiers ZoomModifiers(Qt::KeyboardModifiers AMods) {
  // Shift with "=" on the main keyboard loses its Shift and zooms at normal speed, while Shift
  // with the keypad's plus keeps it. Control stays in both cases.
  return (AMods & Qt::KeypadModifier) ? AMods : (AMods & ~Qt::ShiftModifier);
}

// Makes the checkable items one exclusive group with radio marks.
void RadioGroup(QObject* AOwner, const QList<QAction*>& AItems) {
  // The group is a child of AOwner and goes with it. It covers just the actions passed in, so a
  // menu has to be filled before its actions are handed over.
  auto* group = new QActionGroup(AOwner);
  group->setExclusive(true);
  for (QAction* a : AItems) {
    a->setCheckable(true);
    group->addAction(a);
  }
}

}  // namespace

// --- Camera movement ---

void TVisCtl3D::CameraMoved() {
  // Every change of r, Theta or Phi in this file ends here. The view is computed first, then the
  // projection if it is orthographic; a perspective projection is left as it is. update() merely
  // schedules a paint, so several moves before the next frame cost one paint.
  ComputeView();
  if (Projection() == TProjection::Orthographic) ComputeProjection({});
  update();
}

void TVisCtl3D::Zoom(Qt::KeyboardModifiers AShift, double ADelta) {
  // Control is tested first, so Control with Shift zooms fast.
  const double k = (AShift & Qt::ControlModifier) ? 10 : (AShift & Qt::ShiftModifier) ? 0.1 : 1;
  // The distance changes by a factor, so a step feels alike near and far. With ADelta 1, r is
  // divided by 1.1; with Control by 1.1^10, about 2.59; with Shift by about 1.01. A negative
  // ADelta moves the camera away. The clamp keeps r above zero, from where no factor could bring
  // it back.
  r = std::clamp(r * std::pow(1.1, -k * ADelta), 0.01, 900.0);
  CameraMoved();
}

void TVisCtl3D::mousePressEvent(QMouseEvent* AEvent) {
  TZglControl::mousePressEvent(AEvent);
  // Stored for every button, so the first move of a drag is measured from the press and not from
  // where an earlier drag ended.
  FPrevMousePoint = AEvent->position().toPoint();
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
}

void TVisCtl3D::mouseMoveEvent(QMouseEvent* AEvent) {
  TZglControl::mouseMoveEvent(AEvent);
  if (!(AEvent->buttons() & Qt::LeftButton)) return;
  const QPoint p = AEvent->position().toPoint();
  const int dx = p.x() - FPrevMousePoint.x(), dy = p.y() - FPrevMousePoint.y();
  // A drag of 100 pixels down lowers Theta by 0.1 radian. Theta stops at the poles: from 0.05 the
  // same drag gives -0.05, clamped to 0. Phi turns half as fast per pixel and has no end stops, so
  // it goes through ReduceAzimuth instead.
  Theta = std::clamp(Theta - dy / 1000.0, 0.0, Pi);
  Phi = ReduceAzimuth(Phi - dx / 2000.0);
  // The next event measures from here; without this line the whole distance since the press would
  // be added again on every move.
  FPrevMousePoint = p;
  CameraMoved();
}

void TVisCtl3D::wheelEvent(QWheelEvent* AEvent) {
  // Qt reports a wheel in eighths of a degree and a usual notch is 15 degrees, so 120 makes one
  // zoom step. Finer devices give fractions, which Zoom takes as they are.
  Zoom(AEvent->modifiers(), AEvent->angleDelta().y() / 120.0);
  AEvent->accept();
}

void TVisCtl3D::keyPressEvent(QKeyEvent* AEvent) {
  TZglControl::keyPressEvent(AEvent);
  const Qt::KeyboardModifiers mods = AEvent->modifiers();
  // A Control key that is not one of the three shortcuts falls through to the second switch, so
  // Control with plus or minus still zooms, with Control passed on as the speed modifier.
  if (mods & Qt::ControlModifier) {
    switch (AEvent->key()) {
      case Qt::Key_A: SetShowAxes(!ShowAxes()); return;
      case Qt::Key_C: CopyCommand(); return;
      case Qt::Key_S: SaveCommand(); return;
    }
  }
  switch (AEvent->key()) {
    // One press turns by 3.6 degrees: 100 presses make a full turn in Phi, 50 go from pole to pole
    // in Theta.
    case Qt::Key_Left: Phi = ReduceAzimuth(Phi - 2 * Pi / 100); break;
    case Qt::Key_Right: Phi = ReduceAzimuth(Phi + 2 * Pi / 100); break;
    case Qt::Key_Up: Theta = std::clamp(Theta - 2 * Pi / 100, 0.0, Pi); break;
    case Qt::Key_Down: Theta = std::clamp(Theta + 2 * Pi / 100, 0.0, Pi); break;
    // On the main keyboard the layout may need Shift to type the key itself ("+" is Shift+"=" on a US layout):
    // that Shift is no slow modifier. "=" zooms in as "+" does.
    case Qt::Key_Plus:
    case Qt::Key_Equal: ZoomIn(ZoomModifiers(mods), 1); return;
    case Qt::Key_Minus: ZoomOut(ZoomModifiers(mods), 1); return;
    // Other keys leave here, so they cause no recomputation and no repaint.
    default: return;
  }
  CameraMoved();
}

// --- The context menu ---

void TVisCtl3D::BuildContextMenu() {
  // Built once, on the first call of PrepareContextMenu, and a child of the view. Items that
  // depend on the view's state are kept in members or carry their value as data, so that
  // PrepareContextMenu can refresh them before each opening.
  FPopupMenu = new QMenu(this);
  QMenu* m = FPopupMenu;
  QObject::connect(Item(m, u"Scene settings", u"Opens the scene's settings dialog."), &QAction::triggered,
                   [this] { Scene().ShowOptionsForm(nullptr); });
  m->addSeparator();
  FRemoveMnuItem = Item(m, u"Remove this object", u"Removes the selected object.");
  QObject::connect(FRemoveMnuItem, &QAction::triggered, [this] { RemoveCommand(); });
  m->addSeparator();
  // The text after the tab is display only; the key itself is handled in keyPressEvent. The
  // command flips the view's own state and ignores the action's check mark, which is set again at
  // the next opening.
  FToggleAxesMnuItem = Item(m, u"Show axes\tCtrl+A", u"Shows or hides the coordinate axes.");
  FToggleAxesMnuItem->setCheckable(true);
  QObject::connect(FToggleAxesMnuItem, &QAction::triggered, [this] { SetShowAxes(!ShowAxes()); });
  m->addSeparator();
  QObject::connect(Item(m, u"Save image to file...\tCtrl+S", u"Saves the current scene to a bitmap picture file."),
                   &QAction::triggered, [this] { SaveCommand(); });
  QObject::connect(Item(m, u"Copy image to clipboard...\tCtrl+C", u"Copies the current scene to the clipboard."),
                   &QAction::triggered, [this] { CopyCommand(); });
  m->addSeparator();

  QMenu* proj = m->addMenu(Q(u"Projection"));
  proj->menuAction()->setStatusTip(Q(u"Contains the available projections."));
  FOrthogonalMnuItem = Item(proj, u"Orthographic", u"Displays the scene using orthographic projection.");
  FPerspectiveMnuItem = Item(proj, u"Perspective", u"Displays the scene using perspective projection.");
  RadioGroup(proj, {FOrthogonalMnuItem, FPerspectiveMnuItem});
  FOrthogonalMnuItem->setData(0);
  FPerspectiveMnuItem->setData(1);
  QObject::connect(FOrthogonalMnuItem, &QAction::triggered, [this] { SetProjection(TProjection::Orthographic); });
  QObject::connect(FPerspectiveMnuItem, &QAction::triggered, [this] { SetProjection(TProjection::Perspective); });

  FMSAASubmenu = m->addMenu(Q(u"Anti-aliasing"));
  FMSAASubmenu->menuAction()->setStatusTip(Q(u"Contains the anti-aliasing options."));
  QAction* none = Item(FMSAASubmenu, u"No anti-aliasing", u"Disables all anti-aliasing.");
  // The data is the sample count, 0 for none. PrepareContextMenu compares it with SampleCount()
  // and with the driver's maximum.
  none->setData(0);
  for (int n : {2, 4, 8, 16, 32, 64, 128}) {
    QAction* a = Item(FMSAASubmenu, Format(u"%d× MSAA", n), Format(u"Enables %d× MSAA.", n));
    a->setData(n);
  }
  RadioGroup(FMSAASubmenu, FMSAASubmenu->actions());
  for (QAction* a : FMSAASubmenu->actions()) {
    const int n = a->data().toInt();
    QObject::connect(a, &QAction::triggered, [this, n] { SetMSAA(static_cast<uint8_t>(n)); });
  }

  FPPSubmenu = m->addMenu(Q(u"Effects"));
  FPPSubmenu->menuAction()->setStatusTip(Q(u"Contains available post-processing effects."));
  for (int i = 0; i < PPECount; ++i) {
    const TPPE e = static_cast<TPPE>(i);
    QAction* a = Item(FPPSubmenu, EffectDisplayName(e),
                      Format(u"Enables or disables the %s post-processing effect.", EffectDisplayName(e)));
    a->setCheckable(true);
    a->setData(i);
    // Effects combine freely, so these items form no radio group. The set is read when the item is
    // triggered, changed in one member and written back whole, which keeps the other effects.
    QObject::connect(a, &QAction::triggered, [this, e] {
      TPPEs s = Effects();
      if (s.Has(e))
        s.Exclude(e);
      else
        s.Include(e);
      SetEffects(s);
    });
  }
  m->addSeparator();
  FImplInfoMnuItem = Item(m, u"OpenGL info", u"Displays information about your system's OpenGL implementation.");
  QObject::connect(FImplInfoMnuItem, &QAction::triggered, [this] { ImplInfoCommand(); });
  FExtInfoMnuItem = Item(m, u"OpenGL extensions", u"Displays information about your system's OpenGL extensions.");
  QObject::connect(FExtInfoMnuItem, &QAction::triggered, [this] { ExtInfoCommand(); });
  m->addSeparator();
}

QMenu* TVisCtl3D::PrepareContextMenu(QPoint AClientPos, bool AKeyboard, bool AShift) {
  if (!FPopupMenu) BuildContextMenu();
  // A menu opened by keyboard points at no object, so it gets no object items and its remove item
  // is disabled.
  TDrawable3D* o = AKeyboard ? nullptr : HitTest(AClientPos.x(), AClientPos.y());
  FToggleAxesMnuItem->setChecked(ShowAxes());
  const int maxSamples = static_cast<int>(FImplData.MaxSamples);
  for (QAction* a : FMSAASubmenu->actions()) {
    a->setChecked(a->data().toInt() == SampleCount());
    // With a maximum of 8 the items none, 2, 4 and 8 show and 16 to 128 are hidden. The item
    // without anti-aliasing has data 0 and so stays visible.
    a->setVisible(a->data().toInt() <= maxSamples);
  }
  for (QAction* a : FPPSubmenu->actions()) a->setChecked(Effects().Has(static_cast<TPPE>(a->data().toInt())));
  FOrthogonalMnuItem->setChecked(Projection() == TProjection::Orthographic);
  FPerspectiveMnuItem->setChecked(Projection() == TProjection::Perspective);
  FRemoveMnuItem->setEnabled(o != nullptr);
  // The object is remembered by GUID, not by pointer, because it may be gone by the time the
  // command runs.
  FRemoveRef = o ? o->GUID() : TGUID();
  // The last opening's object items go before the first action is looked up below; otherwise the
  // new items would be placed before one that is about to be deleted. deleteLater postpones the
  // deletion to the event loop.
  for (const auto& [item, ref] : FObjectItems) {
    FPopupMenu->removeAction(item);
    item->deleteLater();
  }
  FObjectItems.clear();
  // The object first, then each ancestor, at the top.
  QAction* before = FPopupMenu->actions().isEmpty() ? nullptr : FPopupMenu->actions().first();
  for (const TDrawable3D* d = o; d; d = d->Parent()) {
    auto* item = new QAction(Q(Format(u"%s settings", d->Name())), FPopupMenu);
    item->setStatusTip(Q(Format(u"Displays the settings dialog for this %s object.", d->Name())));
    const TGUID ref = d->GUID();
    QObject::connect(item, &QAction::triggered, [this, ref] { ObjectSettingsCommand(ref); });
    // Every item goes before the same fixed action, so the order is that of the loop: an object
    // with a parent and a grandparent gives object, parent, grandparent.
    FPopupMenu->insertAction(before, item);
    FObjectItems.emplace_back(item, ref);
  }
  FImplInfoMnuItem->setVisible(AShift);
  FExtInfoMnuItem->setVisible(AShift);
  // An action is first taken out of every widget that shows it, this menu included, and then
  // appended. That keeps the custom items last and in the order of the list at each opening.
  for (QAction* a : FCustomMenuItems) {
    for (QObject* holder : a->associatedObjects())
      if (auto* w = qobject_cast<QWidget*>(holder)) w->removeAction(a);
    FPopupMenu->addAction(a);
  }
  // Called last, so the handler finds the menu complete and its changes are not overwritten before
  // it shows.
  if (OnBeforeContextPopup) OnBeforeContextPopup(static_cast<TSceneHost*>(this));
  return FPopupMenu;
}

void TVisCtl3D::contextMenuEvent(QContextMenuEvent* AEvent) {
  const bool keyboard = AEvent->reason() == QContextMenuEvent::Keyboard;
  // A keyboard request has no useful mouse position, so the menu opens at the centre of the view.
  const QPoint client = keyboard ? rect().center() : AEvent->pos();
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  QMenu* menu = PrepareContextMenu(client, keyboard, shift);
  // popup() returns at once, without waiting for a choice; the commands run later from the event
  // loop.
  menu->popup(mapToGlobal(client));
}

// The action is just listed here and enters the menu at the next PrepareContextMenu.
void TVisCtl3D::AddMenuItem(QAction* AItem) {
  if (AItem) FCustomMenuItems.push_back(AItem);
}

// The actions are not copied: at the next opening they move out of AMenu into the context menu.
void TVisCtl3D::AddMenuItems(QMenu* AMenu) {
  if (!AMenu) return;
  for (QAction* a : AMenu->actions()) AddMenuItem(a);
}

void TVisCtl3D::RemoveMenuItem(QAction* AItem) {
  const auto it = std::find(FCustomMenuItems.begin(), FCustomMenuItems.end(), AItem);
  if (it == FCustomMenuItems.end()) return;
  FCustomMenuItems.erase(it);
  // The menu may not have been built yet, as items can be added and removed before its first
  // opening.
  if (FPopupMenu) FPopupMenu->removeAction(AItem);
}

// --- Commands ---

void TVisCtl3D::ObjectSettingsCommand(const TGUID& ARef) {
  // The object is looked up when the item is triggered; if it no longer exists, nothing happens.
  TDrawable3D* d = nullptr;
  if (TDrawable3D::TryGetDrawableByGUID(ARef, d)) d->ShowOptionsForm(nullptr);
}

// The command acts on the topmost ancestor of the object under the mouse, so a click on a part
// offers the whole object for removal, and the question names that ancestor.
void TVisCtl3D::RemoveCommand() {
  TDrawable3D* d = nullptr;
  if (!TDrawable3D::TryGetDrawableByGUID(FRemoveRef, d)) return;
  while (d->Parent()) d = d->Parent();
  const int32_t answer =
      MsgBox(Format(u"Do you want to remove this %s object?", d->Name())).YesNoCancel().Execute(window());
  if (answer != mrYes) return;
  // The same object may have gone while the question was open.
  TDrawable3D* again = nullptr;
  if (!TDrawable3D::TryGetDrawableByGUID(d->GUID(), again)) return;
  // The coordinate system belongs to the view: removing it hides it.
  if (again == FAxes)
    SetShowAxes(false);
  else
    RemoveObject(again);
}

void TVisCtl3D::CopyCommand() {
  // A view collapsed to zero width or height still offers at least 1 by 1 as the starting size.
  int32_t w = std::max(width(), 1), h = std::max(height(), 1);
  double aspect = 0;
  if (ShowImageSizeDialog(window(), w, h, aspect)) CopyToClipboard(w, h);
}

void TVisCtl3D::SaveCommand() {
  int32_t w = std::max(width(), 1), h = std::max(height(), 1);
  double aspect = 0;
  if (ShowImageSizeDialog(window(), w, h, aspect)) SaveToBitmap(String(), w, h);
}

void TVisCtl3D::ImplInfoCommand() {
  std::vector<String> names, values;
  // The table takes its columns as two lists, so the rows are split with equal indices kept
  // together.
  for (const auto& [n, v] : GLImplInfoRows(FImplData)) {
    names.push_back(n);
    values.push_back(v);
  }
  TTableDialog::ShowTable(window(), u"OpenGL Info", u"OpenGL implementation data", names, values, mtInformation);
}

void TVisCtl3D::ExtInfoCommand() {
  if (MsgBox(u"Do you want to copy the list of OpenGL extensions to clipboard?").YesNoCancel().Execute(window()) !=
      mrYes)
    return;
  String text;
  // The line break goes before every name but the first, so three names give two breaks and the
  // text has none at its end.
  for (std::size_t i = 0; i < FExts.size(); ++i) text += (i ? u"\r\n" : u"") + FExts[i];
  SetClipboardText(text);
}
