// The options window of both engines: a column of buttons, one per part of the view and per object, and the
// settings frame of the selected one beside it. A button keeps only a GUID, so an object deleted meanwhile is found
// missing, never touched. TFrameBase is the engine's frame base; the member definitions are in
// OptionsWindowFrameImpl.h, which an engine's window includes to instantiate it (no engine header may meet the
// themed controls' headers in one unit).
#pragma once

#include <vector>

#include "QBGuid.h"
#include "QBString.h"

class TDrawableButton;
class TScrollBoxEx;
class TUxButton;
class TUxClient;
class TVisObj;
class QWidget;
class QObject;

struct TOptionsPart {
  String Caption;
  TGUID GUID;
};

struct TOptionsParts {
  // The parts of the view (the zero GUID for a part it lacks), in column order.
  std::vector<TOptionsPart> Fixed;
  // The objects shown, below a gap.
  std::vector<TOptionsPart> Objects;
};

template <class TFrameBase>
class TOptionsWindowFrame : public TFrameBase {
 public:
  TUxClient* pnToolbar;
  QWidget* pnClient;
  TScrollBoxEx* sbToolbar;
  // The frame shown in pnClient, or nullptr; owned.
  TFrameBase* Frm = nullptr;
  TUxButton* FFirstButton = nullptr;
  // The buttons in column order.
  const std::vector<TDrawableButton*>& Buttons() const { return FButtons; }

  // What a click on a button does; senders other than the column's buttons are ignored.
  void ButtonClick(QObject* ASender);
  // The column made again when the parts differ from its buttons; the selection stays on its object while it
  // exists, else it goes to the first button.
  void RebuildButtons();

 protected:
  // The layout; the engine's constructor builds the column (RebuildButtons) once it can answer the parts.
  template <class TDrawableT>
  TOptionsWindowFrame(QWidget* AOwner, TDrawableT* ADrawable) : TFrameBase(AOwner, ADrawable) {
    BuildLayout();
  }
  // The parts of the window's root; false when the root is gone.
  virtual bool Parts(TOptionsParts& AParts) const = 0;
  // The object registered under the GUID, or nullptr when it was freed.
  virtual TVisObj* RegisteredPart(const TGUID& AGUID) const = 0;
  // A new settings frame of the object owned by this window, or nullptr when it has none.
  virtual TFrameBase* NewPartFrame(TVisObj* AObject) = 0;
  // Set while a click's handler (and the message box it may show) still holds its button.
  int32_t FInClick = 0;

 private:
  std::vector<TDrawableButton*> FButtons;
  QWidget* FColumn;
  void BuildLayout();
  void AddButton(const String& ACaption, const TGUID& AGUID, int32_t& Y);
  void ShowFrameOf(TVisObj* AObject);
};
