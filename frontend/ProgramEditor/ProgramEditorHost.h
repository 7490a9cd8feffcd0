// What a program editor needs of the main window: its kernel and job road, its math input mode, its three shared
// actions, and the window
// helpers every front-end window gets when it is created. The main window implements it.
#pragma once

class IJobKernel;
class QAction;
class QWidget;
class TQBKernel;

class IProgramEditorHost {
 public:
  virtual ~IProgramEditorHost() = default;
  // The main window's kernel road; null while there is no kernel.
  virtual IJobKernel* JobKernel() const = 0;
  // The kernel whose identifiers Tab completion lists; null while there is none.
  virtual TQBKernel* Kernel() const = 0;
  // The main window's math input mode, read at every key.
  virtual bool MathInputMode() const = 0;
  // "New program", "Open program..." and "Print..." of the main window.
  virtual QAction* NewProgramAction() const = 0;
  virtual QAction* OpenProgramAction() const = 0;
  virtual QAction* PrintAction() const = 0;
  // Called once when an editor window has been built: the shading while modal dialogs run and the window list.
  virtual void AttachWindowHelpers(QWidget& AForm) = 0;
};
