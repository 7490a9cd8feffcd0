// Talking to the user outside the console: message and input boxes (kernel commands 9 and 10), the clipboard's
// content (command 24, read on the GUI thread) and speech.
#include <sstream>

#include "QBExecutionContext.h"
#include "QBFcnFamilies.h"
#include "QBKernelChannel.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"
#include "QBSpeech.h"
#include "qbwavefile.h"

namespace {

// A command nobody carried out: a failure without a reason.
TQBObjectPtr PlainFailure() { return TQuorbexSuccessIndication::CreateWithValue(false); }

intptr_t Param(void* AAddress) { return reinterpret_cast<intptr_t>(AAddress); }

int32_t IndexOf(const std::vector<String>& ACaptions, const String& AName) {
  for (size_t i = 0; i < ACaptions.size(); ++i)
    if (ACaptions[i] == AName) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

// MessageBox(text [, icon] [, buttons [, default [, cancel]]]): the caption of the button pressed. A string second
// argument is the icon; anything else starts the buttons.
class FCN_MessageBox : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MessageBox, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* text = nullptr;
    TQuorbexArray* buttons = nullptr;
    String defName, cancelName;
    TMsgBoxInfo info;
    TArgCursor next = ArgCursor().GetObject(text);
    const TQuorbexObject* second = next.ArgValue(1);
    if (second && second->Is<TQuorbexString>()) next = next.GetString(info.Icon);
    next.GetArrayOfOpt(TQuorbexString::StaticClass(), buttons, nullptr)
        .GetStringOpt(defName, String())
        .GetStringOpt(cancelName, String())
        .CheckNoMoreArgs();
    info.Text = text ? text->GetAsMultilineText(GetContext().FormatOptions()) : String();
    if (buttons)
      for (int32_t i = 1; i <= buttons->GetElementCount(); ++i) info.Buttons.push_back(buttons->GetElement(i)->ToString());
    if (info.Buttons.empty()) info.Buttons.push_back(u"OK");
    const std::vector<String> captions = info.DisplayCaptions();
    info.DefButton = IndexOf(captions, defName);
    info.CancelButton = IndexOf(captions, cancelName);
    if (!GetContext().Perform(pcMessageBox, Param(&info), 0, 0, 0) || info.Result < 0 ||
        info.Result >= static_cast<int32_t>(info.Buttons.size())) {
      Value = PlainFailure();
      return;
    }
    Value = NewString(info.DisplayCaption(info.Result));
  }
};
QB_REGISTER_FUNCTION(FCN_MessageBox, FunctionAttribute(u"MessageBox"), CategoryAttribute(fcSystem))

// InputBox(prompt [, default]): the text entered.
class FCN_InputBox : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_InputBox, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TInputBoxInfo info;
    ArgCursor().GetString(info.Caption).GetStringOpt(info.DefVal, String()).CheckNoMoreArgs();
    if (!GetContext().Perform(pcInputBox, Param(&info), 0, 0, 0)) {
      Value = PlainFailure();
      return;
    }
    if (info.Canceled) Raise(TMsg::OperationCancelled);
    Value = NewString(info.OutText);
  }
};
QB_REGISTER_FUNCTION(FCN_InputBox, FunctionAttribute(u"InputBox"), CategoryAttribute(fcSystem))

// paste(): the clipboard's bitmap as a pixmap, else its text, else its wave sound, else null. Arguments are
// evaluated and not looked at.
class FCN_Paste : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Paste, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TClipboardContent content;
    if (!GetContext().Perform(pcReadClipboard, Param(&content), 0, 0, 0))
      content.Kind = TClipboardContent::ckNone;
    switch (content.Kind) {
      case TClipboardContent::ckBitmap:
        content.Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
        Value = std::make_unique<TQuorbexPixmap>(TQBPixmap(content.Bitmap));
        return;
      case TClipboardContent::ckText: Value = NewString(content.Text); return;
      case TClipboardContent::ckWave: {
        std::istringstream stream(std::string(content.Wave.begin(), content.Wave.end()));
        TQBSound sound;
        LoadWaveFromStream(stream, String(), sound);
        Value = std::make_unique<TQuorbexSound>(sound);
        return;
      }
      case TClipboardContent::ckNone: break;
    }
    Value = std::make_unique<TQuorbexNullObject>();
  }
};
QB_REGISTER_FUNCTION(FCN_Paste, FunctionAttribute(u"paste"), CategoryAttribute(fcSystem))

// speak(x): reads x's speech text aloud and returns null when it is done; abort and pause act on the voice.
class FCN_Speak : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Speak, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* value = nullptr;
    ArgCursor().GetObject(value).CheckNoMoreArgs();
    const String text = value ? value->ToSpeech() : String();
    TExecutionContextRef& ctx = GetContext();
    TKernelEvent* abort = ctx.AbortCurrentEvent();
    TQBSpeech speech;
    speech.Speak(text, ctx, abort, ctx.EnterPauseEvent(), [] { ManualAbort(); },
                 [&] {
                   if (DoPause(ctx.ResumeEvent(), abort) == TResumeAction::raAbort) ManualAbort();
                 });
    Value = std::make_unique<TQuorbexNullObject>();
  }
};
QB_REGISTER_FUNCTION(FCN_Speak, FunctionAttribute(u"speak"), CategoryAttribute(fcSystem))
