// The themed panel's layout and painting, active-panel tracking, the bar's grip, the button's keys, look and
// actions, the splitter's colour and the screen dispatcher.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "ControlsFixture.h"
#include "QtText.h"
#include "ScreenDispatch.h"
#include "UxPanel.h"
#include "Zux.h"

namespace {
// All three channels are equal, so the byte order of TColor doesn't matter for this one.
const TColor White = 0xFFFFFF;

// Read from the theme at each call, so the expected colour stays right after a theme change.
TColor Inactive() { return TUx::CurrentTheme().InactiveCaptionColor; }
TColor Active() { return TUx::CurrentTheme().ActiveCaptionColor; }

// A panel filling a form of the given size.
struct TPanelForm {
  std::unique_ptr<QWidget> Form;
  TUxPanel* Panel;
  explicit TPanelForm(int AWidth = 200, int AHeight = 150, StringView ACaption = u"") {
    Form = ShownForm(AWidth, AHeight);
    // The form owns the panel; the plain pointer is good as long as the form lives.
    Panel = new TUxPanel(Form.get());
    Panel->SetColor(White);
    Panel->SetCaption(ACaption);
    Panel->setGeometry(0, 0, AWidth, AHeight);
    Panel->show();
    ProcessEvents();
  }
  // The height of the caption band, which starts at row 0; its bottom is exclusive, so row H() is
  // the first below it.
  int H() const { return Panel->CaptionRect().Bottom; }
};

// The caption's width W and the indent, read from a panel wide enough for it.
std::pair<int, int> CaptionWidthAndIndent(StringView ACaption) {
  TPanelForm f(1000, 100, ACaption);
  const TRect r = f.Panel->TextRect();
  return {r.Right - r.Left, r.Left};
}
}  // namespace

TEST(UxPanels, CaptionCellByAlignmentAndWidth) {
  const String caption = u"Variables";
  const auto [w, indent] = CaptionWidthAndIndent(caption);
  ASSERT_GT(w, 0);
  ASSERT_GT(indent, 0);
  struct TCase {
    TAlignment Alignment;
    int Width;
    int Left, Right;
  };
  // The widths lie one pixel on either side of the point where the indent is given up. With w = 60
  // and an indent of 5, a left-aligned caption takes 5 to 65 in a panel of 66 but 0 to 60 in one
  // of 65; a right-aligned one takes 1 to 61 in 66 and 5 to 65 in 65.
  const TCase cases[] = {
      {taLeftJustify, indent + w + 1, indent, indent + w},  // fits beside the indent
      {taLeftJustify, indent + w, 0, w},                    // as wide as the panel less the indent: starts at 0
      {taLeftJustify, w - 10, 0, w - 10},                   // wider than the panel: the whole band
      {taRightJustify, indent + w + 1, 1, w + 1},
      {taRightJustify, indent + w, indent, indent + w},
      {taRightJustify, w - 10, 0, w - 10},
      {taCenter, w + 20, 10, w + 10},
      {taCenter, w - 10, 0, w - 10},  // a centred caption wider than the panel spans the whole width
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alignment " << c.Alignment << " width " << c.Width);
    TPanelForm f(c.Width, 60, caption);
    f.Panel->SetAlignment(c.Alignment);
    const TRect r = f.Panel->TextRect();
    EXPECT_EQ(r.Left, c.Left);
    EXPECT_EQ(r.Right, c.Right);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, f.H());
  }
}

TEST(UxPanels, TooWideCaptionLeavesNoBandColourBesideIt) {
  const auto [w, indent] = CaptionWidthAndIndent(u"Variables");
  // Twenty pixels short of the caption, so the text has to be cut.
  TPanelForm f(w - 20, 60, u"Variables");
  const QImage image = f.Panel->grab().toImage();
  // Only the end of the text cell (ellipsis or background) may touch the right edge, never the plain band.
  int bandPixels = 0;
  // Column w - 21 is the last one of a panel w - 20 wide.
  for (int y = 0; y < f.H(); ++y)
    if (FromQColor(image.pixelColor(w - 21, y)) == Inactive()) ++bandPixels;
  EXPECT_EQ(bandPixels, 0);
  EXPECT_EQ(f.Panel->TextRect(), (TRect{0, 0, w - 20, f.H()}));
  EXPECT_EQ(FromQColor(image.pixelColor(0, f.H())), Inactive());  // the frame below the band
}

TEST(UxPanels, LayoutFramesAndPaintedColours) {
  TPanelForm f(200, 150, u"Ab");
  const int H = f.H();
  // The colour checks below sample at H / 2, which must fall well inside the band.
  ASSERT_GT(H, 5);
  EXPECT_EQ(f.Panel->BorderWidth(), 2);
  EXPECT_EQ(f.Panel->CaptionSize(), 22);
  // Right and bottom are exclusive: 200 - 2 and 150 - 2. The area starts directly under the band,
  // with no border between them.
  EXPECT_EQ(f.Panel->FreeArea(), (TRect{2, H, 198, 148}));
  EXPECT_EQ(f.Panel->contentsMargins(), QMargins(2, H, 2, 2));
  // The caption is displayed in capitals, so widths have to be measured on this text and not on
  // the one set.
  EXPECT_EQ(f.Panel->DisplayCaption(), u"AB");
  // Samples on the inner edge of the frame: column 1 is its last on the left, column 198 and row
  // 148 are its first on the right and at the bottom.
  EXPECT_EQ(PixelAt(*f.Panel, 1, 100), Inactive());
  EXPECT_EQ(PixelAt(*f.Panel, 198, 100), Inactive());
  EXPECT_EQ(PixelAt(*f.Panel, 100, 148), Inactive());
  EXPECT_EQ(PixelAt(*f.Panel, 2, 100), White);
  EXPECT_EQ(PixelAt(*f.Panel, 190, H / 2), Inactive());  // band right of the caption
  EXPECT_EQ(PixelAt(*f.Panel, 1, H / 2), Inactive());    // and left of it

  // Without a border the white reaches the outer pixels, and the contents margins, which child
  // layouts go by, shrink along with it; only the band is still kept clear.
  f.Panel->SetBorderWidth(0);
  EXPECT_EQ(f.Panel->FreeArea(), (TRect{0, H, 200, 150}));
  EXPECT_EQ(PixelAt(*f.Panel, 0, 100), White);
  EXPECT_EQ(PixelAt(*f.Panel, 199, 149), White);
  EXPECT_EQ(f.Panel->contentsMargins(), QMargins(0, H, 0, 0));
}

// The rows of the image in which some pixel of the columns [X0, X1) is far from white.
std::vector<int> InkRows(const QImage& AImage, int X0, int X1, int Y0, int Y1) {
  std::vector<int> rows;
  for (int y = std::max(0, Y0); y < std::min(AImage.height(), Y1); ++y)
    for (int x = std::max(0, X0); x < std::min(AImage.width(), X1); ++x)
      if (qGray(AImage.pixel(x, y)) < 160) {
        rows.push_back(y);
        break;
      }
  return rows;
}

// At the caption size of every usual screen ppi (S(22) at 72 to 240), the capitals lie whole inside the band: the
// band cuts neither their tops nor, the external leading aside, their feet, whatever family stands in for Arial.
TEST(UxPanels, BandHoldsTheWholeCapitalsAtEveryCaptionSize) {
  for (const int size : {17, 22, 28, 33, 39, 44, 55}) {
    SCOPED_TRACE(size);
    TPanelForm f(400, 100, u"Console");
    f.Panel->SetCaptionSize(size);
    // The caption is drawn in the band's colour on the panel's own, here black on white, so
    // InkRows can find it. The band beside the text is black too, which is why the search stays
    // within the columns of TextRect.
    f.Panel->SetInactiveCaptionColor(0x000000);
    ProcessEvents();
    const int H = f.H();
    const TRect text = f.Panel->TextRect();
    const QImage shot = f.Panel->grab().toImage();
    const std::vector<int> band = InkRows(shot, text.Left, text.Right, 0, H);

    // The same caption drawn free on a tall image, baseline at row 100.
    const QFont font = f.Panel->SizedCaptionFont();
    const QFontMetrics fm(font);
    // Far taller than any of the sizes tried, so nothing is cut here and the row count can serve
    // as the measure.
    QImage free(text.Right - text.Left + 20, 200, QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter p(&free);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(0, 100), QStr(f.Panel->DisplayCaption()));
    // Painting has to be finished before the image is read.
    p.end();
    // Only rows above the baseline count, less the external leading, which the band may cut: with
    // a leading of 1 the search covers rows 0 to 98.
    const std::vector<int> whole = InkRows(free, 0, free.width(), 0, 100 - std::max(0, fm.leading()));
    // A font that drew nothing would make the comparison 0 == 0 and pass without having tested
    // anything.
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(band.size(), whole.size()) << "band " << H << " px, capitals " << whole.size() << " rows";
    EXPECT_GE(H, static_cast<int>(whole.size()));
  }
}

TEST(UxPanels, CaptionInThePanelFontColourWhenTheBandIsNotReadable) {
  TPanelForm f(300, 60, u"III");
  f.Panel->SetColor(Inactive());  // the band colour on itself is not readable
  f.Panel->SetFontColor(0x0000FF);
  const QImage image = f.Panel->grab().toImage();
  const TRect r = f.Panel->TextRect();
  bool fontColour = false;
  // One exact match is enough: the antialiased edges of the letters blend with the background, and
  // only their full strokes carry the pure colour.
  for (int x = r.Left; x < r.Right; ++x)
    for (int y = 0; y < r.Bottom; ++y) fontColour |= FromQColor(image.pixelColor(x, y)) == 0x0000FF;
  EXPECT_TRUE(fontColour);
}

TEST(UxPanels, FocusInsideMakesTheBandActiveAndLeavingTheApplicationClearsIt) {
  auto form = ShownForm(400, 200);
  auto* a = new TUxPanel(form.get());
  auto* b = new TUxPanel(form.get());
  a->setGeometry(0, 0, 200, 200);
  b->setGeometry(200, 0, 200, 200);
  auto* editA = new QLineEdit(a);
  auto* editB = new QLineEdit(b);
  editA->move(10, 40);
  editB->move(10, 40);
  a->show();
  b->show();
  ProcessEvents();
  // The focus goes to a child and not to the panel itself; the panel counts as active because the
  // focus lies inside it.
  editA->setFocus();
  ProcessEvents();
  ASSERT_EQ(QApplication::focusWidget(), editA);
  EXPECT_TRUE(a->ActivePanel());
  EXPECT_FALSE(b->ActivePanel());
  EXPECT_EQ(PixelAt(*a, 0, 100), Active());
  EXPECT_EQ(PixelAt(*b, 0, 100), Inactive());

  // The signal is sent by hand, so the focus widget stays editA throughout. The panel must go
  // inactive despite that focus, and coming back must find the same panel again.
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(a->ActivePanel());
  EXPECT_FALSE(b->ActivePanel());
  EXPECT_EQ(PixelAt(*a, 0, 100), Inactive());
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(a->ActivePanel());
  EXPECT_FALSE(b->ActivePanel());

  editB->setFocus();
  ProcessEvents();
  EXPECT_FALSE(a->ActivePanel());
  EXPECT_TRUE(b->ActivePanel());
}

TEST(UxPanels, ActivatingAnotherFormDeactivatesTheFirstFormsPanel) {
  auto first = ShownForm(200, 200);
  auto* panel = new TUxPanel(first.get());
  panel->setGeometry(0, 0, 200, 200);
  auto* edit = new QLineEdit(panel);
  panel->show();
  ProcessEvents();
  edit->setFocus();
  ProcessEvents();
  ASSERT_TRUE(panel->ActivePanel());
  auto second = ShownForm(100, 100);
  second->activateWindow();
  ProcessEvents();
  // Without a real change of the active window the next check would be about nothing, so the test
  // stops here.
  ASSERT_EQ(QApplication::activeWindow(), second.get());
  // Runs the registered form-change procedures now, which makes the panels look again at which
  // form is active.
  TScreenDispatcher::ActiveFormChanged();
  EXPECT_FALSE(panel->ActivePanel());
  first->activateWindow();
  ProcessEvents();
  // The first form kept its edit as its focus widget while it was inactive, so activating it is
  // enough to bring its panel back.
  TScreenDispatcher::ActiveFormChanged();
  EXPECT_TRUE(panel->ActivePanel());
}

TEST(UxPanels, ThemeChangeRecoloursEveryLiveControl) {
  TPanelForm f;
  // These three have no parent and aren't shown; a theme change must reach them all the same.
  TUxClient bar;
  TUxButton button;
  TUxSplitter splitter;
  EXPECT_NE(std::find(TUxPanel::Instances().begin(), TUxPanel::Instances().end(), f.Panel),
            TUxPanel::Instances().end());
  // The theme is shared by the whole program, so it is put back at the end. The checks in between
  // are EXPECTs, which don't leave the test before that.
  const TUxTheme old = TUx::CurrentTheme();
  // The active colour comes first, the inactive one second. The bar, the button and the splitter
  // take the second.
  TUx::ThemeUpdate(TUxTheme(0x204080, 0xC0D0E0));
  EXPECT_EQ(f.Panel->CaptionColor(), 0x204080u);
  EXPECT_EQ(f.Panel->InactiveCaptionColor(), 0xC0D0E0u);
  EXPECT_EQ(bar.Color(), 0xC0D0E0u);
  EXPECT_EQ(button.Color(), 0xC0D0E0u);
  EXPECT_EQ(splitter.Color(), 0xC0D0E0u);
  TUx::ThemeUpdate(old);
  EXPECT_EQ(f.Panel->CaptionColor(), old.ActiveCaptionColor);
}

TEST(UxPanels, SizeGripOnlyOnASizeableNormalForm) {
  struct TCase {
    const char* Name;
    std::function<void(QWidget&)> Prepare;
    bool Grip;
  };
  const TCase cases[] = {
      {"sizeable", [](QWidget&) {}, true},
      {"maximised", [](QWidget& w) { w.setWindowState(Qt::WindowMaximized); }, false},
      {"fixed border", [](QWidget& w) { w.setFixedSize(300, 100); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto form = ShownForm(300, 100);
    // The form gets its state before the bar exists, so the bar has to judge the form as it finds
    // it and can't rely on seeing a change.
    c.Prepare(*form);
    ProcessEvents();
    auto* bar = new TUxClient(form.get());
    bar->SetSizeGrip(true);
    bar->setGeometry(0, 0, 200, 24);
    bar->show();
    ProcessEvents();
    EXPECT_EQ(bar->SizeGripShown(), c.Grip);
    const QImage image = bar->grab().toImage();
    // The bottom right pixel of a bar of 200 x 24; without a grip it has the bar's own colour.
    EXPECT_EQ(FromQColor(image.pixelColor(199, 23)), c.Grip ? Active() : Inactive());
    EXPECT_EQ(FromQColor(image.pixelColor(199, 0)), Inactive());
    if (c.Grip) {
      // The grip is a triangle in the bottom right corner. With g = 10 the first sample is (199,
      // 16), one pixel past the diagonal, and the second is (191, 15), near the empty upper left
      // corner of the square.
      const int g = bar->SizeGripSize();
      // With a smaller grip the second sample would no longer lie clearly on the empty side of the
      // diagonal.
      ASSERT_GT(g, 4);
      EXPECT_EQ(FromQColor(image.pixelColor(199, 24 - g + 2)), Active());  // below the diagonal
      EXPECT_EQ(FromQColor(image.pixelColor(200 - g + 1, 24 - g + 1)), Inactive());  // above it
    }
  }
  TUxClient lone;
  lone.SetSizeGrip(true);
  EXPECT_FALSE(lone.SizeGripShown());  // no parent form
}

TEST(UxPanels, MousePassthroughLetsTheMouseThroughTheBarButNotItsControls) {
  // The form beneath counts the presses that reach it.
  class TForm : public QWidget {
   public:
    int Presses = 0;
   protected:
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
  } form;
  form.resize(300, 100);
  auto* bar = new TUxClient(&form);
  bar->setGeometry(0, 50, 300, 24);
  bar->SetMousePassthrough(true);
  auto* button = new TUxButton(bar);
  button->setGeometry(0, 0, 100, 24);
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  form.show();
  ProcessEvents();
  // Through the window system, as the mouse does.
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 62));
  EXPECT_EQ(form.Presses, 1) << "a press on the bar itself goes to the form beneath";
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 62));
  EXPECT_EQ(clicks, 1) << "the button on the bar is clicked";
}

TEST(UxPanels, SpaceHeldShowsThePressedLookAndItsReleaseClicksOnce) {
  auto form = ShownForm();
  auto* button = new TUxButton(form.get());
  button->setGeometry(10, 10, 100, 30);
  button->show();
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  button->setFocus();
  ProcessEvents();
  ASSERT_TRUE(button->hasFocus());
  const TUxTheme theme = TUx::CurrentTheme();
  EXPECT_EQ(PixelAt(*button, 2, 2), theme.ActiveCaptionColor);  // focused

  // The press only changes the look; the click waits for the release.
  SendKey(button, QEvent::KeyPress, Qt::Key_Space);
  // Auto-repeat sends pairs of release and press while the key is down. Taken as real ones, each
  // pair would click once and drop the pressed look.
  SendKey(button, QEvent::KeyRelease, Qt::Key_Space, true);  // auto-repeat while held
  SendKey(button, QEvent::KeyPress, Qt::Key_Space, true);
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(PixelAt(*button, 2, 2), theme.DownCaptionColor());
  EXPECT_EQ(clicks, 0);
  SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Pressed());

  SendKey(button, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(clicks, 2);  // Enter clicks at key down
  SendKey(button, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(clicks, 2);
}

TEST(UxPanels, ButtonColoursByState) {
  auto form = ShownForm();
  form->setFocusPolicy(Qt::StrongFocus);
  auto* button = new TUxButton(form.get());
  button->setGeometry(10, 10, 100, 30);
  button->show();
  // A focused button has the active colour too, so the focus is kept on the form; otherwise the
  // check of the down state would pass for the wrong reason.
  form->setFocus();
  ProcessEvents();
  const TUxTheme theme = TUx::CurrentTheme();
  EXPECT_EQ(PixelAt(*button, 2, 2), theme.InactiveCaptionColor);
  button->SetDown(true);
  EXPECT_EQ(PixelAt(*button, 2, 2), theme.ActiveCaptionColor);
  // The button is still down here: being disabled wins over it.
  button->setEnabled(false);
  EXPECT_EQ(PixelAt(*button, 2, 2), theme.InactiveCaptionColor);
}

TEST(UxPanels, DefaultButtonFrameFollowsTheFocus) {
  auto form = ShownForm();
  auto* edit = new QLineEdit(form.get());
  auto* def = new TUxButton(form.get());
  auto* other = new TUxButton(form.get());
  def->SetDefault(true);
  def->setGeometry(10, 50, 100, 30);
  other->setGeometry(120, 50, 100, 30);
  edit->show();
  def->show();
  other->show();
  ProcessEvents();
  edit->setFocus();
  ProcessEvents();
  EXPECT_TRUE(def->ActiveFrame());
  // Column 1 lies in the frame and column 8 in the face, so the two checks tell a framed button
  // from one that is wholly in the active colour.
  EXPECT_EQ(PixelAt(*def, 1, 15), TUx::CurrentTheme().ActiveCaptionColor);  // the frame
  EXPECT_EQ(PixelAt(*def, 8, 15), TUx::CurrentTheme().InactiveCaptionColor);
  // The default button loses its frame only to another button; focus in the edit left it in place.
  other->setFocus();
  ProcessEvents();
  EXPECT_FALSE(def->ActiveFrame());
  EXPECT_EQ(PixelAt(*def, 1, 15), TUx::CurrentTheme().InactiveCaptionColor);
}

TEST(UxPanels, DefaultAnswersEnterAndCancelAnswersEscapeOnTheForm) {
  auto form = ShownForm();
  auto* edit = new QLineEdit(form.get());
  auto* ok = new TUxButton(form.get());
  auto* cancel = new TUxButton(form.get());
  ok->SetDefault(true);
  cancel->SetCancel(true);
  int oks = 0, cancels = 0;
  ok->OnClick = [&] { ++oks; };
  cancel->OnClick = [&] { ++cancels; };
  // The casts give the list one common element type, which the compiler can't deduce from an edit
  // and two buttons.
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) w->show();
  ProcessEvents();
  edit->setFocus();
  ProcessEvents();
  // Sent to the edit, which has the focus; the buttons answer from elsewhere on the form.
  SendKey(edit, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(oks, 1);
  SendKey(edit, QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  // Enter answers only without modifiers here: with Shift the count stays at 1.
  QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
  QApplication::sendEvent(edit, &shiftEnter);
  EXPECT_EQ(oks, 1);
  // A disabled default button doesn't answer, so Enter clicks nothing.
  ok->setEnabled(false);
  SendKey(edit, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(oks, 1);
}

TEST(UxPanels, ButtonWithActionAndModalResult) {
  QAction action("&Bold");
  action.setCheckable(true);
  // Declared after the action, so it is destroyed first and doesn't outlive what it refers to.
  TUxButton button;
  button.SetAction(&action);
  EXPECT_EQ(button.Caption(), u"&Bold");
  EXPECT_FALSE(button.Down());
  // The click toggles the checkable action and the button's down state follows it, in the same way
  // as when code changes the action below.
  button.Click();
  EXPECT_TRUE(action.isChecked());
  EXPECT_TRUE(button.Down());
  action.setChecked(false);
  EXPECT_FALSE(button.Down());
  action.setEnabled(false);
  EXPECT_FALSE(button.isEnabled());

  QDialog dialog;
  auto* close = new TUxButton(&dialog);
  // A modal result other than 0 makes the click close the dialog with that value.
  close->SetModalResult(7);
  dialog.show();
  ProcessEvents();
  close->Click();
  EXPECT_EQ(dialog.result(), 7);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(UxPanels, SecondRegistrationUnderOneIdentifierReplacesTheFirst) {
  int first = 0, second = 0;
  TScreenDispatcher::RegisterFormChangeProc(u"UxPanelsTest", [&] { ++first; });
  TScreenDispatcher::RegisterFormChangeProc(u"UxPanelsTest", [&] { ++second; });
  TScreenDispatcher::ActiveFormChanged();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // An unknown identifier is ignored, and the registered procedure goes on being called.
  TScreenDispatcher::RemoveFormChangeProc(u"not registered");
  TScreenDispatcher::ActiveFormChanged();
  EXPECT_EQ(second, 2);
  // Needed beyond the check itself: the procedure refers to local counters, which are gone once
  // the test returns.
  TScreenDispatcher::RemoveFormChangeProc(u"UxPanelsTest");
  TScreenDispatcher::ActiveFormChanged();
  EXPECT_EQ(second, 2);
}

TEST(UxPanels, SplitterHandlesInTheInactiveCaptionColour) {
  TUxSplitter splitter;
  splitter.addWidget(new QWidget);
  splitter.addWidget(new QWidget);
  splitter.resize(200, 100);
  splitter.setHandleWidth(6);
  splitter.show();
  ProcessEvents();
  // A splitter has a handle for each widget, but the one at index 0 is always hidden; index 1
  // stands between the two widgets.
  QSplitterHandle* h = splitter.handle(1);
  ASSERT_TRUE(h);
  EXPECT_EQ(FromQColor(h->grab().toImage().pixelColor(2, 50)), Inactive());
}
