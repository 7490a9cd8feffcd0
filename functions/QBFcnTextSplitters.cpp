// Text split into pieces: characters (one string per UTF-16 unit) and words (by a preset or an options structure).
#include "QBCharClass.h"
#include "QBFcnFamilies.h"
#include "QBMessages.h"
#include "QBStrWords.h"
#include "QBStringValues.h"

namespace {

std::unique_ptr<TQuorbexArray> StringList(const std::vector<String>& AStrings) {
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(static_cast<int32_t>(AStrings.size()));
  for (const String& s : AStrings) list->Add(NewString(s));
  return list;
}

// The preset of that name, compared ignoring letter case.
const TWordExtractionOptions& WordPreset(const String& AName) {
  const String name = TextToLower(AName);
  if (name == u"english") return WordExtractionEnglish;
  if (name == u"math") return WordExtractionMath;
  if (name == u"source code") return WordExtractionSourceCode;
  Raise(TMsg::InvalidWordPreset, AName);
}

// The "English" preset with every option the structure names overridden.
TWordExtractionOptions WordOptions(const TQuorbexStructure& AOptions) {
  TWordExtractionOptions options = WordExtractionEnglish;
  const auto text = [&](const char16_t* AName, String& AField) {
    if (AOptions.HasMember(AName)) AField = AOptions.GetValue(AName)->ToString();
  };
  const auto flag = [&](const char16_t* AName, bool& AField) {
    if (AOptions.HasMember(AName)) AField = AOptions.GetValue(AName)->ToBoolean();
  };
  text(u"WordSeps", options.WordSeps);
  flag(u"MathSeps", options.MathSeps);
  text(u"TrimChrs", options.TrimChrs);
  flag(u"TrimPunct", options.TrimPunct);
  flag(u"LetterRequired", options.LetterRequired);
  flag(u"LetterOrDigitRequired", options.LetterOrDigitRequired);
  return options;
}

}  // namespace

// characters(s): the one-character strings of s in order.
class FCN_Characters : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Characters, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String s;
    ArgCursor().GetString(s).CheckNoMoreArgs();
    std::vector<String> chars;
    chars.reserve(s.size());
    for (char16_t c : s) chars.emplace_back(1, c);
    Value = StringList(chars);
  }
};
QB_REGISTER_FUNCTION(FCN_Characters, FunctionAttribute(u"characters"), CategoryAttribute(fcStrings))

// words(s), words(s, preset name), words(s, options structure).
class FCN_Words : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Words, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String s;
    TArgCursor c = ArgCursor().GetString(s);
    TWordExtractionOptions options = WordExtractionEnglish;
    if (c.HasMoreArgs()) {
      TQuorbexString* name;
      TQuorbexStructure* custom;
      if (c.IsNext(name)) {
        options = WordPreset(name->Value());
        c = c.Skip();
      } else {
        c = c.GetStructure(custom);
        options = WordOptions(*custom);
      }
    }
    c.CheckNoMoreArgs();
    Value = StringList(GetWords(s, options));
  }
};
QB_REGISTER_FUNCTION(FCN_Words, FunctionAttribute(u"words"), CategoryAttribute(fcStrings), ArgCountAttribute({1, 2}))
