// The base of the 3D settings frames: the shared frame base with the edited drawable as a TDrawable3D, the size hint
// that makes room for the fields, named controls, the frame classes by name and the modal settings window.
#pragma once

#include "SettingsFrame.h"

class TDrawable3D;
class TFrameEdit;

class TDrawableOptionsFrm3D : public TSettingsFrame {
 public:
  // The frame registered under AClassName (a drawable's OptionsFormClass), or nullptr.
  static TDrawableOptionsFrm3D* CreateByClassName(const String& AClassName, QWidget* AOwner,
                                                  TDrawable3D* ADrawable);

  TDrawable3D* Drawable() const;
  // The pending edits go to the previous drawable, then the controls are filled from ADrawable.
  void Reassign(TDrawable3D* ADrawable);
  // Room for the whole content of the field scroll box, up to 1000 × 760 pixels (then it scrolls).
  QSize sizeHint() const override;

  // AFrame on APanel, without border, filling it.
  static void Embed(TDrawableOptionsFrm3D* AFrame, QWidget* APanel) { EmbedFrame(AFrame, APanel, false); }

 protected:
  TDrawableOptionsFrm3D(QWidget* AOwner, TDrawable3D* ADrawable);
  // The frame is as large as its content (trimmed for embedding): no room is asked for beyond it.
  bool FFitsContent = false;

  // The fields' layout (see BuildFieldGrid), without a name label.
  QGridLayout* BuildFieldFrame(bool AWithApply = true, QWidget* APanel = nullptr) {
    return BuildFieldGrid(false, AWithApply, APanel);
  }
  // Places a widget on the tool bar after the page buttons (an "Apply" button of the bar).
  void AddToPageBar(QWidget* AWidget);
  // The drawable as the frame's class; another class is the caller's error ("Invalid class typecast").
  template <class T>
  T& Edited() const {
    return EditedAs<T>(Drawable());
  }
};

// A control of a frame under its name (drivers and tests find the controls by it).
template <class W>
W* Named(W* AWidget, const char* AName) {
  AWidget->setObjectName(QString::fromLatin1(AName));
  return AWidget;
}

// A single-line edit field of the frames under its name, AWidth pixels wide unless its layout stretches it (the
// editor control alone would ask for far more).
TFrameEdit* NewField3D(QWidget* AParent, const char* AName, int AWidth = 120);

// The settings window of ADrawable as its ShowOptionsForm shows it, not yet shown: its frame filling a dialog
// captioned like the frame, owned by AParent or else by the window holding the drawable's view. nullptr when no
// frame class of that name exists.
std::unique_ptr<QDialog> NewSettingsWindow3D(TDrawable3D& ADrawable, QWidget* AParent);
// The frame inside a window made by NewSettingsWindow3D.
TDrawableOptionsFrm3D* SettingsWindowFrame3D(const QDialog& AWindow);
// Installs the modal settings window as the scene graph's settings service (once; the 3D view calls it).
void InstallDrawable3DOptionsFrames();
