// TDocSrcFrm, the window with a topic's markup, read-only and coloured as markup; owned by nothing but itself.
#pragma once

#include <QWidget>

#include <memory>

class TQBRefFormattingProcessor;
class TTextEditor;

class TDocSrcFrm : public QWidget {
 public:
  // Hidden, captioned "Source", with its fader and window watcher; freed when closed.
  TDocSrcFrm();
  ~TDocSrcFrm() override;

  TTextEditor* teDocSource = nullptr;

 protected:
  void moveEvent(QMoveEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  std::unique_ptr<TQBRefFormattingProcessor> QBRefFormattingProcessor;
};
