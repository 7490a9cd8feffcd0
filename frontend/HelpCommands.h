// The main window's help and documentation commands: context help from the focused control, and the hypertext
// compile in a second process in developer mode.
#pragma once

#include "QBString.h"

class QWidget;
class TTextEditor;

// The selected text, else the word at the caret; blank, the text between delimiters around the caret.
String GetHelpWord(const TTextEditor& AEditor);
String GetTextAtCaret(const TTextEditor& AEditor);
// Context help for the control that has the focus (AFocus; null: none).
void HelpExecute(QWidget* AFocus);
// In developer mode, a new documentation editor.
void DocEdExecute();
// In developer mode, the program itself with "/makeht", not waited for.
void DocHtmlCompileExecute();
