// The view settings frame: bounds in the user's format (the GUI tests run with a decimal comma), the validated
// apply, the move buttons and the default button while a bound is edited; the metadata dialog; the options window:
// its button column, switching frames, a deleted object's button, and the control's settings command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "AxisSettingsFrm.h"
#include "ClientDefs.h"
#include "DiagramHost.h"
#include "DrawableList.h"
#include "FrameFields.h"
#include "ListViewEx.h"
#include "ObjMgrFrm.h"
#include "ObjectMetadataFrm.h"
#include "OptionsButtons.h"
#include "OptionsService.h"
#include "QBException.h"
#include "ScrollBoxEx.h"
#include "TaskDialog.h"
#include "Text.h"
#include "View2D.h"
#include "ViewSettingsFrm.h"
#include "VisCtl2D.h"
#include "VisCtlOptionsFrm.h"
#include "XYPlot.h"

namespace {

void Type(TFrameEdit* AField, const char* AText) { SetFieldText(AField, Utf8ToUtf16(AText)); }
std::string Text(const TFrameEdit* AField) { return Utf16ToUtf8(AField->Text()); }
// The order is x minimum, x maximum, y minimum, y maximum, as in View().Set; the expected arrays
// below rely on it.
std::array<double, 4> Bounds(const TView2D& V) { return {V.XMin(), V.XMax(), V.YMin(), V.YMax()}; }

class Vis2DOptionsView : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host{800, 600};
  TView2D& View() { return Host.View(); }
  // Each call creates a new frame, without a parent, on the host's one view. A test that changes
  // the view first therefore sees the new bounds in the fields.
  std::unique_ptr<TVis2D_ViewSettingsFrm> Frame() {
    return std::unique_ptr<TVis2D_ViewSettingsFrm>(
        TDrawableOptionsFrm::Create<TVis2D_ViewSettingsFrm>(nullptr, &View()));
  }
};

}  // namespace

TEST_F(Vis2DOptionsView, ShowsTheBoundsAndIsTheViewsRegisteredFrame) {
  View().Set(-0.5, 10, -10, 2.25, false);
  auto f = Frame();
  EXPECT_EQ(f->windowTitle().toStdString(), "View Settings");
  EXPECT_EQ(Text(f->eXmin), "-0,5");
  EXPECT_EQ(Text(f->eXmax), "10");
  EXPECT_EQ(Text(f->eYmin), "-10");
  EXPECT_EQ(Text(f->eYmax), "2,25");
  // The second way to the frame: the view names the class of its settings frame, and the factory
  // finds it by that name. The result is only known as the base class, hence the dynamic_cast.
  std::unique_ptr<TDrawableOptionsFrm> byName(
      TDrawableOptionsFrm::CreateByClassName(View().OptionsFormClass(), nullptr, &View()));
  EXPECT_NE(dynamic_cast<TVis2D_ViewSettingsFrm*>(byName.get()), nullptr);
}

TEST_F(Vis2DOptionsView, ApplySetsAllFourBoundsAndFiresOnChange) {
  auto f = Frame();
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  Type(f->eXmin, "-1,5");
  Type(f->eXmax, "3");
  Type(f->eYmin, "0");
  Type(f->eYmax, "4");
  f->btnApply->Click();
  EXPECT_EQ(Bounds(View()), (std::array<double, 4>{-1.5, 3, 0, 4}));
  // Four changed bounds give a single notice, so they are set together and not one after the
  // other.
  EXPECT_EQ(changes, 1);
}

TEST_F(Vis2DOptionsView, ReversedRangeLeavesTheViewUnchanged) {
  auto f = Frame();
  Type(f->eXmin, "5");
  Type(f->eXmax, "1");
  Type(f->eYmin, "0");  // a valid y range is not applied on its own either
  // A reversed range raises nothing, unlike text that is not a number: an exception from this
  // click would fail the test.
  f->btnApply->Click();
  // These are the bounds the view starts with, so both axes are as they were.
  EXPECT_EQ(Bounds(View()), (std::array<double, 4>{-10, 10, -10, 10}));
}

TEST_F(Vis2DOptionsView, NonNumericBoundRaisesAndChangesNothing) {
  auto f = Frame();
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  Type(f->eXmin, "-2");  // read before the failing field, yet not written
  Type(f->eYmax, "x");
  std::string error = "no error";
  try {
    // All four fields are read before the view is written. The last one raises, so the -2 read
    // first has no effect and OnChange is not called.
    f->btnApply->Click();
  } catch (const EConvertError& E) {
    error = Utf16ToUtf8(E.Message());
  }
  EXPECT_EQ(error, "'x' is not a valid floating point value");
  EXPECT_EQ(Bounds(View()), (std::array<double, 4>{-10, 10, -10, 10}));
  EXPECT_EQ(changes, 0);
}

TEST_F(Vis2DOptionsView, MoveButtonsShiftByATenthOfTheSpanAndRefreshTheFields) {
  // The span is 20 on both axes, so a step is 2. Up adds it to both y bounds, giving -8 and 12,
  // and leaves x alone; the other buttons work the same way on their axis and direction.
  struct {
    const char* Button;
    std::array<double, 4> Bounds;
  } const cases[] = {
      {"up", {-10, 10, -8, 12}},
      {"down", {-10, 10, -12, 8}},
      {"right", {-8, 12, -10, 10}},
      {"left", {-12, 8, -10, 10}},
  };
  for (const auto& c : cases) {
    // Set back for each case, since the view is shared and the moves would otherwise add up.
    View().Set(-10, 10, -10, 10, false);
    auto f = Frame();
    const std::string b = c.Button;
    TFrameButton* button = b == "up" ? f->btnUp : b == "down" ? f->btnDown : b == "right" ? f->btnRight : f->btnLeft;
    button->Click();
    EXPECT_EQ(Bounds(View()), c.Bounds) << b;
    // The expected text comes from the same local formatting as the field, so the check holds for
    // whichever decimal sign is in use.
    EXPECT_EQ(Text(f->eYmax), Utf16ToUtf8(LocalFloatText(c.Bounds[3]))) << b;
    EXPECT_EQ(Text(f->eXmin), Utf16ToUtf8(LocalFloatText(c.Bounds[0]))) << b;
  }
  // A span of 3 moves by 0,3.
  View().Set(0, 3, 0, 1, false);
  auto f = Frame();
  f->btnRight->Click();
  // Compared with a tolerance, because a tenth of 3 has no exact binary value.
  EXPECT_DOUBLE_EQ(View().XMin(), 0.3);
  EXPECT_DOUBLE_EQ(View().XMax(), 3.3);
}

TEST_F(Vis2DOptionsView, ApplyIsTheDefaultOnlyWhileAnEditorHasTheFocus) {
  auto f = Frame();
  // The offscreen platform moves no real focus; the frame follows the application's focus notice.
  emit qApp->focusChanged(nullptr, f->eYmin);
  EXPECT_TRUE(f->btnApply->Default());
  // A move button is no editor, so Apply stops being the default when the focus goes there.
  emit qApp->focusChanged(f->eYmin, f->btnUp);
  EXPECT_FALSE(f->btnApply->Default());
}

TEST_F(Vis2DOptionsView, ControlsStayCentred) {
  auto f = Frame();
  f->resize(641, 554);
  f->show();
  // Lets the pending show and resize events run, so that the positions read below are the final
  // ones.
  QApplication::processEvents();
  // Half of the space left over, in whole pixels, on each axis; the panel keeps its own size.
  EXPECT_EQ(f->pnControls->x(), (641 - f->pnControls->width()) / 2);
  EXPECT_EQ(f->pnControls->y(), (554 - f->pnControls->height()) / 2);
}

namespace {

// Runs EditObjectMetadata on AObject; while the dialog is shown, AAnswer edits it and closes it.
template <class F>
bool EditWith(TPersistent* AObject, F AAnswer, std::string* ACaption = nullptr) {
  // Queued first because EditObjectMetadata blocks until the dialog closes, and the timer fires
  // within that time. The lambda refers to the parameters here, so the object passed must be one
  // for which the dialog really opens.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TObjectMetadataFrm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (ACaption) *ACaption = dialog->windowTitle().toStdString();
    AAnswer(*dialog);
  });
  return EditObjectMetadata(nullptr, AObject);
}

// Listens to the global change notice for as long as it lives and records who sent it. The handler
// holds this object's address, so a probe must stay where it was created. The destructor sets the
// notice to null rather than to an earlier handler, so use one at a time.
struct TObjectsChangedProbe {
  std::vector<void*> Senders;
  TObjectsChangedProbe() { VisObjectsChanged() = [this](void* S) { Senders.push_back(S); }; }
  ~TObjectsChangedProbe() { VisObjectsChanged() = nullptr; }
};

}  // namespace

TEST(Vis2DOptionsMetadata, OkStoresBothTextsQuietlyAndSignalsTheChange) {
  THeadlessDiagramHost host{800, 600};
  TView2D& object = host.View();
  object.SetTitle(u"Alt");
  object.SetDescription(u"alte Zeile");
  int changes = 0;
  // Counts the view's own change notice, which must stay silent when only the metadata changes.
  object.OnChange = [&](void*) { ++changes; };
  TObjectsChangedProbe probe;
  // Filled inside the dialog and checked after it has closed.
  std::string caption, shownTitle, shownDescr;
  const bool ok = EditWith(
      &object,
      [&](TObjectMetadataFrm& D) {
        shownTitle = Utf16ToUtf8(D.teTitle->Text());
        shownDescr = Utf16ToUtf8(D.teDescr->Text());
        D.teTitle->SetText(u"Neu");
        D.teDescr->SetText(u"erste\nzweite");
        D.btnOk->Click();
      },
      &caption);
  EXPECT_TRUE(ok);
  EXPECT_EQ(caption, "Object Metadata");
  EXPECT_EQ(shownTitle, "Alt");
  EXPECT_EQ(shownDescr, "alte Zeile");
  EXPECT_EQ(Utf16ToUtf8(object.Title()), "Neu");
  EXPECT_EQ(Utf16ToUtf8(object.Description()), "erste\nzweite");
  EXPECT_EQ(changes, 0);
  // OK sends exactly one notice, although both the title and the description changed.
  ASSERT_EQ(probe.Senders.size(), 1u);
  EXPECT_NE(probe.Senders[0], &object);  // the dialog is the sender
}

TEST(Vis2DOptionsMetadata, CancelOrClosingChangesNothing) {
  THeadlessDiagramHost host{800, 600};
  TView2D& object = host.View();
  object.SetTitle(u"Alt");
  object.SetDescription(u"alt");
  TObjectsChangedProbe probe;
  // Each answer edits a different field and leaves the dialog in a different way, so both fields
  // and both ways out are covered.
  const std::function<void(TObjectMetadataFrm&)> answers[] = {
      [](TObjectMetadataFrm& D) {
        D.teTitle->SetText(u"Neu");
        D.btnCancel->Click();
      },
      [](TObjectMetadataFrm& D) {
        D.teDescr->SetText(u"neu");
        D.reject();  // the window's close button or Esc
      },
  };
  // The rounds share one object. This works because a cancelled dialog leaves the texts as they
  // were, so the second starts from the same state.
  for (const auto& answer : answers) {
    EXPECT_FALSE(EditWith(&object, answer));
    EXPECT_EQ(Utf16ToUtf8(object.Title()), "Alt");
    EXPECT_EQ(Utf16ToUtf8(object.Description()), "alt");
  }
  EXPECT_TRUE(probe.Senders.empty());
}

TEST(Vis2DOptionsMetadata, AnObjectThatIsNotVisualIsRefused) {
  // Can be passed as a TPersistent, but is not one of the visual objects that have a title and a
  // description.
  struct TPlain : TPersistent {
    String ClassName() const override { return u"TPlain"; }
  } plain;
  std::string error = "no error";
  try {
    // No timer waits here to answer a dialog, so the refusal has to come before one opens;
    // otherwise the call would block.
    EditObjectMetadata(nullptr, &plain);
  } catch (const EInvalidOperation& E) {
    error = Utf16ToUtf8(E.Message());
  }
  EXPECT_EQ(error, "Invalid class typecast");
}

namespace {

// A diagram with two plotted objects and its options window.
class Vis2DOptionsWindow : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host{800, 600};
  // Plot and Label are borrowed pointers; the host owns both objects, and Plot is no longer valid
  // once a test deletes its row.
  TXYPlot* Plot = nullptr;
  TText* Label = nullptr;
  // Declared after the host and so destroyed before it, while the diagram the window is bound to
  // still exists.
  std::unique_ptr<TVisCtlOptionsFrm> Window;

  void SetUp() override {
    auto plot = std::make_unique<TXYPlot>(&Host, &Host.View());
    auto text = std::make_unique<TText>(&Host, &Host.View());
    Plot = plot.get();
    Label = text.get();
    Host.AddObject(std::move(plot));
    Host.AddObject(std::move(text));
    // The window makes a button for each object, so both objects are added before it is created.
    Window.reset(TDrawableOptionsFrm::Create<TVisCtlOptionsFrm>(nullptr, &Host.Diagram()));
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> r;
    for (const TButtonState& b : ButtonStates(*Window)) r.push_back(b.Caption);
    return r;
  }
  std::vector<bool> Down() {
    std::vector<bool> r;
    for (const TButtonState& b : ButtonStates(*Window)) r.push_back(b.Down);
    return r;
  }
};

// Answers the task dialog that AAct shows with OK; its caption and instruction, empty when none showed.
template <class F>
std::pair<std::string, std::string> TaskDialogOf(F AAct) {
  std::pair<std::string, std::string> seen;
  // The timer is queued before AAct because a modal task dialog blocks there; its own event loop
  // then runs this lambda.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    if (!form) return;
    // The label and the OK button are found by their Qt object names. A missing label gives "?",
    // which keeps that case apart from the empty text for no dialog at all.
    auto* title = form->findChild<QLabel*>("Title");
    seen = {form->windowTitle().toStdString(), title ? title->text().toStdString() : "?"};
    if (auto* ok = form->findChild<QPushButton*>("Button1")) ok->click();
    else form->done(0);
  });
  AAct();
  // When no dialog was shown, this lets the timer run while the captured locals are still there.
  QApplication::processEvents();
  return seen;
}

}  // namespace

TEST_F(Vis2DOptionsWindow, ShowsAButtonPerPartAndPerObjectWithTheViewSelected) {
  EXPECT_EQ(Window->windowTitle().toStdString(), "Visualisation Settings");
  EXPECT_EQ(Window->size(), QSize(641, 554));
  EXPECT_EQ(ToolbarPanel(*Window)->width(), 145);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"View", "Axes", "Grids", "Objects", "XY plot", "Text"}));
  const std::vector<TButtonState> b = ButtonStates(*Window);
  const int h = DpiScale(40), gap = DpiScale(20);
  // The four fixed parts come first without gaps, then a gap, then the objects. Unscaled, the tops
  // are 0, 40, 80, 120, then 4 * 40 + 20 = 180 and 220. Height and gap are scaled separately, so
  // the sums match at other scalings too.
  const int tops[] = {0, h, 2 * h, 3 * h, 4 * h + gap, 5 * h + gap};
  for (size_t i = 0; i < b.size(); ++i) {
    EXPECT_EQ(b[i].Geometry.top(), tops[i]) << b[i].Caption;
    EXPECT_EQ(b[i].Geometry.height(), h) << b[i].Caption;
  }
  EXPECT_EQ(Down(), (std::vector<bool>{true, false, false, false, false, false}));
  auto* view = dynamic_cast<TVis2D_ViewSettingsFrm*>(Window->Frm);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Drawable(), &Host.View());
  EXPECT_EQ(view->parentWidget(), Window->pnClient);

  // The buttons keep the column's width when it changes.
  Window->show();
  QApplication::processEvents();
  // The viewport's width leaves out a vertical scroll bar, so the buttons fill just the visible
  // part of the column.
  const int column = Window->sbToolbar->viewport()->width();
  for (const TButtonState& s : ButtonStates(*Window)) EXPECT_EQ(s.Geometry.width(), column) << s.Caption;
}

TEST_F(Vis2DOptionsWindow, ThePressedButtonKeepsItsFrameAndAnotherReplacesIt) {
  auto* view = dynamic_cast<TVis2D_ViewSettingsFrm*>(Window->Frm);
  ASSERT_NE(view, nullptr);
  // The unapplied edit serves as a mark: it survives only if the click on the button already
  // pressed leaves the frame alone.
  SetFieldText(view->eXmin, u"3");  // not applied
  ClickButton(*Window, 0);
  EXPECT_EQ(Window->Frm, view);
  EXPECT_EQ(Utf16ToUtf8(view->eXmin->Text()), "3");
  EXPECT_EQ(Host.View().XMin(), -10);

  ClickButton(*Window, 1);
  EXPECT_NE(dynamic_cast<TVis2D_AxesSettingsFrm*>(Window->Frm), nullptr);
  EXPECT_EQ(Down(), (std::vector<bool>{false, true, false, false, false, false}));
  ClickButton(*Window, 0);
  view = dynamic_cast<TVis2D_ViewSettingsFrm*>(Window->Frm);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Utf16ToUtf8(view->eXmin->Text()), "-10");  // the edit went with the old frame
  // The old frame must be gone by now and not merely hidden, so exactly one is left in the client
  // panel.
  EXPECT_EQ(Window->pnClient->findChildren<TDrawableOptionsFrm*>(Qt::FindDirectChildrenOnly).size(), 1);
  // Switching must leave no trace: no override cursor remains, and the client panel paints again.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Window->pnClient->updatesEnabled());

  // The buttons of the four parts take 0 to 3, so 4 is the plot and 5 the text, in the order they
  // were added.
  ClickButton(*Window, 5);
  EXPECT_EQ(Window->Frm->Drawable(), Label);
}

TEST_F(Vis2DOptionsWindow, AnObjectDeletedInTheObjectManagerDisablesItsButton) {
  ClickButton(*Window, 3);
  auto* manager = dynamic_cast<TVis2D_ObjMgrFrm*>(Window->Frm);
  ASSERT_NE(manager, nullptr);
  // Row 0 is the plot, the first object added, and its button in the window is number 4.
  manager->ListView->SetSelected(0, true);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(manager->ListView->View(), &del);
  ASSERT_EQ(Host.ObjectMgr().ItemCount(), 1);

  // Deleting in the manager left the window's column as it was. The click on the button is what
  // finds the object gone, reports it and disables the button.
  const auto message = TaskDialogOf([&] { ClickButton(*Window, 4); });
  EXPECT_EQ(message.first, "Visualisation Settings");
  EXPECT_EQ(message.second, "This object has been deleted.");
  EXPECT_FALSE(ButtonStates(*Window)[4].Enabled);
  EXPECT_EQ(Window->Frm, manager);  // nothing else changes
  // The refused button does not stay down; the object manager's is still the pressed one.
  EXPECT_EQ(Down(), (std::vector<bool>{false, false, false, true, false, false}));
  // The remaining object's button still works.
  EXPECT_EQ(TaskDialogOf([&] { ClickButton(*Window, 5); }).second, "");
  EXPECT_EQ(Window->Frm->Drawable(), Label);
}

TEST(Vis2DOptionsWindowCommand, SettingsCommandShowsTheOptionsWindowModallyOverTheControlsWindow) {
  QWidget form;
  // The form is the control's parent and deletes it, so there is no delete here.
  auto* ctl = new TVisCtl2D(&form);
  form.resize(900, 700);
  ctl->resize(600, 400);
  form.show();
  // Makes the options frames available to the control's command. This is global state, so the
  // service is set back to null after the command for the tests that follow.
  InstallDrawableOptionsFrames();
  std::string title;
  QWidget* parent = nullptr;
  QSize size;
  bool hasWindow = false;
  // The start value of -1 differs from any real count, so it shows when the lambda did not get to
  // the dialog.
  int count = -1;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle().toStdString();
    parent = dialog->parentWidget();
    size = dialog->size();
    hasWindow = dialog->findChild<TVisCtlOptionsFrm*>() != nullptr;
    // Read while the dialog is open, when the counter must include it.
    count = SettingsDialogCount;
    dialog->reject();
  });
  // Blocks until the lambda above rejects the dialog, so everything it recorded is ready on
  // return.
  ctl->ExecCommand(10);
  SetDrawableOptionsService(nullptr);
  EXPECT_EQ(title, "Visualisation Settings");
  EXPECT_TRUE(hasWindow);
  // The dialog belongs to the window that holds the control, not to the control itself.
  EXPECT_EQ(parent, &form);
  EXPECT_EQ(size, QSize(641, 554));
  EXPECT_EQ(count, 1);
}
