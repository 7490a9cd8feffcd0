// The language's property stores of the front end: "FrontEnd" on the main window (its state, the process, the build,
// the open windows) with "console", the store of the console editor (its state, selection, caret and text).
#pragma once

#include <cstdint>

#include "MainForm.h"
#include "QBPropMan.h"

class QWidget;
class TTextEditor;

struct TVersionRecord {
  uint32_t Major = 0, Minor = 0, Release = 0, Build = 0;
};
// The front end's version: the project's version compiled in, missing parts 0.
void GetExeVersion(TVersionRecord& AVersion);
// The same as the language's version record.
TVersion GetFrontEndVersion();
// "main window", "program editor", … by the window's class (the first matching row), "form" for the others and null.
String WindowTypeName(const QWidget* AForm);
// A window class of a unit above the front end joins the table (tested after its rows); once per class.
void RegisterWindowType(bool (*AIs)(const QWidget*), const char16_t* AName);
// "console", "gallery", "mixed", else "unknown".
String GUIModeName(TGUIMode AMode);

// Thirty getters on one editor, each reading it at the moment of the read; "No editor assigned." without one.
class TTextEditorProperties : public TMultiProcPropertyStore {
 public:
  TTextEditorProperties();
  explicit TTextEditorProperties(TTextEditor* AConsole);

 private:
  TTextEditor& GetEditor() const;
  TTextEditor* FEditor = nullptr;
};

// Seventeen getters; the ten that read the main window fail with "No front end assigned." without one.
class TFrontEndProperties : public TMultiProcPropertyStore {
 public:
  TFrontEndProperties();
  // With the console's store added as "console"; a null window fails here, after the getters.
  explicit TFrontEndProperties(TQuorbexMainForm* AFrontEnd);

 private:
  TQuorbexMainForm& GetFrontEnd() const;
  TQuorbexMainForm* FFrontEnd = nullptr;
};
