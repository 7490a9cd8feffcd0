// The save-as-SVG dialog: its file type and extra fields, Cancel writing nothing, a size error or a missing folder
// shown and the dialog kept open, and the confirmed fields reaching the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include "SaveAsSVGDialog.h"
#include "VisCtl2D.h"

namespace {

// Runs AStep on the dialog once it is shown.
void WhenDialogShows(std::function<void(TSaveAsSVGFileDialog&)> AStep) {
  // The dialog blocks its caller, so this must be called before SaveAsSVG: the zero timer then
  // fires in the dialog's event loop. AStep is captured by copy because the callback runs after
  // this function has returned.
  QTimer::singleShot(0, [AStep] {
    auto* dialog = qobject_cast<TSaveAsSVGFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    AStep(*dialog);
  });
}

// Confirms the dialog; the error box that comes up inside accept is read and closed once it is the modal window.
void AcceptReadingTheErrorBox(TSaveAsSVGFileDialog& D, QString& ACaption, QString& AMessage) {
  // D.accept does not return while the error box is open, so something inside the box's event loop
  // has to close it. The timer does that, and being local it can't outlive the references it
  // captures.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Until the box appears the active modal widget is the dialog itself; keep polling then.
    if (!box || box == &D) return;
    // Stopped before the click, so a further tick can't come in while the box is closing.
    poll.stop();
    ACaption = box->windowTitle();
    if (auto* text = box->findChild<QLabel*>("Text")) AMessage = text->text();
    // The box takes no cancellation; it closes through its button.
    if (auto* ok = box->findChild<QPushButton*>()) ok->click();
    // Covers a box without a button or one the click left open; accept would otherwise wait
    // forever.
    if (box->isVisible()) box->done(0);
  });
  poll.start(10);
  D.accept();
  poll.stop();
}

class SvgExportDialog : public ::testing::Test {
 protected:
  TVisCtl2D Ctl;
  // The process id keeps test runs going on at the same time out of each other's folder, which
  // TearDown deletes.
  std::filesystem::path Dir =
      std::filesystem::temp_directory_path() / ("qb-svg-dialog-" + std::to_string(getpid()));
  std::filesystem::path File = Dir / "diagram.svg";
  void SetUp() override {
    // This size is what the dialog offers as width and height, and its 4:3 shape gives the derived
    // height below.
    Ctl.resize(400, 300);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  static QLineEdit& Edit(TSaveAsSVGFileDialog& D, const char* AName) {
    auto* edit = D.findChild<QLineEdit*>(AName);
    // A reference can't be null, so a missing field is reported by an exception that carries its
    // name.
    if (!edit) throw std::runtime_error(AName);
    return *edit;
  }
  void Choose(TSaveAsSVGFileDialog& D) {
    D.setDirectory(QString::fromStdString(Dir.string()));
    D.selectFile("diagram.svg");
  }
};

TEST_F(SvgExportDialog, FieldsAndCancel) {
  // The expectations sit in a callback; without this flag the test would pass even if no dialog
  // ever came up.
  bool shown = false;
  WhenDialogShows([&](TSaveAsSVGFileDialog& d) {
    shown = true;
    EXPECT_EQ(d.windowTitle(), "Save as SVG");
    EXPECT_EQ(d.nameFilters(), QStringList{"SVG images (*.svg)"});
    EXPECT_EQ(d.defaultSuffix(), "svg");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(Edit(d, "svgTitle").text(), "");
    EXPECT_EQ(Edit(d, "svgDescription").text(), "");
    EXPECT_EQ(Edit(d, "svgWidth").text(), "400");
    EXPECT_EQ(Edit(d, "svgHeight").text(), "300");
    ASSERT_NE(d.findChild<QCheckBox*>("svgStretch"), nullptr);
    EXPECT_FALSE(d.findChild<QCheckBox*>("svgStretch")->isChecked());
    // A valid target is chosen before cancelling, so the absent file is due to Cancel and not to a
    // missing name.
    Choose(d);
    d.reject();
  });
  Ctl.SaveAsSVG();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(SvgExportDialog, SizeErrorKeepsItOpenAndTheConfirmedFieldsReachTheFile) {
  QString caption, message;
  bool stillOpen = false;
  WhenDialogShows([&](TSaveAsSVGFileDialog& d) {
    Choose(d);
    Edit(d, "svgTitle").setText("My diagram");
    Edit(d, "svgWidth").setText("abc");
    AcceptReadingTheErrorBox(d, caption, message);
    stillOpen = d.isVisible();
    Edit(d, "svgWidth").setText("10cm");
    // An empty height is derived from the width and the control's proportions, in the same unit:
    // 10cm times 300/400 is 7.5cm.
    Edit(d, "svgHeight").setText("");
    d.accept();
  });
  Ctl.SaveAsSVG();
  EXPECT_EQ(caption, "Save as SVG");
  EXPECT_EQ(message, "'abc' is not a valid floating point value");
  EXPECT_TRUE(stillOpen);
  std::ifstream in(File, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file begins with the UTF-8 byte order mark.
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("width=\"10cm\" height=\"7.5cm\""), std::string::npos) << bytes.substr(0, 400);
  EXPECT_NE(bytes.find("<title>My diagram</title>"), std::string::npos);
}

TEST_F(SvgExportDialog, AFileInAMissingFolderKeepsItOpenAndWritesNothing) {
  const std::filesystem::path missing = Dir / "missing" / "diagram.svg";
  QString caption, message;
  bool stillOpen = false;
  WhenDialogShows([&](TSaveAsSVGFileDialog& d) {
    d.setDirectory(QString::fromStdString(Dir.string()));
    d.selectFile("missing/diagram.svg");
    AcceptReadingTheErrorBox(d, caption, message);
    stillOpen = d.isVisible();
    d.reject();
  });
  Ctl.SaveAsSVG();
  EXPECT_EQ(caption, "Save as SVG");
  EXPECT_EQ(message.toStdString(), "The folder \"" + missing.parent_path().string() + "\" does not exist.");
  EXPECT_TRUE(stillOpen);
  // The parent folder is checked, not just the file: the dialog must not create the folder on its
  // own either.
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

}  // namespace
