// What the object managers' template shares that needs no drawable.
#include "ObjectManagerFrame.h"

char16_t ObjectManagerCharCode(const QKeyEvent* AEvent) {
  const QString text = AEvent->text();
  if (text.size() == 1) return text[0].unicode();
  const int key = AEvent->key();
  if ((AEvent->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<char16_t>(key - Qt::Key_A + 1);
  return key == Qt::Key_Backspace ? 8 : 0;
}
