// The documentation system as the main window reaches it: opening a topic and compiling the hypertext. The
// documentation browser and compiler plug in here; without them a topic opens nowhere and compiling fails with a
// message.
#pragma once

#include <functional>

#include "QBString.h"

class IDocumentationPort {
 public:
  virtual ~IDocumentationPort() = default;
  // The topic in the existing documentation window, else in a new one.
  virtual void OpenTopic(const String& ATopic) = 0;
  // Context help for a word: its topic when it has one, else the home page with the index (also for a blank word).
  virtual void ShowHelp(const String&) {}
  // The help commands' ways in: a topic, the home page when it has none; the home topic in a new window with the
  // index.
  virtual void ShowHelpTopic(const String& ATopic, bool ANewWindow) {
    (void)ANewWindow;
    ShowHelp(ATopic);
  }
  virtual void OpenHomeTopic() { ShowHelp(String()); }
  // The documentation editor with a kernel of its own; its refusal raises.
  virtual void OpenDocEditor() {}
  // The hypertext documentation from its sources; failures raise.
  virtual void CompileHypertext() = 0;
};

// The installed port (a default one that has neither browser nor compiler when none is installed).
IDocumentationPort& DocumentationPort();
// Installs APort (null: the default); the caller keeps it alive while installed.
void SetDocumentationPort(IDocumentationPort* APort);

// The documentation compiler, which the program installs; every port's CompileHypertext runs it. Without one,
// compiling fails with a message.
void SetHypertextCompiler(std::function<void()> ACompiler);
void RunHypertextCompiler();
