// TQuorbexMainForm: the kept settings, the start-up after the window first activates ("startup.prg", the first-run
// welcome) and the command-line modes.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include "ConsoleInput.h"
#include "DocumentationPort.h"
#include "GrphTest.h"
#include "MainForm.h"
#include "MainFormLayout.h"
#include "MainFormSettings.h"
#include "QtPlatformServices.h"
#include "QtText.h"
#include "StartMode.h"
#include "StartupFile.h"
#include "TDMB.h"
#include "WinMgrForm.h"

namespace {
// Posted by the first activation; handled once the activation has returned.
const QEvent::Type StartupEvent = static_cast<QEvent::Type>(QEvent::User + 1);
}  // namespace

void TQuorbexMainForm::SetMathInputMode(bool AValue) {
  FConsoleInput->MathInputMode = AValue;
  DelaySaveSettings(csMathIM);
}

void TQuorbexMainForm::LoadSettings(TClientSettings ASettings) { FSettings->LoadSettings(ASettings); }
void TQuorbexMainForm::SaveSettings(TClientSettings ASettings) { FSettings->SaveSettings(ASettings); }
void TQuorbexMainForm::DelaySaveSettings(TClientSettings ASettings) { FSettings->DelaySaveSettings(ASettings); }
void TQuorbexMainForm::DelaySaveSettingsTimerTimer() { FSettings->DelaySaveSettingsTimerTimer(); }
TClientSettings TQuorbexMainForm::PendingSettings() const { return FSettings->Pending(); }
bool TQuorbexMainForm::FirstRun() const { return FSettings->FirstRun(); }

String TQuorbexMainForm::StoragePath() const { return ::StoragePath(); }

const TQuorbexObject* TQuorbexMainForm::RunScriptFile(const String& AFileName, bool ASynchronous) {
  if (!FKernel) return nullptr;
  const std::optional<String> text = StorageScriptText(AFileName);
  if (!text) return nullptr;
  if (ASynchronous) return FKernel->Evaluate(*text);
  // Queued like a console line, so its output is printed and counted like one.
  FJobKernel->EvaluateAsync(*text);
  return nullptr;
}

void TQuorbexMainForm::ShowWelcome() {
  // Stored first: the welcome is offered once even when the program ends while it is open.
  SaveSettings(csFirstRun);
  const QIcon icon = QApplication::windowIcon();
  const int32_t answer = MsgBox(u"Welcome to Quorbex")
                             .Text(u"Do you want to open the quick start guide?")
                             .CustomIcon(&icon)
                             .YesNo()
                             .ClearFlag(tfAllowDialogCancellation)
                             .Execute();
  if (answer == mrYes) DocumentationPort().OpenTopic(u"Quick start guide");
}

void TQuorbexMainForm::WMStartup() {
  RunScriptFile(u"startup.prg", false);
  if (FirstRun()) ShowWelcome();
}

void TQuorbexMainForm::StartupTimerTimer() {
  std::vector<QByteArray> bytes;
  for (const QString& a : CommandLine) bytes.push_back(a.toUtf8());
  std::vector<const char*> argv;
  for (const QByteArray& b : bytes) argv.push_back(b.constData());
  // Lower-cased as the user's language does it.
  const QString first = QLocale::system().toLower(QStr(FirstParameter(static_cast<int>(argv.size()), argv.data())));
  switch (StartModeOf(FromQStr(first))) {
    case smMakeHypertext:
      DocumentationPort().CompileHypertext();
      // Ends the event loop without the close query: no "exit.prg", no question.
      QCoreApplication::exit(0);
      break;
    case smGraphicsTest:
      TGrphTest::RunTests(*this);
      break;
    default:
      break;
  }
}

bool TQuorbexMainForm::event(QEvent* AEvent) {
  if (AEvent->type() == StartupEvent) {
    WMStartup();
    return true;
  }
  if (AEvent->type() == TGUIModeEvent::EventType) {
    ApplyGUIMode(static_cast<TGUIModeEvent*>(AEvent)->Mode);
    return true;
  }
  return QWidget::event(AEvent);
}

void TQuorbexMainForm::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && !FHasActivated) {
    FHasActivated = true;
    QCoreApplication::postEvent(this, new QEvent(StartupEvent));
  } else if (AEvent->type() == QEvent::WindowStateChange) {
    DelaySaveSettings(csFormSize);
  } else if (AEvent->type() == QEvent::WindowTitleChange) {
    TWndMgr::CaptionChanged(this);
  }
}

void TQuorbexMainForm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  FormResize();
  SnapFullscreen();
}
