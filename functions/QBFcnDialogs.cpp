// The colour, font and file dialogs, run by the front end or the kernel on the GUI thread: each tells apart a
// command nobody carried out (a plain failure), a cancelled dialog and a result.
#include "QBFcnFamilies.h"
#include "QBExecutionContext.h"
#include "QBKernelChannel.h"
#include "QBSysColors.h"

namespace {

TQBObjectPtr PlainFailure() { return TQuorbexSuccessIndication::CreateWithValue(false); }

// Perform carries its arguments as integers, so a dialog's variables travel as addresses. The
// callers pass locals and read them as soon as Perform returns, so whoever handles the command
// must have finished writing by then and must not keep the address.
intptr_t Param(void* AAddress) { return reinterpret_cast<intptr_t>(AAddress); }

// The font members of a structure that are present; the others keep the request's defaults.
void ReadFont(const TQuorbexStructure& AStruct, TFontRequest& AFont) {
  // An absent member gives a null pointer, which the reads below test before converting anything.
  const auto member = [&](const char16_t* AName) { return AStruct.HasMember(AName) ? AStruct.GetValue(AName) : nullptr; };
  if (const TQuorbexObject* v = member(u"name")) AFont.Name = v->ToString();
  if (const TQuorbexObject* v = member(u"size")) AFont.Size = v->ToInt32();
  if (const TQuorbexObject* v = member(u"color")) AFont.Color = v->ToColor().ClampedColor();
  // Unlike name, size and color, a style is assigned even when its member is absent: a structure
  // holding only bold = true sets Bold and turns the other three flags off, whatever the request
  // held before.
  const auto style = [&](const char16_t* AName, bool& AFlag) {
    const TQuorbexObject* v = member(AName);
    AFlag = v && v->ToBoolean();
  };
  style(u"bold", AFont.Bold);
  style(u"italic", AFont.Italic);
  style(u"underline", AFont.Underline);
  style(u"strikethrough", AFont.Strikethrough);
}

// Builds the result with the member names that ReadFont looks up, so a returned font can be passed
// back as the argument of a later call.
TQBObjectPtr FontStruct(const TFontRequest& AFont) {
  std::vector<TQBObjectPtr> values;
  values.push_back(NewString(AFont.Name));
  values.push_back(NewInteger(AFont.Size));
  values.push_back(NewColorFromTColor(ColorToRGB(AFont.Color)));
  // Values and names are paired by position, so the order of these flags must match the last four
  // names below.
  for (bool flag : {AFont.Bold, AFont.Italic, AFont.Underline, AFont.Strikethrough}) values.push_back(NewBoolean(flag));
  return TQuorbexStructure::CreateWithValue(
      std::vector<String>{u"name", u"size", u"color", u"bold", u"italic", u"underline", u"strikethrough"},
      std::move(values));
}

}  // namespace

class FCN_ColorDialog : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ColorDialog, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TRGB initial;
    // Without an argument the dialog starts from pure red.
    ArgCursor().GetColorOpt(initial, TRGB(1, 0, 0)).CheckNoMoreArgs();
    TColor color = initial.ClampedColor();
    // Starts as false, so a handler that carries out the command without setting it counts as a
    // cancelled dialog.
    bool confirmed = false;
    if (!GetContext().Perform(pcColorDialog, Param(&color), Param(&confirmed), 0, 0)) {
      Value = PlainFailure();
      return;
    }
    // Raising leaves the function here, so the unconfirmed colour never becomes the result.
    if (!confirmed) Raise(TMsg::OperationCancelled);
    Value = NewColorFromTColor(color);
  }
};
QB_REGISTER_FUNCTION(FCN_ColorDialog, FunctionAttribute(u"ColorDialog"), CategoryAttribute(fcSystem))

class FCN_FontDialog : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FontDialog, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TFontRequest font;
    // The structure is read only when one is given; otherwise the request goes out with its own
    // defaults.
    if (ChildCount() == 1) {
      TQuorbexStructure* s;
      ArgCursor().GetStructure(s).CheckNoMoreArgs();
      ReadFont(*s, font);
    }
    bool confirmed = false;
    if (!GetContext().Perform(pcFontDialog, Param(&font), Param(&confirmed), 0, 0)) {
      Value = PlainFailure();
      return;
    }
    if (!confirmed) Raise(TMsg::OperationCancelled);
    Value = FontStruct(font);
  }
};
// The argument count is restricted here because CheckNoMoreArgs runs only in the one-argument
// branch.
QB_REGISTER_FUNCTION(FCN_FontDialog, FunctionAttribute(u"FontDialog"), CategoryAttribute(fcSystem),
                     ArgCountAttribute({0, 1}))

// The request of an open or a save dialog, sent to whoever carries it out; false when nobody did.
class TFileDialogFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // On false, Value already holds the failure, so the caller must return without replacing it. A
  // cancelled dialog raises instead of returning, so true means that AInfo can be read as the
  // result.
  bool RunDialog(TFileDialogInfo& AInfo) {
    if (!GetContext().Perform(pcFileDialog, Param(&AInfo), 0, 0, 0)) {
      Value = PlainFailure();
      return false;
    }
    if (AInfo.Canceled) Raise(TMsg::OperationCancelled);
    return true;
  }
};

class FCN_FileOpenDialog : public TFileDialogFcn {
  QB_NODE_CLASS(FCN_FileOpenDialog, TFileDialogFcn)
 protected:
  void SimpleFunction() override {
    TFileDialogInfo info;
    info.DialogKind = fdkOpen;
    // The arguments are read straight into the request; only the multiple-selection flag may be
    // left out.
    ArgCursor().GetString(info.FileName).GetStringArray(info.Filters).GetBooleanOpt(info.MultiSel, false).CheckNoMoreArgs();
    if (!RunDialog(info)) return;
    // A multiple selection is a list even when one file was chosen.
    Value = info.MultiSel ? QBFamilyResults::AsValue(info.Files) : NewString(info.FileName);
  }
};
QB_REGISTER_FUNCTION(FCN_FileOpenDialog, FunctionAttribute(u"FileOpenDialog"), CategoryAttribute(fcSystem))

class FCN_FileSaveDialog : public TFileDialogFcn {
  QB_NODE_CLASS(FCN_FileSaveDialog, TFileDialogFcn)
 protected:
  void SimpleFunction() override {
    TFileDialogInfo info;
    info.DialogKind = fdkSave;
    ArgCursor().GetString(info.FileName).GetStringArray(info.Filters).GetStringOpt(info.DefaultExt, String())
        .CheckNoMoreArgs();
    if (!RunDialog(info)) return;
    // FileName serves both ways: it goes out holding the first argument and is read back here
    // after the dialog.
    Value = NewString(info.FileName);
  }
};
QB_REGISTER_FUNCTION(FCN_FileSaveDialog, FunctionAttribute(u"FileSaveDialog"), CategoryAttribute(fcSystem))
