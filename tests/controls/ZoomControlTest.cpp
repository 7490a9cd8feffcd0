// The zoom slider in a status-bar sized form: level changes and OnChange, the two scales, steps and clamping,
// the label, the mouse states, the keyboard parts and the custom-level box.
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "ControlsFixture.h"
#include "ZoomControl.h"

namespace {
// A move reports no button as changed but AButton as held, even where no press went before. The
// hover checks therefore rely on the control going by its own pressed state and not by the buttons
// in the event.
void SendMouse(QWidget& AWidget, QEvent::Type AType, QPoint APos, Qt::MouseButton AButton = Qt::LeftButton) {
  const Qt::MouseButtons held = AType == QEvent::MouseButtonRelease ? Qt::NoButton
                                : AType == QEvent::MouseMove        ? Qt::MouseButtons(AButton)
                                                                    : Qt::MouseButtons(AButton);
  QMouseEvent e(AType, QPointF(APos), QPointF(AWidget.mapToGlobal(APos)),
                AType == QEvent::MouseMove ? Qt::NoButton : AButton, held, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &e);
}

// Whole-number halves are exact enough to hit a part: 44 to 60 gives 52.
QPoint Centre(const TZoomControl::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// The slider as the system's windows place it: 289 × 40, buttons of 16, range 10 to 500.
class ZoomControl : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = ShownForm(400, 100);
    // Owned by the form, so Z is valid as long as Form is.
    Z = new TZoomControl(Form.get());
    Z->setGeometry(0, 0, 289, 40);
    Z->SetButtonSize(16);
    Z->SetZoomMin(10);
    Z->SetZoomMax(500);
    Z->show();
    // Attached after the range is set, so Changes counts only what a test does itself.
    Z->OnChange = [this](TZoomControl&) { ++Changes; };
    ProcessEvents();
  }
  void Click(QPoint APos, Qt::MouseButton AButton = Qt::LeftButton) {
    SendMouse(*Z, QEvent::MouseButtonPress, APos, AButton);
    SendMouse(*Z, QEvent::MouseButtonRelease, APos, AButton);
  }
  void Key(int AKey) { SendKey(Z, QEvent::KeyPress, AKey); }
  // The thumb is 16 wide, so its centre is 8 from its left: 158 gives 166.
  int ThumbCentre() const { return Z->ThumbRect().Left + 8; }

  std::unique_ptr<QWidget> Form;
  TZoomControl* Z = nullptr;
  int Changes = 0;
};
}  // namespace

TEST_F(ZoomControl, OnlyAChangedLevelFiresOnChange) {
  // The control starts at 100, so this sets the level it already has.
  Z->SetZoomLevel(100);
  EXPECT_EQ(Changes, 0);
  Z->SetZoomLevel(150);
  EXPECT_EQ(Changes, 1);
  const int before = ThumbCentre();
  Z->UpdateZoomLevelSilently(250);
  EXPECT_EQ(Z->ZoomLevel(), 250);
  EXPECT_EQ(Changes, 1);
  EXPECT_GT(ThumbCentre(), before);  // the slider follows
  EXPECT_EQ(Z->Text(), u"250%");
}

TEST_F(ZoomControl, LayoutOfTheStatusBarSlider) {
  // From the left: margin 2, label of 40 up to 42, gap 2, minus button 44 to 60, gap 2, track from
  // 62. The plus button joins the track at 271 without a gap and ends 2 short of the 289.
  EXPECT_EQ(Z->TrackRect().Left, 62);
  EXPECT_EQ(Z->TrackRect().Right, 271);
  EXPECT_EQ(Z->TrackRect().Top, 18);
  EXPECT_EQ(Z->TrackRect().Bottom, 22);
  // The level is 100, the middle: half of the track's 209 is 104.5, rounded to the even 104, so
  // the centre is at 62 + 104 = 166 and the left edge 8 before it.
  EXPECT_EQ(Z->ThumbRect().Left, 158);
  EXPECT_EQ(Z->ThumbRect().Right, 174);
  EXPECT_EQ(Z->ThumbRect().Top, 2);
  EXPECT_EQ(Z->ThumbRect().Bottom, 38);
  EXPECT_EQ(Z->MinusRect().Left, 44);
  EXPECT_EQ(Z->MinusRect().Right, 60);
  EXPECT_EQ(Z->PlusRect().Left, 271);
  EXPECT_EQ(Z->PlusRect().Right, 287);
  EXPECT_EQ(Z->MinusRect().Top, 12);
  EXPECT_EQ(Z->LabelRect().Left, 2);
  EXPECT_EQ(Z->LabelRect().Right, 42);
  // Without the label the track and the minus button move left.
  Z->SetShowLabel(false);
  // The label's 40 and its gap of 2 are gone, so both move by 42.
  EXPECT_EQ(Z->TrackRect().Left, 20);
  EXPECT_EQ(Z->MinusRect().Left, 2);
}

TEST_F(ZoomControl, TwoHalvesPutOneHundredInTheMiddle) {
  Z->SetZoomMin(0);
  const int left = Z->TrackRect().Left, width = Z->TrackRect().Width();
  const struct {
    double Level, Fraction;
  } cases[] = {{100, 0.5}, {50, 0.25}, {300, 0.75}, {0, 0}, {500, 1}};
  for (const auto& c : cases) {
    Z->SetZoomLevel(c.Level);
    // nearbyint does the rounding, with ties to even in the default mode; lround only turns the
    // result into a whole number.
    EXPECT_EQ(ThumbCentre(), left + std::lround(std::nearbyint(width * c.Fraction))) << c.Level;
  }
  // ZoomMin plays no part in the lower half.
  Z->SetZoomMin(10);
  Z->SetZoomLevel(50);
  // A quarter of 209 is 52.25, so 52. Counted from a minimum of 10, the level 50 would land at 46.
  EXPECT_EQ(ThumbCentre(), left + 52);
}

TEST_F(ZoomControl, LinearDragToTheMiddleGivesFifty) {
  Z->SetZoomMin(0);
  Z->SetZoomMax(100);
  Z->SetLinearScale(true);
  Z->SetZoomLevel(20);
  // Setting the level to 20 was counted too, so the count starts afresh for the drag.
  Changes = 0;
  const TZoomControl::TRect t = Z->TrackRect();
  // Taken at its centre, the thumb has no offset to the mouse, so the level can be worked out from
  // the mouse position alone.
  SendMouse(*Z, QEvent::MouseButtonPress, Centre(Z->ThumbRect()));
  EXPECT_EQ(Z->State(), TZoomControl::sThumbDown);
  SendMouse(*Z, QEvent::MouseMove, {t.Left + t.Width() / 4, 20});
  SendMouse(*Z, QEvent::MouseMove, {t.Left + t.Width() / 2, 20});
  // One pixel of the track is worth 100 / 209, about 0.48, and that is the tolerance: 104 pixels
  // give about 49.8.
  EXPECT_NEAR(Z->ZoomLevel(), 50, 100.0 / t.Width());
  // One change for each move; the press alone made none.
  EXPECT_EQ(Changes, 2);
  // Beyond the track's ends the level stays in the range.
  SendMouse(*Z, QEvent::MouseMove, {t.Right + 30, 20});
  EXPECT_EQ(Z->ZoomLevel(), 100);
  SendMouse(*Z, QEvent::MouseMove, {0, 20});
  EXPECT_EQ(Z->ZoomLevel(), 0);
  SendMouse(*Z, QEvent::MouseButtonRelease, {0, 20});
  EXPECT_EQ(Z->State(), TZoomControl::sNull);
}

TEST_F(ZoomControl, StepsStopAtTheRange) {
  Z->SetZoomLevel(10);
  Changes = 0;
  Click(Centre(Z->MinusRect()));
  EXPECT_EQ(Z->ZoomLevel(), 10);
  EXPECT_EQ(Changes, 0);
  // The click gave the keyboard to the minus button; page keys work on the track.
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Z->ZoomLevel(), 10);
  // Leads from the minus button to the track, where the page keys step by 10: 495 would become 505
  // and is held at 500.
  Key(Qt::Key_Tab);
  Z->SetZoomLevel(495);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Z->ZoomLevel(), 500);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Z->ZoomLevel(), 500);
  // Clicks on the track step by Step toward the click.
  Z->SetZoomLevel(100);
  // Left of the thumb, so one step down to 90 and not a jump to the place clicked.
  Click({Z->TrackRect().Left + 2, 20});
  EXPECT_EQ(Z->ZoomLevel(), 90);
  Click({Z->TrackRect().Right - 2, 20});
  EXPECT_EQ(Z->ZoomLevel(), 100);
}

TEST_F(ZoomControl, TrackKeys) {
  Z->SetInitialZoom(120);
  const struct {
    int Key;
    double Expected;
  } cases[] = {{Qt::Key_Home, 10},   {Qt::Key_End, 500},      {Qt::Key_Left, 199}, {Qt::Key_Down, 199},
               {Qt::Key_Up, 201},    {Qt::Key_Right, 201},    {Qt::Key_Delete, 120}, {Qt::Key_Space, 120},
               {Qt::Key_PageDown, 190}};
  for (const auto& c : cases) {
    // Set back for each key, so each row is measured from 200: arrows move by 1, page keys by 10,
    // and Delete and Space go to the initial zoom.
    Z->SetZoomLevel(200);
    Key(c.Key);
    EXPECT_EQ(Z->ZoomLevel(), c.Expected) << c.Key;
  }
}

TEST_F(ZoomControl, ALevelSetByCodeStaysOutsideTheRange) {
  Z->SetZoomLevel(700);
  EXPECT_EQ(Z->ZoomLevel(), 700);
  // A new maximum doesn't pull in a level that is already beyond it.
  Z->SetZoomMax(600);
  EXPECT_EQ(Z->ZoomLevel(), 700);
  Z->SetZoomLevel(3);
  EXPECT_EQ(Z->ZoomLevel(), 3);
  // The user's first step clamps.
  Key(Qt::Key_Left);
  // 3 - 1 = 2 lies below the minimum, so a step down ends higher than it began.
  EXPECT_EQ(Z->ZoomLevel(), 10);
}

TEST_F(ZoomControl, LabelRoundsTiesToEven) {
  const struct {
    double Level;
    const char16_t* Text;
  } cases[] = {{100.4, u"100%"}, {99.5, u"100%"}, {101.5, u"102%"}, {100.5, u"100%"}, {7, u"7%"}};
  for (const auto& c : cases) {
    Z->SetZoomLevel(c.Level);
    // Ties go to the even number: 101.5 gives 102 but 100.5 gives 100, where rounding half up
    // would give 101.
    EXPECT_EQ(Z->Text(), String(c.Text)) << c.Level;
  }
  // The handler gets the finished default text and may replace it or add to it.
  Z->OnGetZoomLabel = [](TZoomControl&, double ALevel, String& AText) {
    AText = ALevel > 200 ? u"big" : AText + u"!";
  };
  Z->SetZoomLevel(300);
  EXPECT_EQ(Z->Text(), u"big");
  Z->SetZoomLevel(150);
  EXPECT_EQ(Z->Text(), u"150%!");
}

TEST_F(ZoomControl, PressReleasedOutsideChangesNothing) {
  Z->SetZoomLevel(200);
  Changes = 0;
  SendMouse(*Z, QEvent::MouseButtonPress, Centre(Z->MinusRect()));
  EXPECT_EQ(Z->State(), TZoomControl::sMinusDown);
  EXPECT_EQ(Z->FocusControl(), TZoomControl::fcMinus);
  // This point is outside the minus button, so the release that follows must not count as a click.
  SendMouse(*Z, QEvent::MouseMove, {150, 5});  // no hover change while pressed
  EXPECT_EQ(Z->State(), TZoomControl::sMinusDown);
  SendMouse(*Z, QEvent::MouseButtonRelease, {150, 5});
  EXPECT_EQ(Z->ZoomLevel(), 200);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Z->State(), TZoomControl::sNull);
  // Released on it, both buttons step by Step.
  Click(Centre(Z->PlusRect()));
  EXPECT_EQ(Z->ZoomLevel(), 210);
  Click(Centre(Z->MinusRect()));
  EXPECT_EQ(Z->ZoomLevel(), 200);
}

TEST_F(ZoomControl, LabelClickRestoresAndHoverShowsTheHint) {
  Z->SetZoomLevel(250);
  SendMouse(*Z, QEvent::MouseMove, Centre(Z->LabelRect()));
  EXPECT_EQ(Z->State(), TZoomControl::sLabelHover);
  EXPECT_EQ(Z->toolTip(), "Click to set zoom level to 100 %.\r\nRight-click to set a custom zoom level.");
  // Moving to another part must also take the label's hint away.
  SendMouse(*Z, QEvent::MouseMove, Centre(Z->PlusRect()));
  EXPECT_EQ(Z->State(), TZoomControl::sPlusHover);
  EXPECT_TRUE(Z->toolTip().isEmpty());
  Click(Centre(Z->LabelRect()));
  EXPECT_EQ(Z->ZoomLevel(), 100);
  EXPECT_EQ(Z->FocusControl(), TZoomControl::fcLabel);
}

TEST_F(ZoomControl, TabCyclesThePartsInsideTheControl) {
  using Z_ = TZoomControl;
  // The round starts at the track, which has the keyboard until a click or Tab moves it.
  const Z_::TFocusControl forward[] = {Z_::fcPlus, Z_::fcLabel, Z_::fcMinus, Z_::fcTrackBar};
  for (Z_::TFocusControl f : forward) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(Z->FocusControl(), f);
  }
  Key(Qt::Key_Backtab);
  EXPECT_EQ(Z->FocusControl(), Z_::fcMinus);
  // Space works on the part; other keys do nothing outside the track.
  Z->SetZoomLevel(200);
  Key(Qt::Key_Space);
  EXPECT_EQ(Z->ZoomLevel(), 190);
  Key(Qt::Key_Home);
  EXPECT_EQ(Z->ZoomLevel(), 190);
  // From the minus button over the track to the plus button.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Z->FocusControl(), Z_::fcPlus);
  Key(Qt::Key_Space);
  EXPECT_EQ(Z->ZoomLevel(), 200);
}

namespace {
// Runs once the modal box is up: records whether OK is enabled for each text, then enters AAnswer (empty:
// cancel).
struct TBoxProbe {
  QStringList Texts;
  QString Answer;
  QString Prefill;
  // One entry for each of Texts, in their order.
  std::vector<bool> Enabled;
  bool AnswerAccepted = false;
  void Arm() {
    // The timer fires inside the box's own modal loop, so Arm has to come before the call that
    // opens it, and the probe must live until that call returns.
    QTimer::singleShot(0, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) {
        ADD_FAILURE() << "no modal box";
        return;
      }
      auto* edit = d->findChild<QLineEdit*>("edit");
      auto* ok = d->findChild<QPushButton*>("ok");
      Prefill = edit->text();
      for (const QString& t : Texts) {
        edit->setText(t);
        Enabled.push_back(ok->isEnabled());
      }
      if (!Answer.isEmpty()) {
        edit->setText(Answer);
        // Read before the click, which closes the box.
        AnswerAccepted = ok->isEnabled();
        ok->click();
      }
      // Reached with the box still open when there is no answer or OK was disabled, since a click
      // on a disabled button does nothing. Without it the modal loop wouldn't end.
      if (d->isVisible()) d->reject();
    });
  }
};
}  // namespace

TEST_F(ZoomControl, RightClickOnTheLabelAsksForTenToFiveHundred) {
  // The box keeps its own lower limit of 10 even though the slider now goes down to 0, so "9" is
  // refused.
  Z->SetZoomMin(0);
  Z->SetZoomLevel(149.6);
  TBoxProbe probe{{"9", "10", "500", "501"}, "250"};
  probe.Arm();
  Click(Centre(Z->LabelRect()), Qt::RightButton);
  EXPECT_EQ(probe.Prefill, "150");
  EXPECT_EQ(probe.Enabled, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(Z->ZoomLevel(), 250);
  // Cancelled, the level stays.
  TBoxProbe cancel{{}, ""};
  cancel.Arm();
  Click(Centre(Z->LabelRect()), Qt::RightButton);
  EXPECT_EQ(Z->ZoomLevel(), 250);
}

TEST_F(ZoomControl, WithMappingsTheBoxAsksForAFactor) {
  Z->SetZoomMin(0);
  Z->SetZoomMax(100);
  // The two mappings have to be inverse to each other: the level becomes the prefilled factor, and
  // the factor entered becomes the level again.
  Z->LevelToFactorFcn = [](double l) { return l / 10; };
  Z->FactorToLevelFcn = [](double f) { return f * 10; };
  Z->SetZoomLevel(42.345);
  // The box reads the user's locale.
  TBoxProbe probe{{"10", "11"}, QLocale().toString(2.5)};
  probe.Arm();
  EXPECT_TRUE(Z->CustomLevelInput());
  // 42.345 / 10 = 4.2345 is shown with three decimals.
  EXPECT_EQ(probe.Prefill, QLocale().toString(4.235));
  // The limit holds for the level behind the factor: 10 stands for the maximum of 100, while 11
  // would be 110.
  EXPECT_EQ(probe.Enabled, (std::vector<bool>{true, false}));
  EXPECT_EQ(Z->ZoomLevel(), 25);
}
