// The least sound player a rendered topic needs: play and stop buttons and the sound's length, on a copy of it.
#pragma once

#include <QWidget>

#include "qbsounds.h"

class QLabel;
class QToolButton;

class TSoundPlayer : public QWidget {
 public:
  explicit TSoundPlayer(QWidget* AOwner);
  // 32 pixels at 96 pixels per inch, scaled with the screen.
  static int PreferredHeight();
  // The player keeps its own copy.
  void SetSound(const TQBSound& ASound);
  const TQBSound& Sound() const { return FSound; }

 private:
  TQBSound FSound;
  QToolButton* FPlay;
  QToolButton* FStop;
  QLabel* FInfo;
};
