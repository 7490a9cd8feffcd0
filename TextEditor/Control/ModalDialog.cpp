// Modal runs of dialogs inside the modal level's bracket.
#include "ModalDialog.h"

#include <QDialog>

#include "QBModalLevel.h"

int ShowModal(QDialog& ADialog) {
  ModalStarted();
  struct TFinish {
    ~TFinish() { ModalFinished(); }
  } finish;
  return ADialog.exec();
}
