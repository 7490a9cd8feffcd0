// qbfe-probe's object-window commands.
#include "qbfe-probe-objects.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <iostream>
#include <memory>

#include "Gallery.h"
#include "MainForm.h"
#include "QBException.h"
#include "QBFailures.h"
#include "QBKernel.h"
#include "QtText.h"
#include "SndPlayer.h"
#include "TextEditor.h"

namespace {

// Carries out script commands on object windows found by caption, and evaluates expressions in the
// kernel. ObjectWindowCommand returns false for a command it does not know, without calling AThen,
// so the caller can try elsewhere. Otherwise AThen lets the script go on: most paths reach the
// call at the end, while a playerwait that has found its player calls it from a timer and a menu
// item that can be triggered calls it just before the trigger. The state words given here are both
// printed by "player" and compared by "playerwait".
const char* StateName(TSoundState AState) {
  switch (AState) {
    case sndPlaying: return "playing";
    case sndPaused: return "paused";
    default: return "stopped";
  }
}

// The window whose caption is the longest leading run of words that names one; the rest follows.
QWidget* SplitCaption(const QString& AArgs, QString& ARest, const std::function<QWidget*(const QString&)>& AWindowNamed) {
  const QStringList words = AArgs.split(' ');
  // Starts one word short of the whole, so something is left for the item. With a window "My
  // Sound", the text "My Sound Play again" fails as "My Sound Play", then matches as "My Sound"
  // and leaves "Play again". A single word finds nothing.
  for (qsizetype n = words.size() - 1; n >= 1; --n)
    if (QWidget* w = AWindowNamed(words.mid(0, n).join(' '))) {
      ARest = words.mid(n).join(' ');
      return w;
    }
  return nullptr;
}

// The menu a user opens in the window: a text window's views, a player's menu, else the first menu of the window.
QMenu* WindowMenu(QWidget* AWindow) {
  if (auto* t = dynamic_cast<TTextQBOForm*>(AWindow)) return t->ContextMenu();
  if (auto* p = AWindow->findChild<TSoundPlayer*>()) return p->ContextMenu();
  return AWindow->findChild<QMenu*>();
}

}  // namespace

bool ObjectWindowCommand(const QString& ACmd, const QString& AArgs, int& ACode,
                         const std::function<QWidget*(const QString&)>& AWindowNamed,
                         const std::function<void()>& AThen) {
  if (ACmd == "player") {
    QWidget* w = AWindowNamed(AArgs);
    auto* player = w ? w->findChild<TSoundPlayer*>() : nullptr;
    if (!player) {
      std::cerr << "qbfe-probe: no player window " << AArgs.toStdString() << '\n';
      ACode = 2;
    } else {
      std::cout << "player|" << StateName(player->State()) << '|'
                << player->TimeText().toStdString() << std::endl;
    }
  } else if (ACmd == "playerwait") {
    // playerwait CAPTION STATE: up to 10 s for the player to reach the state.
    const QString caption = AArgs.section(' ', 0, -2), state = AArgs.section(' ', -1);
    // The last word is the state and all before it the caption, which may therefore contain
    // spaces.
    QWidget* w = AWindowNamed(caption);
    TSoundPlayer* player = w ? w->findChild<TSoundPlayer*>() : nullptr;
    if (!player) {
      std::cerr << "qbfe-probe: no player window " << caption.toStdString() << '\n';
      ACode = 2;
    } else {
      // The player owns the timer and is also the context of the connection, so neither outlives
      // it.
      auto* timer = new QTimer(player);
      auto started = std::make_shared<QElapsedTimer>();
      started->start();
      // ACode is captured by reference and written after this function has returned, so the
      // caller's variable must live until AThen has run.
      QObject::connect(timer, &QTimer::timeout, player, [=, &ACode] {
        const bool reached = state == StateName(player->State());
        // The state is tested before the time, so reaching it on the last tick still succeeds. A
        // word that is no state name runs the full 10 s and fails with code 1.
        if (!reached && started->elapsed() < 10000) return;
        // Stopped at once, as deleteLater() acts only later and AThen could run events that let
        // the timer fire again.
        timer->stop();
        timer->deleteLater();
        if (!reached) {
          std::cerr << "qbfe-probe: the player did not reach " << state.toStdString() << '\n';
          ACode = 1;
        }
        AThen();
      });
      timer->start(10);
      return true;
    }
  } else if (ACmd == "menu") {
    QString item;
    QWidget* w = SplitCaption(AArgs, item, AWindowNamed);
    QMenu* menu = w ? WindowMenu(w) : nullptr;
    QAction* action = nullptr;
    if (menu) {
      // Emitted by hand so that handlers which update the menu on opening have run before its
      // items are read.
      emit menu->aboutToShow();
      for (QAction* a : menu->actions())
        if (a->text() == item) action = a;
    }
    if (!action) {
      std::cerr << "qbfe-probe: no menu item for " << AArgs.toStdString() << '\n';
      ACode = 2;
    } else if (!action->isEnabled()) {
      // A disabled item is an answer, not a failure, so ACode stays as it was.
      std::cout << "menu|disabled" << std::endl;
    } else {
      // As input: a dialog the item opens runs while the script goes on.
      AThen();
      action->trigger();
      return true;
    }
  } else {
    return false;
  }
  AThen();
  return true;
}

void EvalCommand(TQuorbexMainForm& AForm, const QString& AExpr) {
  String text;
  try {
    const TQuorbexObject* result = AForm.Kernel()->Evaluate(FromQStr(AExpr));
    if (const auto* failure = QBOCast<TQuorbexFailure>(result)) text = u"failure: " + failure->FailureReason();
    else if (result) text = result->ExplainedOutput(AForm.Kernel()->FormatOptions());
  } catch (const Exception& e) {
    text = u"failure: " + e.Message();
  }
  // An empty text still prints one bare "eval|" line, because splitting an empty string gives one
  // empty part.
  for (const QString& line : QStr(text).split(QStringLiteral("\r\n"))) std::cout << "eval|" << line.toStdString() << '\n';
  std::cout.flush();
}
