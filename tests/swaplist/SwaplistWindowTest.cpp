// Swaplist's window on a list in a temporary application-data folder: creation, loading and saving byte for byte,
// the close question, the status line, the hints, the folder link and the failures that must not lose the list.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationEvents.h"
#include "QtText.h"
#include "SwaplistApp.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "QBFiles.h"
#include "QBUnprivileged.h"
#include "mainWin.h"
#include "QBTestPaths.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& APath, const std::string& ABytes) {
  fs::create_directories(APath.parent_path());
  std::ofstream(APath, std::ios::binary) << ABytes;
}

// A fresh application-data folder, the window's question, error box and folder opening recorded.
class SwaplistWindow : public ::testing::Test {
 protected:
  fs::path Root, List;
  std::vector<std::string> Questions, Errors, Opened;
  std::vector<bool> Answers;

  void SetUp() override {
    char tmpl[] = "/tmp/qbswaplist-XXXXXX";
    Root = ::mkdtemp(tmpl);
    Save("XDG_DATA_HOME", FHome);
    Save("HOME", FUserHome);
    ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
    List = Root / "data/Kestrane/Swaplist/1.0/swaplist.dat";
    TmainFrm::AskQuestion = [this](const String& ACaption, const String& AText) {
      Questions.push_back(Utf16ToUtf8(ACaption) + "|" + Utf16ToUtf8(AText));
      const bool yes = !Answers.empty() && Answers.front();
      if (!Answers.empty()) Answers.erase(Answers.begin());
      return yes;
    };
    ErrorBox = [this](const String& ACaption, const String& AMessage) {
      Errors.push_back(Utf16ToUtf8(ACaption) + "|" + Utf16ToUtf8(AMessage));
    };
    TmainFrm::OpenFolder = [this](const String& AFolder) { Opened.push_back(Utf16ToUtf8(AFolder)); };
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", FHome);
    Restore("HOME", FUserHome);
    std::error_code ec;
    fs::remove_all(Root, ec);
  }

  static void Type(TmainFrm& AForm, const QString& AText) {
    for (QChar c : AText) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(AForm.List(), &press);
    }
  }
  static void Key(TmainFrm& AForm, int AKey) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AKey == Qt::Key_Return ? QString("\r") : QString());
    QApplication::sendEvent(AForm.List(), &press);
  }
  static bool Modified(TmainFrm& AForm) { return AForm.List()->TextFile()->FileModified; }
  // The program itself (the probe, offscreen) on this application-data folder, given a script; optionally as an
  // unprivileged user. What it printed.
  std::string RunProbe(const std::string& AScript, const TUnprivilegedUser* AUser = nullptr) {
    const fs::path script = Root / "script", out = Root / "out";
    std::ofstream(script) << AScript;
    ::chmod(script.c_str(), 0644);
    fs::remove(out);
    const char* const probe = QBBuildPath(QB_SWAPLIST_PROBE);  // before the fork: the child only calls exec
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("HOME", Root.c_str(), 1);
      if (!std::freopen(script.c_str(), "r", stdin) || !std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
      if (AUser && ::getuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(AUser->Gid) != 0 || ::setuid(AUser->Uid) != 0))
        ::_exit(125);
      ::execl(probe, probe, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return "no child";
    if (!WIFEXITED(status)) return "child ended abnormally";
    return ReadBytes(out) + (WEXITSTATUS(status) == 0 ? "" : "exit|" + std::to_string(WEXITSTATUS(status)));
  }
  static std::vector<std::string> Lines(TmainFrm& AForm) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < AForm.List()->LineCount(); ++i) r.push_back(Utf16ToUtf8(AForm.List()->GetLine(i)));
    return r;
  }

 private:
  std::optional<std::string> FHome, FUserHome;
  static void Save(const char* AName, std::optional<std::string>& ASlot) {
    if (const char* v = std::getenv(AName)) ASlot = v;
  }
  static void Restore(const char* AName, const std::optional<std::string>& ASlot) {
    if (ASlot) ::setenv(AName, ASlot->c_str(), 1);
    else ::unsetenv(AName);
  }
};

const char* const Question = "List Changed|Do you want to exit and discard the changes made to the list?";

TEST_F(SwaplistWindow, FirstStartMakesTheFolderAndApplyWritesOneLineBreak) {
  TmainFrm form;
  EXPECT_EQ(form.windowTitle(), "Swaplist Editor");
  EXPECT_EQ(Utf16ToUtf8(DataFileName), List.string());
  EXPECT_EQ(Utf16ToUtf8(DataFolder), List.parent_path().string() + "/");
  EXPECT_TRUE(fs::is_directory(List.parent_path()));
  EXPECT_FALSE(fs::exists(List));
  EXPECT_EQ(Lines(form), std::vector<std::string>{""});
  EXPECT_FALSE(Modified(form));
  EXPECT_EQ(form.StatusPanelText(), "");
  form.ApplyButton()->click();
  EXPECT_EQ(ReadBytes(List), "\r\n");
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SwaplistWindow, ListsAreWrittenBackLineForLineWithCrLf) {
  const struct {
    const char* Name;
    std::string File, Written;
  } cases[] = {
      {"LF without a final break", "a b\nc d", "a b\r\nc d\r\n"},
      {"a byte-order mark", "\xEF\xBB\xBFx y\n", "x y\r\n"},
      {"trailing spaces and an empty line", "\\x y  \r\n\r\nz ", "\\x y  \r\n\r\nz \r\n"},
      {"CR line ends", "p q\rr s\r", "p q\r\nr s\r\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(List, c.File);
    TmainFrm form;
    EXPECT_FALSE(Modified(form)) << c.Name;
    form.ApplyButton()->click();
    EXPECT_EQ(ReadBytes(List), c.Written) << c.Name;
  }
  // Nothing in the list is replaced as it is typed: "\int" and a space stay as typed.
  WriteBytes(List, "");
  TmainFrm form;
  Type(form, "\\int ");
  Key(form, Qt::Key_Return);
  EXPECT_EQ(Lines(form), (std::vector<std::string>{"\\int ", ""}));
}

TEST_F(SwaplistWindow, TheCloseQuestionGuardsUnsavedChangesOnly) {
  WriteBytes(List, "a b\n");
  {
    TmainFrm form;
    form.show();
    Type(form, "x");
    // Cancel with No keeps the window and the edit; the close box with Yes closes and leaves the file alone.
    Answers = {false};
    form.CancelButton()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Modified(form));
    Answers = {true};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(Questions, (std::vector<std::string>{Question, Question}));
    EXPECT_EQ(ReadBytes(List), "a b\n");
  }
  Questions.clear();
  {
    // Edit, Apply, then the close box: no question.
    TmainFrm form;
    form.show();
    Type(form, "y");
    form.ApplyButton()->click();
    EXPECT_FALSE(Modified(form));
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(ReadBytes(List), "ya b\r\n");
  }
  {
    // OK saves and closes without a question.
    TmainFrm form;
    form.show();
    Type(form, "z");
    form.OkButton()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(ReadBytes(List), "zya b\r\n");
  }
}

TEST_F(SwaplistWindow, ASaveThatCannotCreateItsFileKeepsTheChanges) {
  TmainFrm form;
  form.show();
  Type(form, "k v");
  fs::remove_all(List.parent_path());  // the folder gone while the window runs
  form.OkButton()->click();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].rfind("Swaplist Editor|Cannot create file \"" + List.string() + "\". ", 0), 0u) << Errors[0];
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(Modified(form));
  Answers = {false};
  EXPECT_FALSE(form.close());
  EXPECT_EQ(Questions, std::vector<std::string>{Question});
}

TEST_F(SwaplistWindow, BadStartsShowTheErrorAndAnEmptyList) {
  // A list that cannot be read (a folder in its place): the error, then an empty list without changes.
  fs::create_directories(List);
  {
    TmainFrm form;
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].rfind("Swaplist Editor|", 0), 0u);
    EXPECT_EQ(Lines(form), std::vector<std::string>{""});
    EXPECT_FALSE(Modified(form));
  }
  Errors.clear();
  // No application-data folder at all: an empty link, the folder's creation refused, every save refused.
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  TmainFrm form;
  EXPECT_EQ(DataFileName, u"");
  EXPECT_EQ(DataFolder, u"");
  EXPECT_EQ(Errors, std::vector<std::string>{"Swaplist Editor|Unable to create directory"});
  EXPECT_NE(form.LinkLabel()->text().indexOf("Data file location: <a href=\"#dfn\"></a>"), -1)
      << form.LinkLabel()->text().toStdString();
  Type(form, "a");
  form.ApplyButton()->click();
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[1].rfind("Swaplist Editor|Cannot create file", 0), 0u) << Errors[1];
  EXPECT_TRUE(Modified(form));
}

TEST_F(SwaplistWindow, TheMachineWideListIsNeitherReadNorCopied) {
  const fs::path common = Root / "common";
  WriteBytes(common / "Kestrane/Swaplist/1.0/swaplist.dat", "\\a b\r\n");
  ::setenv("XDG_DATA_DIRS", common.c_str(), 1);
  TmainFrm form;
  ::unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(Lines(form), std::vector<std::string>{""});
  EXPECT_FALSE(fs::exists(List));
}

TEST_F(SwaplistWindow, StatusLineFollowsTheCaretAndHintsReplaceIt) {
  std::string text;
  for (int i = 1; i <= 17; ++i) text += "c" + std::to_string(i) + " r\n";
  WriteBytes(List, text);
  TmainFrm form;
  form.show();
  EXPECT_EQ(form.StatusPanelText(), "Line 1 of 17.");
  // Enter at the end of line 5: the count shown already holds the new line.
  form.List()->TextFile()->CaretPos().SetPoint(5, 4, false);
  Key(form, Qt::Key_Return);
  EXPECT_EQ(form.StatusPanelText(), "Line 6 of 18.");
  // A selection shows its moving end.
  form.List()->TextFile()->CaretPos().SetPoint(0, 9, false);
  form.List()->TextFile()->CaretPos().SetPoint(0, 3, true);
  EXPECT_EQ(form.StatusPanelText(), "Line 4 of 18.");

  // The buttons' hints take the whole bar; one replaced by another stays in simple mode; the list has none.
  EXPECT_TRUE(form.ApplyButton()->toolTip().isEmpty());
  TApplicationEvents::SetHint(form.ApplyButton()->statusTip());
  EXPECT_TRUE(form.SimplePanel());
  EXPECT_EQ(form.SimpleText(), "Saves the changes made to the list.");
  TApplicationEvents::SetHint(form.OkButton()->statusTip());
  EXPECT_TRUE(form.SimplePanel());
  EXPECT_EQ(form.SimpleText(), "Saves the changes made to the list and closes this window.");
  form.List()->TextFile()->CaretPos().SetPoint(0, 17, false);  // moved while the hint shows
  TApplicationEvents::SetHint(QString());
  EXPECT_FALSE(form.SimplePanel());
  EXPECT_EQ(form.SimpleText(), "");
  EXPECT_EQ(form.StatusPanelText(), "Line 18 of 18.");
  EXPECT_EQ(form.CancelButton()->statusTip(), "Closes this window without saving the changes made to the list.");
}

TEST_F(SwaplistWindow, TheLinkOpensTheFolderForItsOwnIdOnly) {
  TmainFrm form;
  emit form.LinkLabel()->linkActivated("#other");
  emit form.LinkLabel()->linkActivated("https://example.org/");
  EXPECT_TRUE(Opened.empty());
  emit form.LinkLabel()->linkActivated("#dfn");
  EXPECT_EQ(Opened, std::vector<std::string>{List.parent_path().string() + "/"});
}

// A save cut off part-way (the file-size limit of a child process) keeps the old list byte for byte and the
// document modified: the list is written beside the old one and renamed over it only when complete.
TEST_F(SwaplistWindow, ASaveCutOffPartWayKeepsTheOldList) {
  const std::string old = "\\old list\r\n";
  WriteBytes(List, old);
  const fs::path script = Root / "script", out = Root / "out";
  {
    std::ofstream s(script);
    s << "type " << std::string(20000, 'n') << "\nclick apply\ndump\n";
  }
  const char* const probe = QBBuildPath(QB_SWAPLIST_PROBE);  // before the fork: the child only calls exec
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::freopen(script.c_str(), "r", stdin) || !std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
    ::execl(probe, probe, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const std::string printed = ReadBytes(out);
  EXPECT_NE(printed.find("box|Swaplist Editor|"), std::string::npos) << printed.substr(0, 300);
  EXPECT_NE(printed.find("modified|1"), std::string::npos) << printed.substr(0, 300);
  EXPECT_EQ(ReadBytes(List), old);
  // No half-written file is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(List.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A list whose bytes are no valid UTF-8 (a Latin-1 "é", FF FE) is shown with a notice, and Apply, bare or after an
// edit elsewhere, writes every byte the user did not edit back unchanged.
TEST_F(SwaplistWindow, AListThatIsNoUtf8KeepsItsBytes) {
  const std::string bytes = "caf\xE9 \xFF\xFE\r\n\\a b\r\n";
  WriteBytes(List, bytes);
  TmainFrm form;
  form.show();
  EXPECT_EQ(form.EncodingNotice(), "Not valid UTF-8: kept byte for byte (Windows-1252)");
  EXPECT_EQ(Lines(form)[0], "caf\xC3\xA9 \xC3\xBF\xC3\xBE");
  form.ApplyButton()->click();
  EXPECT_EQ(ReadBytes(List), bytes);
  form.List()->TextFile()->CaretPos().SetPoint(0, 1, false);
  Type(form, "x");
  form.ApplyButton()->click();
  EXPECT_EQ(ReadBytes(List), "caf\xE9 \xFF\xFE\r\nx\\a b\r\n");
  EXPECT_TRUE(Errors.empty());
  WriteBytes(List, "\\b c\r\n");
  TmainFrm valid;
  EXPECT_EQ(valid.EncodingNotice(), "");
}

// As an ordinary user (root writes and reads anything): a read-only list is not replaced by Apply, and after a
// list could not be read, saving asks first; a No keeps the file and the window, a Yes writes where the user may.
TEST_F(SwaplistWindow, AsAnOrdinaryUserProtectedListsAreNotReplacedUnasked) {
  std::string why;
  const TUnprivilegedUser user = TUnprivilegedUser::Find(why);
  if (!why.empty()) GTEST_SKIP() << why;
  const bool root = geteuid() == 0;
  // The system's reason in the user's language, as the program gives it.
  const std::string old = "\\old list\r\n",
                    denied = "Cannot create file \"" + List.string() + "\". " + Utf16ToUtf8(ErrnoText(EACCES));
  const std::string notRead =
      "box|List Not Read|The list file could not be read when this window opened. Do you want to replace it with the "
      "list shown here?|";
  const struct {
    const char* Name;
    mode_t Mode;
    bool Foreign;
    const char* Script;
    std::vector<std::string> Printed;  // in this order
    std::string After;
  } cases[] = {
      {"read-only", 0444, false, "type z\nclick apply\ndump\n",
       {"box|Swaplist Editor|" + denied + "|ok", "modified|1"}, old},
      {"another user's, read-only", 0444, true, "type z\nclick ok\n",
       {"box|Swaplist Editor|" + denied + "|ok", "close|refused"}, old},
      {"unreadable", 0000, false, "click apply\nanswer yes\nclick apply\ndump\n",
       {"box|Swaplist Editor|Cannot open file", notRead + "no", notRead + "yes", "box|Swaplist Editor|" + denied,
        "line|"},
       old},
      {"write-only", 0200, false, "click ok\nanswer yes\nclick apply\ndump\n",
       {"box|Swaplist Editor|Cannot open file", notRead + "no", "close|refused", notRead + "yes", "modified|0"},
       "\r\n"},
  };
  fs::permissions(Root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const auto& c : cases) {
    if (c.Foreign && !root) continue;
    WriteBytes(List, old);
    if (root) {
      for (const fs::path& p : {Root / "data", Root / "data/Kestrane", Root / "data/Kestrane/Swaplist",
                                List.parent_path()})
        ASSERT_EQ(::chown(p.c_str(), user.Uid, user.Gid), 0);
      ASSERT_EQ(::chown(List.c_str(), c.Foreign ? 0 : user.Uid, c.Foreign ? 0 : user.Gid), 0);
    }
    ::chmod(List.c_str(), c.Mode);
    const std::string printed = RunProbe(c.Script, &user);
    size_t at = 0;
    for (const std::string& expected : c.Printed) {
      const size_t found = printed.find(expected, at);
      EXPECT_NE(found, std::string::npos) << c.Name << ": " << expected << "\nin:\n" << printed;
      if (found != std::string::npos) at = found + expected.size();
    }
    struct stat st {};
    ASSERT_EQ(::stat(List.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Mode) << c.Name;
    ::chmod(List.c_str(), 0600);
    EXPECT_EQ(ReadBytes(List), c.After) << c.Name;
    fs::remove(List);
  }
}

}  // namespace
