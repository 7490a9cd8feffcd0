// TVisMgr: the "Visualization Objects" window, which lists every 2D and 3D visual object of the process and shows,
// configures, annotates and removes them; its rows keep texts only and find their objects again by GUID.
#pragma once

#include <QWidget>

#include <functional>

#include "QBGuid.h"
#include "QBString.h"

class QAction;
class QMenu;
class QStatusBar;
class QTimer;
class TApplicationEvents;
class TListViewEx;
class TVisObj;
struct TListItem;

// "2D object", "3D object", or "object" for any other visual object.
String ObjectKindText(const TVisObj& AObject);
// The class name without a leading capital T; any other name (the empty one too) unchanged.
String StripClassPrefix(const String& AClassName);
// The object a row names: its fourth sub-item parsed as a GUID and looked up among the 2D objects, then the 3D
// ones; nullptr for a short row, an empty, unreadable or all-zero GUID text, or an object that has gone.
TVisObj* RowObject(const TListItem& AItem);

class TVisMgr : public QWidget {
 public:
  // A top-level window of AOwner (hidden until shown). AShowVisual brings the diagram or scene that holds an object
  // into view. The window takes the process-wide change hook until it is destroyed.
  TVisMgr(QWidget* AOwner, std::function<bool(const TGUID&)> AShowVisual);
  ~TVisMgr() override;

  TListViewEx* lvItems = nullptr;
  QStatusBar* sbStatus = nullptr;
  QTimer* RefreshTimer = nullptr;
  QMenu* pmItems = nullptr;
  QAction* mnuShow = nullptr;
  QAction* mnuSettings = nullptr;
  QAction* mnuMetadata = nullptr;
  QAction* mnuRemove = nullptr;
  TApplicationEvents* ApplicationEvents = nullptr;

  // Every row again from both registries, then sorted by the list's sort column (the name at first) and direction.
  void RefreshList();
  // The timer's full interval starts anew: one rebuild 500 ms after the latest call.
  void ScheduleRefresh();
  // The change hook's target; runs inside the objects' constructors and destructors, so it only reschedules, and
  // only while the window is visible.
  void ObjectsChanged();
  // The object of the one selected row; nullptr otherwise or when it has gone.
  TVisObj* GetSelectedObject() const;

  // The commands of the menu, the keys and the double-click.
  void ShowCommand();
  void SettingsCommand();
  void MetadataCommand();
  // No confirmation; the controls decide what may go, and the rows go with the rebuild their removals schedule.
  void RemoveCommand();
  // The items' enabled states, as the menu sets them when it opens.
  void pmItemsPopup();
  // "%d object(s), %d selected".
  void UpdateStatus();
  // The number of rebuilds so far.
  int32_t RefreshCount() const { return FRefreshCount; }

 protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  std::function<bool(const TGUID&)> FShowVisual;
  // The end of every rebuild: the update ends, sorting is on, the rows are sorted and counted.
  void EndRefresh();
  int32_t FRefreshCount = 0;
  bool FPlaced = false;
};

// The one manager of the process, once the main window's command has made it; null before and after.
extern TVisMgr* VisMgr;
