// TTextEditor: the text, list-box and ruler menus, their refresh before showing, the host's own items and the
// predicates that decide how a command's menu item looks.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include "RulerPropertiesWin.h"
#include "TextClipboard.h"
#include "TextEditor.h"
#include "ModalDialog.h"

namespace {
// Tag is the command number: it is stored as the action's data, passed to EditorCommand on a click
// and tested by the predicates. Separators carry no hint and tag 0.
struct TMenuEntry {
  const char16_t* Caption;  // "-": a separator
  const char16_t* Hint;
  int32_t Tag;
};

// The text menu's items; tags 152, 153, 154, 159 and 196 head submenus.
const TMenuEntry TextMenuEntries[] = {
    {u"Open URL", u"Opens %s.", 164},
    {u"-", nullptr, 0},
    {u"Back", u"Goes back one page in history.", 279},
    {u"Forward", u"Goes forward one page in history.", 280},
    {u"-", nullptr, 0},
    {u"Undo", u"Undoes the previous operation in the undo list.", 21},
    {u"Redo", u"Redoes the next operation in the undo list.", 22},
    {u"-", nullptr, 0},
    {u"Cut", u"Moves the selected text to clipboard.", 18},
    {u"Copy", u"Copies the selected text or the current word to clipboard.", 19},
    {u"Paste", u"Pastes the contents of the clipboard at the caret, replacing any selection.", 20},
    {u"Clear", u"Removes the selected text.", 11},
    {u"-", nullptr, 0},
    {u"Select all", u"Selects all text.", 12},
    {u"-", nullptr, 0},
    {u"Set bookmark", nullptr, 152},
    {u"Goto bookmark", nullptr, 153},
    {u"Clear bookmark", nullptr, 154},
    {u"-", nullptr, 0},
    {u"Classes", nullptr, 159},
    {u"Activate control", u"Activates this control.", 145},
    {u"Transform", nullptr, 196},
    {u"-", nullptr, 0},
    {u"Print...", u"Sends the entire page or the selected text to a printer.", 179},
    {u"Allow caret beyond EOL", u"If checked, the caret may be positioned beyond the end of each line.", 282},
};

// These entries go under the item tagged 196. The last tag is 65738 = 65536 + 202: the low 16 bits
// are command 202 and the high word is 1. The predicates therefore treat it like 202, while
// EditorCommand receives the whole number.
const TMenuEntry TransformEntries[] = {
    {u"To upper case", u"Converts the selected text to upper case.", 189},
    {u"To lower case", u"Converts the selected text to lower case.", 190},
    {u"Invert case", u"Inverts the case of the characters in the selection.", 191},
    {u"To camel case", u"Enforces camel case (Camel Case) in the selection.", 194},
    {u"To sentence case", u"Enforces sentence case in the selection.", 195},
    {u"-", nullptr, 0},
    {u"Reverse text", u"Reverses the selected text.", 276},
    {u"Perform ROT-13", u"Performs ROT-13 on the selected text.", 200},
    {u"Apply Caesar cipher...", u"Performs the Caesar cipher on the selected text.", 201},
    {u"Apply Vigen\u00E8re cipher...", u"Performs the Vigen\u00E8re cipher on the selected text.", 202},
    {u"Apply inverse Vigen\u00E8re cipher...", u"Performs the inverse Vigen\u00E8re cipher on the selected text.", 65738},
};

QString Q(const char16_t* S) { return QString::fromUtf16(S); }
QString Q(const String& S) { return QString::fromStdU16String(S); }

// An action without data yields 0, which matches no case in the predicates.
int32_t TagOf(const QAction* A) { return A->data().toInt(); }

void SetHint(QAction* A, const QString& AHint) {
  A->setStatusTip(AHint);
  A->setToolTip(AHint);
}

// BuildMenus uses this to decide which entries get a QMenu, and RefreshContextMenu to decide which
// submenus are refilled. A tag added here also needs a case in FillSubmenu, which empties the
// submenu before it looks at the tag; 196 is handled separately.
bool IsSubmenuTag(int32_t ATag) {
  return ATag == 152 || ATag == 153 || ATag == 154 || ATag == 159 || ATag == 196;
}

// Accepts an image Qt recognises or data offered under the format name PNG. Null mime data counts
// as no bitmap.
bool ClipboardHasBitmap() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  return mime && (mime->hasImage() || mime->hasFormat(QStringLiteral("PNG")));
}
}  // namespace

// ---- Building ----

void TTextEditor::BuildMenus() {
  auto item = [this](QMenu* AMenu, const TMenuEntry& E) -> QAction* {
    // Building a String makes this compare characters; two raw pointers would compare addresses.
    if (E.Caption == String(u"-")) {
      QAction* s = AMenu->addSeparator();
      s->setData(0);
      return s;
    }
    QAction* a;
    if (IsSubmenuTag(E.Tag)) {
      // A submenu head gets its tag like any other item, so the refresh can find it, but no click
      // handler, since it only opens its submenu.
      a = AMenu->addMenu(Q(E.Caption))->menuAction();
    } else {
      a = AMenu->addAction(Q(E.Caption));
      connect(a, &QAction::triggered, this, [this, a] { MenuClick(a); });
    }
    a->setData(E.Tag);
    if (E.Hint) SetHint(a, Q(E.Hint));
    return a;
  };
  for (const TMenuEntry& e : TextMenuEntries) {
    QAction* a = item(FPopupMenu, e);
    if (e.Tag == 282) a->setCheckable(true);
    if (e.Tag == 196)
      for (const TMenuEntry& t : TransformEntries) item(a->menu(), t);
  }
  item(FListboxMenu, {u"Copy this line", u"Copies the line with the caret to clipboard.", 278});
  item(FListboxMenu, {u"Copy list", u"Copies the entire list to clipboard.", 123});
  // The refresh is tied to aboutToShow, so item states are computed from the current caret,
  // selection and clipboard each time a menu opens.
  connect(FPopupMenu, &QMenu::aboutToShow, this, [this] { RefreshContextMenu(FPopupMenu); });
  connect(FListboxMenu, &QMenu::aboutToShow, this, [this] { RefreshContextMenu(FListboxMenu); });

  QAction* properties = FRulerMenu->addAction(QStringLiteral("Properties"));
  // The ruler menu stays outside the command scheme: its click opens the dialog directly, and no
  // refresh is connected to it.
  properties->setData(1);
  SetHint(properties, QStringLiteral("Displays or modifies the ruler properties."));
  connect(properties, &QAction::triggered, this, [this] { ShowRulerProperties(); });
}

void TTextEditor::MenuClick(QAction* AItem) {
  if (!isEnabled() || !AItem) return;
  // The full tag is passed on, including any index in the high word. Choosing to go to bookmark 3
  // sends (3 << 16) + 156 = 196764.
  EditorCommand(TagOf(AItem), 0, 0, 0, 0);
}

// ---- Host items ----

void TTextEditor::AddMenuItem(QAction* AMenuItem) {
  // Entries are QPointers, so an action the host deletes turns null here instead of dangling. The
  // list does not own the actions.
  if (AMenuItem) FCustomMenuItems.emplace_back(AMenuItem);
}

void TTextEditor::AddMenuItems(QMenu* AMenu) {
  if (!AMenu) return;
  for (QAction* a : AMenu->actions()) AddMenuItem(a);
}

void TTextEditor::RemoveMenuItem(QAction* AMenuItem) {
  // Also drops entries whose action has been destroyed; a null argument does just that cleanup.
  std::erase_if(FCustomMenuItems, [AMenuItem](const QPointer<QAction>& P) { return P.isNull() || P == AMenuItem; });
}

void TTextEditor::AttachCustomMenuItems(QMenu* AMenu) {
  if (!AMenu) return;
  for (const QPointer<QAction>& a : FCustomMenuItems) {
    if (a.isNull()) continue;
    // Out of the menu it was last shown in; a window that holds it keeps it, or its shortcut would stop working.
    for (QObject* o : a->associatedObjects())
      if (auto* m = qobject_cast<QMenu*>(o); m && m != AMenu) m->removeAction(a);
    // Adding an action the menu already holds moves it to the end, so repeated calls create no
    // duplicates and leave the host's items last, in list order.
    AMenu->addAction(a);
  }
}

// ---- Refresh ----

void TTextEditor::FillSubmenu(QMenu* AMenu, int32_t ATag) {
  // Items from the previous opening must go first, or each refresh would append another set.
  // QMenu::clear deletes the actions it owns that no other widget shows, and their connections go
  // with them.
  AMenu->clear();
  auto child = [this, AMenu](const QString& ACaption, const QString& AHint, int32_t ATagValue) {
    QAction* a = AMenu->addAction(ACaption);
    a->setData(ATagValue);
    SetHint(a, AHint);
    connect(a, &QAction::triggered, this, [this, a] { MenuClick(a); });
    return a;
  };
  // The placeholder is disabled and has neither a tag nor a click handler.
  auto none = [AMenu] { AMenu->addAction(QStringLiteral("(No bookmarks set.)"))->setEnabled(false); };
  // Text after the tab appears in the menu's shortcut column; it is display only and registers no
  // key. Bookmark 3 with "Ctrl+" ends in Ctrl+3, while index 0 and those above 9 get no suffix.
  auto caption = [this](int32_t I, const char* AShortcut) {
    QString c = Q(BookmarkCaption(I));
    if (AShortcut && I >= 1 && I <= 9) c += QStringLiteral("\t%1%2").arg(AShortcut).arg(I);
    return c;
  };
  const int32_t count = BookmarkCount();
  switch (ATag) {
    case 152:
      // Every bookmark is offered here, used or not, whereas the next two cases list only used
      // ones. The index travels in the high word: bookmark 2 gives 131072 + 155 = 131227, and
      // masking with 0xFFFF gives back 155.
      for (int32_t i = 0; i < count; ++i)
        child(caption(i, "Ctrl+Shift+"), QStringLiteral("Sets this bookmark to the current caret position."),
              (i << 16) + 155);
      break;
    case 153:
      for (int32_t i = 0; i < count; ++i)
        if (BookmarkUsed(i))
          child(caption(i, "Ctrl+"), QStringLiteral("Moves the caret to this bookmark."), (i << 16) + 156);
      if (UsedBookmarkCount() == 0) none();
      break;
    case 154:
      for (int32_t i = 0; i < count; ++i)
        if (BookmarkUsed(i))
          child(caption(i, nullptr), QStringLiteral("Clears (removes) this bookmark."), (i << 16) + 157);
      if (UsedBookmarkCount() > 0) {
        AMenu->addSeparator()->setData(0);
        child(QStringLiteral("Clear all"), QStringLiteral("Clears all bookmarks."), 158);
      } else {
        none();
      }
      break;
    case 159: {
      // The caret may be on a line that does not exist, as in an empty text. The class then counts
      // as empty and "No class" is checked.
      const String current = FTextFile->LineExists(CaretPos().Y) ? GetClass(CaretPos().Y) : String();
      QAction* noClass = child(QStringLiteral("No class"), QStringLiteral("Assigns no class to the current line."), 161);
      noClass->setCheckable(true);
      noClass->setChecked(current.empty());
      AMenu->addSeparator()->setData(0);
      for (int32_t i = 0; i < ClassCount(); ++i) {
        const String& name = FClassArray[static_cast<size_t>(i)].Name;
        // The high word is the position in FClassArray, so it holds only while that array keeps
        // its order; refilling at each opening keeps the two in step.
        QAction* a = child(Q(name), QStringLiteral("Assigns this class to the current line."), (i << 16) + 160);
        a->setCheckable(true);
        a->setChecked(current == name);
      }
      break;
    }
    default: break;
  }
}

void TTextEditor::RefreshContextMenu(QMenu* AMenu) {
  if (!AMenu) return;
  for (QAction* a : AMenu->actions()) {
    // Host items are skipped because their data belongs to the host: a number there could coincide
    // with a command tag, and their enabled and visible state would be overwritten.
    if (std::find(FCustomMenuItems.begin(), FCustomMenuItems.end(), a) != FCustomMenuItems.end()) continue;
    const int32_t tag = TagOf(a);
    a->setEnabled(CommandEnabled(tag));
    a->setVisible(CommandVisible(tag));
    if (a->isCheckable()) a->setChecked(CommandChecked(tag));
    if (tag == 164) {
      String url;
      // With no URL at the caret the old hint stays, which does not show because CommandVisible
      // hides the item in that case.
      if (GetURLAtCaret(url)) SetHint(a, QStringLiteral("Opens %1.").arg(Q(url)));
    } else if (tag == 196 && a->menu()) {
      // The transform entries are fixed, so only their state is updated. This branch has to
      // precede the general submenu branch: IsSubmenuTag is true for 196 as well, and FillSubmenu
      // would clear the entries and add nothing.
      for (QAction* t : a->menu()->actions()) {
        t->setEnabled(CommandEnabled(TagOf(t)));
        t->setVisible(CommandVisible(TagOf(t)));
      }
    } else if (IsSubmenuTag(tag) && a->menu()) {
      FillSubmenu(a->menu(), tag);
    }
  }
  // Called last, so what the handler changes on the items is not overwritten by this refresh.
  if (OnBeforeContextPopup) OnBeforeContextPopup(this);
}

// ---- Predicates ----

bool TTextEditor::CommandEnabled(int32_t Command) {
  const TTextFile& f = *FTextFile;
  const bool on = isEnabled();
  const int32_t caretLine = CaretPos().Y;
  // Only the low word selects the command; an index or variant in the high word is ignored.
  switch (Command & 0xFFFF) {
    case 11:
    case 18: return f.HasSelection() && on;
    case 12: return !f.Empty() && on;
    case 19:
      // Copy has three possible sources: the selection, a non-empty caret line in list-box mode,
      // or the current word. LineExists is tested before LineIsEmpty so that the latter is asked
      // only about an existing line.
      return on && (f.HasSelection() || (FListBoxMode && f.LineExists(caretLine) && !f.LineIsEmpty(caretLine)) ||
                    !GetWord().empty());
    // Text on the clipboard is enough by itself; a bitmap counts only if bitmap pasting is allowed
    // and the editor is not single-line.
    case 20: return on && (TextClipboard().HasText() || (FAllowBitmapPaste && ClipboardHasBitmap() && !SingleLine()));
    case 21: return CanUndo();
    case 22: return CanRedo();
    case 42:
    case 78: return !f.StrictReadOnly;
    case 123: return !f.Empty();
    case 145: return LineIsWinControlOrHasPopup(caretLine);
    case 159: return !LineIsControl(caretLine);
    case 164: {
      String url;
      return GetURLAtCaret(url);
    }
    case 189: case 190: case 191: case 200: case 201: case 207: return f.HasSelection();
    // These transforms need a line-based selection, unlike the group above, which accepts any
    // selection.
    case 194: case 195: case 202: case 276: return f.HasSelection() && SelectionType() == stLineBased;
    case 205:
    case 206: return f.LineCount() > 1;
    case 215: return FScriptRunning;
    case 262: return on && TextClipboard().HasText();
    case 278: return f.LineExists(caretLine) && !f.LineIsEmpty(caretLine);
    case 279:
    case 280: {
      bool enabled = false;
      // The handler gets 279 or 280 to tell back from forward and answers through the last
      // argument. Without a handler the value stays false and the item is disabled.
      if (FBrowserContextMenu && OnNavRequestGetEnabled) OnNavRequestGetEnabled(this, Command & 0xFFFF, enabled);
      return FBrowserContextMenu && enabled;
    }
    // Unlisted commands count as enabled, which covers separators and the bookmark submenu heads.
    default: return true;
  }
}

// Decides whether an item appears at all, while CommandEnabled only greys it. Editing commands
// vanish in read-only mode, which includes list-box mode as SetListBoxMode sets it up.
bool TTextEditor::CommandVisible(int32_t Command) {
  const bool editable = EditMode() != emReadOnly;
  switch (Command & 0xFFFF) {
    case 11: case 17: case 18: case 20: case 21: case 22: return editable;
    // Hidden rather than greyed when unavailable; 164 below works the same way.
    case 145: return CommandEnabled(145);
    case 152: case 153: case 154: return !SingleLine();
    case 159: return ClassCount() > 0 && FTextFile->UseLineClasses;
    case 164: return CommandEnabled(164);
    case 179: case 279: case 280: return FBrowserContextMenu;
    case 196: return FTextFile->HasSelection() && editable;
    case 282: return !SingleLine() && !FBrowserContextMenu;
    default: return true;
  }
}

// ---- The ruler dialog ----

void TTextEditor::ShowRulerProperties() {
  TRulerPropertiesFrm dialog(window());
  dialog.PrFont = FRulerFont;
  dialog.PrFontColor = FRulerFontColor;
  dialog.PrColor = FRulerColor;
  dialog.PrWidth = FRulerWidth;
  // The ruler changes only through this callback; nothing is copied back after ShowModal returns.
  // It holds a reference to the local dialog, so it must not be called once this method has ended.
  dialog.OnApply = [this, &dialog](void*) {
    SetRulerFont(dialog.PrFont);
    SetRulerFontColor(dialog.PrFontColor);
    SetRulerColor(dialog.PrColor);
    SetRulerWidth(dialog.PrWidth);
  };
  ShowModal(dialog);
}
