// The client definitions: main-thread guard, timer restart, pixel scaling, focus cycling, file-name cleaning, key
// state and the modal wrapper.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <thread>

#include "ClientDefs.h"
#include "ControlsFixture.h"
#include "QBModalLevel.h"
#include "QBTestSupport.h"
#include "TaskDialog.h"
#include "UxPanel.h"

TEST(ClientDefs, DpiScaleRoundsHalvesAwayFromZero) {
  struct TCase {
    int32_t Value, Dpi, Expected;
  };
  const TCase cases[] = {
      {100, 144, 150}, {1, 120, 1},  // 1.25 rounds down
      {2, 144, 3},                   // 3 exactly
      {22, 96, 22},    {6, 120, 8},  // 7.5 rounds up
      {-6, 120, -8},                 // and away from zero below it
      {0, 144, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(DpiScale(c.Value, c.Dpi), c.Expected) << c.Value << " at " << c.Dpi;
  EXPECT_EQ(DpiScale(22), MulDiv(22, ScreenPixelsPerInch(), 96));
}

TEST(ClientDefs, MulDivUsesA64BitProductAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(MulDiv(1 << 30, 8, 16), 1 << 29);  // the product needs more than 32 bits
  EXPECT_EQ(MulDiv(3, 1, -2), -2);
  EXPECT_EQ(MulDiv(-3, -1, 2), 2);
  EXPECT_EQ(MulDiv(5, 7, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, 4, 2), -1);
}

TEST(ClientDefs, RequireMainThreadRaisesOnlyOffTheGuiThread) {
  EXPECT_NO_THROW(RequireMainThread());
  std::string message;
  bool clientException = true;
  std::thread worker([&] {
    message = MessageText([] { RequireMainThread(); });
    try {
      RequireMainThread();
    } catch (const EClientException&) {
    } catch (const Exception&) {
      clientException = false;
    }
  });
  worker.join();
  EXPECT_EQ(message, "This facility can only be used from the main thread.");
  EXPECT_FALSE(clientException);  // the base class, not the client exception
}

TEST(ClientDefs, RestartTimerStartsTheIntervalAnew) {
  RestartTimer(nullptr);
  QTimer timer;
  timer.setInterval(10000);
  RestartTimer(&timer);
  EXPECT_TRUE(timer.isActive());  // a stopped timer runs afterwards
  QTimer fast;
  fast.setInterval(300);
  int fired = 0;
  QObject::connect(&fast, &QTimer::timeout, [&] { ++fired; });
  fast.start();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 150) QApplication::processEvents();
  RestartTimer(&fast);  // half-way: the next timeout is a whole interval from now
  while (clock.elapsed() < 375) QApplication::processEvents();
  EXPECT_EQ(fired, 0);
}

TEST(ClientDefs, StripCharsDropsTheInvalidFileNameCharacters) {
  EXPECT_EQ(StripChars(u"a:b*c?d"), u"abcd");
  EXPECT_EQ(StripChars(u"x\ty\nz"), u"xyz");
  EXPECT_EQ(StripChars(u"caf\u00E9 au lait"), u"caf\u00E9 au lait");
  EXPECT_EQ(StripChars(u"<\"/\\|>"), u"");
  EXPECT_EQ(StripChars(String(u"\x01\x1F", 2) + u"\x7F\u2028"), u"\x7F\u2028");  // only C0 controls
  EXPECT_EQ(StripChars(String(1, u'\0')), u"");
}

namespace {
// A form with edit areas (panels hold an edit of their own), shown and active.
struct TAreas {
  std::unique_ptr<QWidget> Form = ShownForm(400, 100);
  std::vector<QWidget*> Areas;
  QLineEdit* AddEdit() {
    auto* e = new QLineEdit(Form.get());
    e->setGeometry(static_cast<int>(Areas.size()) * 100, 0, 90, 20);
    e->show();
    Areas.push_back(e);
    return e;
  }
};
}  // namespace

TEST(ClientDefs, FocusNextPanelCyclesThroughTheAreas) {
  TAreas t;
  QLineEdit* a = t.AddEdit();
  QLineEdit* b = t.AddEdit();
  QLineEdit* c = t.AddEdit();
  ProcessEvents();
  c->setFocus();
  ProcessEvents();
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(a->hasFocus());
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(b->hasFocus());
  b->setEnabled(false);
  a->setFocus();
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(c->hasFocus());  // B cannot take the focus
  b->setEnabled(true);
  b->hide();
  a->setFocus();
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(c->hasFocus());
}

TEST(ClientDefs, FocusNextPanelWithOneAreaOrNone) {
  TAreas t;
  QLineEdit* other = new QLineEdit(t.Form.get());
  other->show();
  QLineEdit* only = t.AddEdit();
  ProcessEvents();
  other->setFocus();
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(only->hasFocus());  // no area held it: area 0
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(only->hasFocus());
  other->setFocus();
  FocusNextPanel(t.Form.get(), {});
  FocusNextPanel(nullptr, t.Areas);
  EXPECT_TRUE(other->hasFocus());
}

TEST(ClientDefs, FocusNextPanelIntoAThemedPanelGoesToItsFirstTabStop) {
  TAreas t;
  QLineEdit* a = t.AddEdit();
  auto* panel = new TUxPanel(t.Form.get());
  panel->setGeometry(100, 0, 200, 100);
  auto* inner = new QLineEdit(panel);
  inner->move(10, 30);
  panel->show();
  t.Areas.push_back(panel);
  ProcessEvents();
  a->setFocus();
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(inner->hasFocus());
  EXPECT_TRUE(panel->ActivePanel());
}

// A window docked into a panel after the fact joins the tab order at its end, behind controls of other areas; a
// panel without a tab stop is passed over.
TEST(ClientDefs, FocusNextPanelFindsADockedControlAndPassesOverAnEmptyPanel) {
  TAreas t;
  QLineEdit* a = t.AddEdit();
  auto panel = [&t](int AX) {
    auto* p = new TUxPanel(t.Form.get());
    p->setGeometry(AX, 0, 90, 100);
    p->show();
    t.Areas.push_back(p);
    return p;
  };
  panel(100);
  TUxPanel* dock = panel(200);
  QLineEdit* last = t.AddEdit();
  auto* docked = new QLineEdit;
  docked->setParent(dock);
  docked->move(10, 30);
  docked->show();
  ProcessEvents();
  a->setFocus();
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(docked->hasFocus());
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(last->hasFocus());
  FocusNextPanel(t.Form.get(), t.Areas);
  EXPECT_TRUE(a->hasFocus());
}

TEST(ClientDefs, IsKeyDownWithoutAKeyPressed) {
  for (int32_t vk : {VK_SHIFT, VK_CONTROL, VK_MENU, int32_t('A'), 0x0D, 0xFF}) EXPECT_FALSE(IsKeyDown(vk)) << vk;
}

namespace {
// A dialog whose Execute raises, or reports the modal level it ran at.
class TProbeDialog : public TTaskDialog {
 public:
  bool Raise = false;
  int32_t LevelSeen = -1;
  bool Execute(QWidget*) override {
    LevelSeen = ModalLevel();
    if (Raise) throw Exception(u"refused");
    ModalResult = mrOk;
    return true;
  }
};
}  // namespace

TEST(ClientDefs, ExecuteModalRaisesTheModalLevelAroundTheDialog) {
  const int32_t before = ModalLevel();
  TProbeDialog d;
  EXPECT_TRUE(ExecuteModal(d));
  EXPECT_EQ(d.LevelSeen, before + 1);
  EXPECT_EQ(d.ModalResult, mrOk);
  EXPECT_EQ(ModalLevel(), before);
  d.Raise = true;
  EXPECT_EQ(MessageText([&] { ExecuteModal(d); }), "refused");
  EXPECT_EQ(ModalLevel(), before);
}
