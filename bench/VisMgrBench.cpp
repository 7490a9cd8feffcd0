// The visual-object manager over 10,000 drawables of a headless diagram (offscreen Qt): its rebuild beside filling
// the same list control with the same rows directly (and sorting them the same way), and creating and freeing the
// drawables while the manager is visible beside hidden. Prints its figures as NAME VALUE lines; best of five.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Drawable.h"
#include "Drawable3D.h"
#include "FormFader.h"
#include "ListViewEx.h"
#include "QBFormat.h"
#include "VisMgrForm.h"

namespace {

constexpr int32_t Count = 10000;

template <class F>
double BestMs(F ARun) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    ARun();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

// The rows the manager builds, in the same text form.
std::vector<TListItem> Rows() {
  std::vector<TListItem> rows;
  const auto add = [&rows](const TVisObj& AObject) {
    rows.push_back(TListItem{AObject.Name(),
                             {ObjectKindText(AObject) + u" > " + StripClassPrefix(AObject.ClassName()), AObject.Title(),
                              AObject.Description(), GUIDToString(AObject.GUID())}});
  };
  for (const TGUID& guid : TDrawable::RegisteredGUIDs()) {
    TDrawable* d = nullptr;
    if (TDrawable::TryGetDrawableByGUID(guid, d)) add(*d);
  }
  for (const TGUID& guid : TDrawable3D::RegisteredGUIDs()) {
    TDrawable3D* d = nullptr;
    if (TDrawable3D::TryGetDrawableByGUID(guid, d)) add(*d);
  }
  return rows;
}

double CreateAndFreeMs(THeadlessDiagramHost& AHost) {
  return BestMs([&AHost] {
    std::vector<std::unique_ptr<TDrawable>> made;
    made.reserve(Count);
    for (int32_t i = 0; i < Count; ++i) made.push_back(std::make_unique<TDrawable>(&AHost, &AHost.View()));
    made.clear();
  });
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitializeFormFader();
  int code = 0;
  {
    QWidget owner;
    TVisMgr mgr(&owner, nullptr);
    THeadlessDiagramHost host;
    std::vector<std::unique_ptr<TDrawable>> drawables;
    for (int32_t i = 0; i < Count; ++i) {
      drawables.push_back(std::make_unique<TDrawable>(&host, &host.View()));
      // Names in no order, so that the sort has work to do.
      drawables.back()->SetName(Format(u"Object %d", static_cast<int32_t>((i * 7919) % Count)));
      drawables.back()->SetTitle(u"title");
    }

    const double refreshMs = BestMs([&mgr] { mgr.RefreshList(); });
    const std::vector<TListItem> rows = Rows();
    TListViewEx& list = *mgr.lvItems;
    const auto fill = [&list, &rows] {
      list.BeginUpdate();
      list.ClearItems();
      for (const TListItem& row : rows) list.AddItem(row);
      list.EndUpdate();
    };
    const double fillMs = BestMs(fill);
    const double fillSortMs = BestMs([&] {
      fill();
      list.Sort(0, true);
    });
    std::printf("rows %d\n", list.ItemCount());
    std::printf("refresh_ms %.2f\n", refreshMs);
    std::printf("direct_fill_ms %.2f\n", fillMs);
    std::printf("direct_fill_sort_ms %.2f\n", fillSortMs);
    std::printf("refresh_ratio %.3f (against the fill and the same sort; target <= 1.5)\n", refreshMs / fillSortMs);
    std::printf("refresh_ratio_unsorted %.3f (against the fill alone)\n", refreshMs / fillMs);

    drawables.clear();
    mgr.hide();
    const double hiddenMs = CreateAndFreeMs(host);
    mgr.show();
    QApplication::processEvents();
    if (!mgr.isVisible()) {
      std::fprintf(stderr, "the manager did not show\n");
      code = 1;
    }
    const double visibleMs = CreateAndFreeMs(host);
    std::printf("create_free_hidden_ms %.2f\n", hiddenMs);
    std::printf("create_free_visible_ms %.2f\n", visibleMs);
    std::printf("visible_ratio %.3f (target <= 1.2)\n", visibleMs / hiddenMs);
  }
  FinalizeFormFader();
  return code;
}
