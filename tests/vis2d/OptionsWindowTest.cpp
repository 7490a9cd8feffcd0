// The view settings frame: bounds in the user's format (the GUI tests run with a decimal comma), the validated
// apply, the move buttons and the default button while a bound is edited; the metadata dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DiagramHost.h"
#include "FrameFields.h"
#include "ObjectMetadataFrm.h"
#include "QBException.h"
#include "View2D.h"
#include "ViewSettingsFrm.h"

namespace {

void Type(TFrameEdit* AField, const char* AText) { SetFieldText(AField, Utf8ToUtf16(AText)); }
std::string Text(const TFrameEdit* AField) { return Utf16ToUtf8(AField->Text()); }
std::array<double, 4> Bounds(const TView2D& V) { return {V.XMin(), V.XMax(), V.YMin(), V.YMax()}; }

class Vis2DOptionsView : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host{800, 600};
  TView2D& View() { return Host.View(); }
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
  EXPECT_EQ(changes, 1);
}

TEST_F(Vis2DOptionsView, ReversedRangeLeavesTheViewUnchanged) {
  auto f = Frame();
  Type(f->eXmin, "5");
  Type(f->eXmax, "1");
  Type(f->eYmin, "0");  // a valid y range is not applied on its own either
  f->btnApply->Click();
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
    f->btnApply->Click();
  } catch (const EConvertError& E) {
    error = Utf16ToUtf8(E.Message());
  }
  EXPECT_EQ(error, "'x' is not a valid floating point value");
  EXPECT_EQ(Bounds(View()), (std::array<double, 4>{-10, 10, -10, 10}));
  EXPECT_EQ(changes, 0);
}

TEST_F(Vis2DOptionsView, MoveButtonsShiftByATenthOfTheSpanAndRefreshTheFields) {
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
    View().Set(-10, 10, -10, 10, false);
    auto f = Frame();
    const std::string b = c.Button;
    TFrameButton* button = b == "up" ? f->btnUp : b == "down" ? f->btnDown : b == "right" ? f->btnRight : f->btnLeft;
    button->Click();
    EXPECT_EQ(Bounds(View()), c.Bounds) << b;
    EXPECT_EQ(Text(f->eYmax), Utf16ToUtf8(LocalFloatText(c.Bounds[3]))) << b;
    EXPECT_EQ(Text(f->eXmin), Utf16ToUtf8(LocalFloatText(c.Bounds[0]))) << b;
  }
  // A span of 3 moves by 0,3.
  View().Set(0, 3, 0, 1, false);
  auto f = Frame();
  f->btnRight->Click();
  EXPECT_DOUBLE_EQ(View().XMin(), 0.3);
  EXPECT_DOUBLE_EQ(View().XMax(), 3.3);
}

TEST_F(Vis2DOptionsView, ApplyIsTheDefaultOnlyWhileAnEditorHasTheFocus) {
  auto f = Frame();
  // The offscreen platform moves no real focus; the frame follows the application's focus notice.
  emit qApp->focusChanged(nullptr, f->eYmin);
  EXPECT_TRUE(f->btnApply->Default());
  emit qApp->focusChanged(f->eYmin, f->btnUp);
  EXPECT_FALSE(f->btnApply->Default());
}

TEST_F(Vis2DOptionsView, ControlsStayCentred) {
  auto f = Frame();
  f->resize(641, 554);
  f->show();
  QApplication::processEvents();
  EXPECT_EQ(f->pnControls->x(), (641 - f->pnControls->width()) / 2);
  EXPECT_EQ(f->pnControls->y(), (554 - f->pnControls->height()) / 2);
}

namespace {

// Runs EditObjectMetadata on AObject; while the dialog is shown, AAnswer edits it and closes it.
template <class F>
bool EditWith(TPersistent* AObject, F AAnswer, std::string* ACaption = nullptr) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TObjectMetadataFrm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (ACaption) *ACaption = dialog->windowTitle().toStdString();
    AAnswer(*dialog);
  });
  return EditObjectMetadata(nullptr, AObject);
}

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
  object.OnChange = [&](void*) { ++changes; };
  TObjectsChangedProbe probe;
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
  ASSERT_EQ(probe.Senders.size(), 1u);
  EXPECT_NE(probe.Senders[0], &object);  // the dialog is the sender
}

TEST(Vis2DOptionsMetadata, CancelOrClosingChangesNothing) {
  THeadlessDiagramHost host{800, 600};
  TView2D& object = host.View();
  object.SetTitle(u"Alt");
  object.SetDescription(u"alt");
  TObjectsChangedProbe probe;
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
  for (const auto& answer : answers) {
    EXPECT_FALSE(EditWith(&object, answer));
    EXPECT_EQ(Utf16ToUtf8(object.Title()), "Alt");
    EXPECT_EQ(Utf16ToUtf8(object.Description()), "alt");
  }
  EXPECT_TRUE(probe.Senders.empty());
}

TEST(Vis2DOptionsMetadata, AnObjectThatIsNotVisualIsRefused) {
  struct TPlain : TPersistent {
    String ClassName() const override { return u"TPlain"; }
  } plain;
  std::string error = "no error";
  try {
    EditObjectMetadata(nullptr, &plain);
  } catch (const EInvalidOperation& E) {
    error = Utf16ToUtf8(E.Message());
  }
  EXPECT_EQ(error, "Invalid class typecast");
}
