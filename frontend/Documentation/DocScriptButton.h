// The "Run" button of a rendered topic and the window its result opens in.
#pragma once

#include <QPushButton>
#include <functional>

#include "QBObjects.h"
#include "QBString.h"

class TScriptButton : public QPushButton {
 public:
  explicit TScriptButton(QWidget* AOwner);
  String Script;
  // Runs Script in a kernel of this click alone, unrestricted but within the examples' time limit, and shows a
  // result that is not the null value in a new window. Failures reach the application's error handling.
  void Click();
};

// How a Run button's result is shown: the object windows install theirs; until then a plain window of its own
// (a pixmap as its picture, anything else as its explained output).
using TShowDocObject = std::function<void(const TQuorbexObject& AValue)>;
void SetShowDocObject(TShowDocObject AShow);
void ShowDocObject(const TQuorbexObject& AValue);
