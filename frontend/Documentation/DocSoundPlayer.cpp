// A sound on a line of a rendered topic: played through the sound engine's one stream.
#include "DocSoundPlayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ClientDefs.h"
#include "QBFormat.h"

TSoundPlayer::TSoundPlayer(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  FPlay = new QToolButton(this);
  FPlay->setText(QStringLiteral("Play"));
  FStop = new QToolButton(this);
  FStop->setText(QStringLiteral("Stop"));
  FInfo = new QLabel(this);
  layout->addWidget(FPlay);
  layout->addWidget(FStop);
  layout->addWidget(FInfo, 1);
  connect(FPlay, &QToolButton::clicked, this, [this] {
    try {
      FSound.Stop();
      FSound.Play();
    } catch (const Exception& e) {
      // No device is no reason to lose the page: the message says what failed.
      FInfo->setText(QString::fromStdString(Utf16ToUtf8(e.Message())));
    }
  });
  connect(FStop, &QToolButton::clicked, this, [this] { FSound.Stop(); });
}

int TSoundPlayer::PreferredHeight() { return DpiScale(32); }

void TSoundPlayer::SetSound(const TQBSound& ASound) {
  FSound = ASound.Clone();
  FInfo->setText(QString::fromStdString(Utf16ToUtf8(
      Format(u"%.2f s, %d Hz, %d bits", FSound.Duration(), FSound.FSampleFrequency, FSound.FBitsPerSample))));
}
