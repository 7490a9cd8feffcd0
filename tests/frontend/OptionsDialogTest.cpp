// The console options dialog: its boxes from the console's state, the geometry at 192 pixels per inch, the saves a
// click makes (and opening does not), a failed write, and the command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <sys/resource.h>

#include "ClientSettings.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "QBRegistry.h"
#include "QtText.h"
#include "TaskDialog.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

const String Key = u"Software\\Kestrane\\Quorbex";

// The DWORD value, nothing when it is not stored.
std::optional<uint32_t> Stored(const String& AName) {
  const std::optional<TRegValue> v = TRegistryStore::Default().ReadValue(TRegRoot::CurrentUser, Key, AName);
  if (!v) return std::nullopt;
  EXPECT_EQ(v->Type, TRegValueType::Dword);
  return *v == TRegValue::FromDword(1) ? 1u : *v == TRegValue::FromDword(0) ? 0u : 2u;
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;
  std::unique_ptr<TOptionsForm> Dialog;

  void SetUp() override {
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    Dialog.reset();
    Form.reset();
  }
  void Open(int32_t APixelsPerInch = 0) {
    Dialog.reset(CreateOptionsDialog(Form.get(), APixelsPerInch));
    Dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    QApplication::processEvents();
  }
  void Click(QCheckBox* ABox) {
    QTest::mouseClick(ABox, Qt::LeftButton, {}, QPoint(8, ABox->height() / 2));
    QApplication::processEvents();
  }
};

TEST_F(OptionsDialogTest, TheBoxesShowTheConsolesStateNow) {
  TTextEditor& console = *Form->teConsole;
  console.SetCaretAfterEOL(true);
  console.SetLineHighlight(false);
  console.SetShowHiddenCharacters(true);
  Form->SetMathInputMode(false);
  Open();
  EXPECT_EQ(Dialog->windowTitle(), "Options");
  const struct {
    QCheckBox* Box;
    const char* Caption;
    const char* Hint;
    bool State;
  } cases[] = {
      {Dialog->cbCaretAfterEOL, "&Caret beyond EOL", "If checked, the caret can be positioned beyond the end of each line.", true},
      {Dialog->cbLineHighlight, "&Line highlight", "If checked, the line with the caret will be highlighted.", false},
      {Dialog->cbShowHidden, "S&how hidden characters", "If checked, hidden characters will be displayed.", true},
      {Dialog->cbMathInput, "&Math input mode", "If checked, the keyboard will insert mathematical symbols automatically.", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.Box->text(), c.Caption);
    EXPECT_EQ(c.Box->statusTip(), c.Hint);
    EXPECT_EQ(c.Box->isChecked(), c.State) << c.Caption;
    EXPECT_EQ(c.Box->parentWidget(), Dialog->GetClientWindow());
  }
  EXPECT_EQ(Dialog->btnClose->Caption(), u"Close");
  EXPECT_TRUE(Dialog->btnClose->Default());
  EXPECT_TRUE(Dialog->btnClose->Cancel());
  EXPECT_EQ(Dialog->btnClose->ModalResult(), 8);
}

// At 192 pixels per inch: boxes 48 from the left and 16 from the right, client width 600, Close 150 × 54 in the
// corner 16 from both edges; narrower, the boxes keep their right margin; it cannot get lower than it opened.
TEST_F(OptionsDialogTest, TheGeometryAt192PixelsPerInch) {
  Open(192);
  QWidget& client = *Dialog->GetClientWindow();
  EXPECT_EQ(client.width(), 600);
  // 48 + 8 rows of 17 + the button + 48.
  EXPECT_EQ(client.height(), 48 + 8 * 17 + 54 + 48);
  auto check = [&](const char* AWhen) {
    for (QCheckBox* b : {Dialog->cbCaretAfterEOL, Dialog->cbLineHighlight, Dialog->cbShowHidden, Dialog->cbMathInput}) {
      EXPECT_EQ(b->x(), 48) << AWhen;
      EXPECT_EQ(client.width() - b->geometry().right() - 1, 16) << AWhen;
    }
    const QRect button = Dialog->btnClose->geometry();
    EXPECT_EQ(button.size(), QSize(150, 54)) << AWhen;
    EXPECT_EQ(client.width() - button.right() - 1, 16) << AWhen;
    EXPECT_EQ(client.height() - button.bottom() - 1, 16) << AWhen;
  };
  check("opened");
  EXPECT_EQ(Dialog->cbLineHighlight->y() - Dialog->cbCaretAfterEOL->y(), 34);
  EXPECT_EQ(Dialog->minimumHeight(), Dialog->height());
  Dialog->resize(Dialog->width() - 100, Dialog->height() + 40);
  QApplication::processEvents();
  check("resized");
  Dialog->resize(Dialog->width(), Dialog->minimumHeight() - 30);
  EXPECT_EQ(Dialog->height(), Dialog->minimumHeight());
}

// Opening writes nothing; each click applies and writes all four at once, and math input once more by the delayed
// save; a second click puts the console back.
TEST_F(OptionsDialogTest, AClickWritesTheFourAtOnce) {
  TRegistryStore& store = TRegistryStore::Default();
  for (const char16_t* name : {u"ConsoleLineHighlight", u"ConsoleHiddenChars", u"ConsoleCaretBeyondEOL", u"MathInputMode"})
    store.DeleteValue(TRegRoot::CurrentUser, Key, name);
  Form->teConsole->SetLineHighlight(false);
  Form->teConsole->SetShowHiddenCharacters(false);
  Form->teConsole->SetCaretAfterEOL(false);
  Form->SetMathInputMode(true);
  // The settings the window marked before now are written before the dialog opens.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->PendingSettings() == 0; }, 10000));
  store.DeleteValue(TRegRoot::CurrentUser, Key, u"MathInputMode");
  const uint64_t rewrites = store.Rewrites();
  Open();
  EXPECT_EQ(store.Rewrites(), rewrites) << "opening writes nothing";

  Click(Dialog->cbLineHighlight);
  EXPECT_TRUE(Form->teConsole->LineHighlight());
  EXPECT_EQ(store.Rewrites(), rewrites + 1);
  EXPECT_EQ(Stored(u"ConsoleLineHighlight"), 1u);
  EXPECT_EQ(Stored(u"ConsoleHiddenChars"), 0u);
  EXPECT_EQ(Stored(u"ConsoleCaretBeyondEOL"), 0u);
  EXPECT_EQ(Stored(u"MathInputMode"), 1u);
  store.DeleteValue(TRegRoot::CurrentUser, Key, u"MathInputMode");
  EXPECT_TRUE(QTest::qWaitFor([] { return Stored(u"MathInputMode") == 1u; }, 10000)) << "the delayed save";

  Click(Dialog->cbLineHighlight);
  EXPECT_FALSE(Form->teConsole->LineHighlight());
  EXPECT_EQ(Stored(u"ConsoleLineHighlight"), 0u);
  EXPECT_TRUE(Dialog->isVisible());
}

// A write that fails goes to the exception box; the console is changed already and the dialog stays.
TEST_F(OptionsDialogTest, AFailedWriteShowsTheBoxAndTheDialogStays) {
  Open();
  Form->teConsole->SetShowHiddenCharacters(false);
  // The key exists, so only the rewrite of the store's file can fail: no file may grow beyond a few bytes now.
  TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, Key, u"ConsoleHiddenChars", TRegValue::FromDword(0));
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  const auto keptSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = kept;
  tiny.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  bool boxShown = false;
  // Answers the box once its loop runs.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
      boxShown = true;
      box->findChild<QPushButton*>(QString("Button%1").arg(mrOk))->click();
    }
  });
  answer.start(10);
  Click(Dialog->cbShowHidden);
  answer.stop();
  setrlimit(RLIMIT_FSIZE, &kept);
  signal(SIGXFSZ, keptSignal);
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(Form->teConsole->ShowHiddenCharacters());
  EXPECT_EQ(Stored(u"ConsoleHiddenChars"), 0u) << "nothing written";
  EXPECT_TRUE(Dialog->isVisible());
}

// The command shows the dialog modally; Close ends it with result 8 and it is freed.
TEST_F(OptionsDialogTest, TheCommand) {
  QPointer<TOptionsForm> seen;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    seen = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
    opened = seen != nullptr;
    if (seen) QTest::mouseClick(seen->btnClose, Qt::LeftButton);
  });
  Form->aOptions->trigger();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(seen.isNull()) << "closed and freed";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
