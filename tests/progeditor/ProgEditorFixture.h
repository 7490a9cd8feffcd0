// Shared helpers of the program editor's tests: event processing, a main window stand-in with a recording kernel
// road, answers to the message boxes a call shows, temporary files.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrontEndPorts.h"
#include "ProgramEditorHost.h"
#include "QtText.h"
#include "TaskDialog.h"

inline void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

template <typename F>
bool WaitFor(F ADone, int AMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!ADone()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The kernel's road as a list of the texts queued.
class TRecordingJobs : public IJobKernel {
 public:
  std::vector<String> Queued;
  bool EvaluateAsync(const String& AExpr) override {
    Queued.push_back(AExpr);
    return true;
  }
  bool AsyncRunning() const override { return false; }
  TFormatOptions FormatOptions() const override { return TFormatOptions(); }
};

// The main window as the editors see it: its three actions, its kernel road, the helpers it attaches.
class TTestHost : public IProgramEditorHost {
 public:
  TRecordingJobs Jobs;
  QAction New{"New program"}, Open{"Open program..."}, Print{"Print..."};
  int32_t Attached = 0;
  TQBKernel* KernelOfHost = nullptr;
  bool Math = true;
  IJobKernel* JobKernel() const override { return const_cast<TRecordingJobs*>(&Jobs); }
  TQBKernel* Kernel() const override { return KernelOfHost; }
  bool MathInputMode() const override { return Math; }
  QAction* NewProgramAction() const override { return const_cast<QAction*>(&New); }
  QAction* OpenProgramAction() const override { return const_cast<QAction*>(&Open); }
  QAction* PrintAction() const override { return const_cast<QAction*>(&Print); }
  void AttachWindowHelpers(QWidget&) override { ++Attached; }
};

// The program windows owned by AOwner (no Q_OBJECT: found by their C++ type).
class TProgramEditor;
template <typename T = TProgramEditor>
int32_t WindowsOf(const QObject& AOwner) {
  int32_t n = 0;
  for (QObject* child : AOwner.children()) n += dynamic_cast<T*>(child) != nullptr;
  return n;
}

// A message box as the user met it, and the button pressed.
struct TSeenBox {
  QString Caption, Main, Second, Details;  // the details even while collapsed
  std::vector<QString> Buttons;
};

inline QString LabelText(QWidget& AForm, const char* AName) {
  auto* label = AForm.findChild<QLabel*>(AName);
  return label && label->isVisibleTo(&AForm) ? label->text() : QString();
}

// Answers every message box shown while it lives with the next modal result of its list (mrCancel when the list
// is used up); AInside runs while a box shows, before it is answered.
class TBoxAnswers {
 public:
  explicit TBoxAnswers(std::vector<int32_t> AResults, std::function<void()> AInside = nullptr)
      : FResults(std::move(AResults)), FInside(std::move(AInside)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start(5);
  }
  std::vector<TSeenBox> Seen;

 private:
  std::vector<int32_t> FResults;
  std::function<void()> FInside;
  QTimer FTimer;
  void Poll() {
    auto* form = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible()) return;
    auto* details = form->findChild<QLabel*>("ExpandedText");
    TSeenBox box{form->windowTitle(), LabelText(*form, "Title"), LabelText(*form, "Text"),
                 details ? details->text() : QString(), {}};
    for (QPushButton* b : form->findChildren<QPushButton*>()) box.Buttons.push_back(b->text().remove('&'));
    Seen.push_back(box);
    if (FInside) FInside();
    const int32_t result = Seen.size() <= FResults.size() ? FResults[Seen.size() - 1] : mrCancel;
    if (auto* b = form->findChild<QPushButton*>(QString("Button%1").arg(result))) b->click();
    else form->done(result);
  }
};

// A private folder for the test's files, removed afterwards.
class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                          "/qbprogedXXXXXX";
    Path = mkdtemp(pattern.data());
  }
  ~TTempFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
  std::string File(const std::string& AName) const { return Path + "/" + AName; }
  std::string Path;
};

inline void WriteBytes(const std::string& AFile, const std::string& ABytes) {
  std::ofstream(AFile, std::ios::binary) << ABytes;
}

inline std::string ReadBytes(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
