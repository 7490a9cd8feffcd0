// The window type table of "FrontEnd.windows" and the window managers: a window class of a later unit joins it here.
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "FrontEndProps.h"
#include "Gallery.h"
#include "IdentForm.h"
#include "ProgramEditorForm.h"
#include "TaskForm.h"
#include "TextBufWin.h"
#include "UxThemeForm.h"
#include "VisForm.h"
#include "WinMgrForm.h"
#include "VisMgrForm.h"

namespace {

// Names the kind of a window by running dynamic_cast tests in order until one accepts it. The
// fixed table is searched first, then the entries added at run time; null, or a window that no
// test accepts, is called "form". Because the first hit wins, a registered class derived from one
// in the fixed table still gets the base's name.
template <class T>
bool Is(const QWidget* AForm) {
  return dynamic_cast<const T*>(AForm) != nullptr;
}

// In the order they are tested: derived object windows before their base.
const std::pair<bool (*)(const QWidget*), const char16_t*> WindowTypes[] = {
    {Is<TQuorbexMainForm>, u"main window"},
    {Is<TProgramEditor>, u"program editor"},
    {Is<TIdentFrm>, u"identifier list"},
    {Is<TTaskFrm>, u"task list"},
    {Is<TUxThemeFrm>, u"theme colour selector"},
    {Is<TPixmapForm>, u"pixmap viewer"},
    {Is<TSoundPlayerForm>, u"sound player"},
    {Is<TTableForm>, u"table viewer"},
    {Is<TTextQBOForm>, u"text-based object viewer"},
    {Is<TQBOForm>, u"object viewer"},
    {Is<TTextBufFrm>, u"text buffer viewer"},
    {Is<TVisFrm>, u"diagram viewer"},
    {Is<TWndMgr>, u"window manager"},
    {Is<TVisMgr>, u"visualization object manager"},
};

// A function-local static is built on first use, so registering works even from another unit's
// static initializer.
std::vector<std::pair<bool (*)(const QWidget*), const char16_t*>>& LaterWindowTypes() {
  static std::vector<std::pair<bool (*)(const QWidget*), const char16_t*>> types;
  return types;
}

}  // namespace

// The address of the test is the key: registering the same test again keeps the first name.
void RegisterWindowType(bool (*AIs)(const QWidget*), const char16_t* AName) {
  for (const auto& t : LaterWindowTypes())
    if (t.first == AIs) return;
  LaterWindowTypes().emplace_back(AIs, AName);
}

String WindowTypeName(const QWidget* AForm) {
  if (AForm) {
    for (const auto& [is, name] : WindowTypes)
      if (is(AForm)) return name;
    for (const auto& [is, name] : LaterWindowTypes())
      if (is(AForm)) return name;
  }
  return u"form";
}
