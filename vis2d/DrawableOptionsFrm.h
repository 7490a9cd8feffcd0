// The base of the 2D settings frames: the shared frame base with the edited drawable as a TDrawable, the bold name
// label, and the frame classes by name.
#pragma once

#include "SettingsFrame.h"

class TDrawable;

class TDrawableOptionsFrm : public TSettingsFrame {
  Q_OBJECT

 public:
  // The frame registered under AClassName (a drawable's OptionsFormClass), or nullptr.
  static TDrawableOptionsFrm* CreateByClassName(const String& AClassName, QWidget* AOwner, TDrawable* ADrawable);

  TDrawable* Drawable() const;
  // The pending edits go to the previous drawable, then the controls are filled from ADrawable.
  void Reassign(TDrawable* ADrawable);

 protected:
  TDrawableOptionsFrm(QWidget* AOwner, TDrawable* ADrawable);
  // Edits ADrawable from now on, without filling the controls again.
  void SetDrawable(TDrawable* ADrawable);

  // The fields' layout (see BuildFieldGrid), with the name label on top when asked.
  QGridLayout* BuildFieldFrame(bool AWithNameLabel, bool AWithApply = true, QWidget* APanel = nullptr) {
    return BuildFieldGrid(AWithNameLabel, AWithApply, APanel);
  }
  // The drawable as the frame's class; another class is the caller's error ("Invalid class typecast").
  template <class T>
  T& Edited() const {
    return EditedAs<T>(Drawable());
  }
  // AFrame on APanel, without border or margins, filling it.
  static void Embed(TDrawableOptionsFrm* AFrame, QWidget* APanel) { EmbedFrame(AFrame, APanel, true); }
};

// Shows the registered frames in a modal window (the parent passed to ShowOptionsForm is a QWidget or nullptr) for
// TDrawable::ShowOptionsForm and its messages in the themed message box; installed once, by the diagram control.
void InstallDrawableOptionsFrames();
