// The window managers' notices: a watcher reports its window added and destroyed, a caption change is reported
// by the window itself, and a watcher needs a window.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "QBException.h"
#include "WindowWatcher.h"

namespace {

class TRecorder : public IWindowListener {
 public:
  std::vector<std::string> Heard;
  void FormAdded(QWidget* AForm) override { Heard.push_back("added " + AForm->windowTitle().toStdString()); }
  void FormDestroyed(QWidget*) override { Heard.push_back("destroyed"); }
  void CaptionChanged(QWidget* AForm) override { Heard.push_back("caption " + AForm->windowTitle().toStdString()); }
};

TEST(WindowWatcher, ReportsItsWindowToEveryManager) {
  TRecorder first, second;
  // Both recorders must be registered before the watcher exists, because it reports its window as
  // added while it is being constructed.
  TWndMgr::Register(&first);
  TWndMgr::Register(&second);
  {
    QWidget form;
    form.setWindowTitle(QStringLiteral("F"));
    // The window owns the watcher and deletes it as its child, which brings the "destroyed" notice
    // at the end of this block. Setting the title to G reports nothing by itself.
    new TWindowWatcher(&form);
    form.setWindowTitle(QStringLiteral("G"));
    TWndMgr::CaptionChanged(&form);
    TWndMgr::Unregister(&second);
  }
  // Only after the block, so that the first recorder still hears the window go; the second left
  // earlier and misses it.
  TWndMgr::Unregister(&first);
  EXPECT_EQ(first.Heard, (std::vector<std::string>{"added F", "caption G", "destroyed"}));
  EXPECT_EQ(second.Heard, (std::vector<std::string>{"added F", "caption G"}));
}

TEST(WindowWatcher, NeedsAWindow) {
  QWidget form;
  auto* child = new QWidget(&form);
  // Null and a child widget are both refused.
  for (QWidget* owner : {static_cast<QWidget*>(nullptr), child}) {
    try {
      TWindowWatcher watcher(owner);
      FAIL() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Owner must be a form.");
    }
  }
}

}  // namespace
