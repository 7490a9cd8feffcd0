// String functions: search, count and replace with the option letters, split and join, case changes, the
// ciphers, trimming, padding, format's placeholders, and the general index of a value in a container.
#include <array>
#include <optional>

#include "QBCharClass.h"
#include "QBCompiledLoops.h"
#include "QBFcnFamilies.h"
#include "QBStrFcns.h"
#include "QBStringConversions.h"
#include "QBStringValues.h"

namespace {

// --- one string in, one string out ----------------------------------------------------------------------------

template <String (*Transform)(StringView)>
class TQBTextFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    String s;
    ArgCursor().GetString(s).CheckNoMoreArgs();
    Value = NewString(Transform(s));
  }
};

String InvertCaseText(StringView S) { return TextTransformFunc(ChrInvertCase)(S); }
String ROT13Text(StringView S) { return TextTransformFunc(ChrROT13)(S); }

// --- search --------------------------------------------------------------------------------------------------

// The option letters "i" (ignore case) and "w" (whole words), then the 1-based start, as a 0-based offset.
TArgCursor ReadSearchOptions(TArgCursor C, TStringSearchOptions& AOptions, int32_t& AOffset) {
  static const TCharSet allowed = TCharSet().set(u'i').set(u'w');
  TCharSet letters;
  int32_t start = 1;
  TArgCursor next = C.GetCharSetWithinOpt(letters, allowed, TCharSet()).GetPositiveInt32Opt(start, 1);
  AOptions = {};
  if (letters[u'i']) AOptions.Include(ssoIgnoreCase);
  if (letters[u'w']) AOptions.Include(ssoWholeWords);
  AOffset = start - 1;
  return next;
}

// Text, pattern, [options], [start]; the answer from the positions of the non-overlapping matches.
class TStringSearchFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  virtual TQBObjectPtr Answer(StringView AText, StringView APattern, TStringSearchOptions AOptions,
                              int32_t AOffset) const = 0;
  void SimpleFunction() override {
    // The texts are read where their nodes keep them, not copied.
    TQuorbexString *text, *pattern;
    TStringSearchOptions options;
    int32_t offset;
    ReadSearchOptions(ArgCursor().Get(text).Get(pattern), options, offset).CheckNoMoreArgs();
    Value = Answer(text->Value(), pattern->Value(), options, offset);
  }
};

std::unique_ptr<TQuorbexArray> NewStringList(const std::vector<StringView>& AParts) {
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(int32_t(AParts.size()));
  for (StringView s : AParts) list->Add(std::make_unique<TQuorbexString>(String(s)));
  return list;
}

}  // namespace

#define QB_TEXT_FUNCTION(Cls, Transform, Name)                                    \
  class Cls : public TQBTextFunction<Transform> {                                 \
    QB_NODE_CLASS(Cls, TQBTextFunction<Transform>)                                \
  };                                                                              \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcStrings))

class FCN_Pos : public TStringSearchFunction {
  QB_NODE_CLASS(FCN_Pos, TStringSearchFunction)
 protected:
  TQBObjectPtr Answer(StringView AText, StringView APattern, TStringSearchOptions AOptions,
                      int32_t AOffset) const override {
    return NewInteger(FindFirstOccurrence(APattern, AText, AOptions, AOffset));
  }
};
QB_REGISTER_FUNCTION(FCN_Pos, FunctionAttribute(u"StringPos"), CategoryAttribute(fcStrings))

class FCN_StringContains : public TStringSearchFunction {
  QB_NODE_CLASS(FCN_StringContains, TStringSearchFunction)
 protected:
  TQBObjectPtr Answer(StringView AText, StringView APattern, TStringSearchOptions AOptions,
                      int32_t AOffset) const override {
    return NewBoolean(FindFirstOccurrence(APattern, AText, AOptions, AOffset) != 0);
  }
};
QB_REGISTER_FUNCTION(FCN_StringContains, FunctionAttribute(u"StringContains"), CategoryAttribute(fcStrings))

class FCN_SubstringCount : public TStringSearchFunction {
  QB_NODE_CLASS(FCN_SubstringCount, TStringSearchFunction)
 protected:
  TQBObjectPtr Answer(StringView AText, StringView APattern, TStringSearchOptions AOptions,
                      int32_t AOffset) const override {
    return NewInteger(FindAllOccurrences(APattern, AText, AOptions, AOffset));
  }
};
QB_REGISTER_FUNCTION(FCN_SubstringCount, FunctionAttribute(u"StringCount"), CategoryAttribute(fcStrings))

class FCN_SubstringIndices : public TStringSearchFunction {
  QB_NODE_CLASS(FCN_SubstringIndices, TStringSearchFunction)
 protected:
  TQBObjectPtr Answer(StringView AText, StringView APattern, TStringSearchOptions AOptions,
                      int32_t AOffset) const override {
    std::vector<int32_t> positions;
    FindAllOccurrences(APattern, AText, AOptions, AOffset, &positions);
    auto list = std::make_unique<TQuorbexArray>();
    list->SetCapacity(int32_t(positions.size()));
    for (int32_t p : positions) list->Add(NewInteger(p));
    return list;
  }
};
QB_REGISTER_FUNCTION(FCN_SubstringIndices, FunctionAttribute(u"StringIndices"), CategoryAttribute(fcStrings))

class FCN_StringReplace : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_StringReplace, TQBSimpleFunction)
  bool PlainText(int32_t AIndex, TQuorbexString*& AText) const {
    TQuorbexObject* value = GetExprChild(AIndex)->Value.get();
    if (!value || value->QBOClassType() != TQuorbexString::StaticClass()) return false;
    AText = static_cast<TQuorbexString*>(value);
    return true;
  }

 protected:
  void SimpleFunction() override {
    TQuorbexString *text, *pattern, *replacement;
    if (ChildCount() == 3 && PlainText(0, text) && PlainText(1, pattern) && PlainText(2, replacement)) {
      // Three texts, no options: nothing for the cursor to check.
      Value = NewString(ReplaceOccurrences(text->Value(), pattern->Value(), replacement->Value(), {}, 0));
      return;
    }
    TStringSearchOptions options;
    int32_t offset;
    ReadSearchOptions(ArgCursor().Get(text).Get(pattern).Get(replacement), options, offset).CheckNoMoreArgs();
    Value = NewString(ReplaceOccurrences(text->Value(), pattern->Value(), replacement->Value(), options, offset));
  }
};
QB_REGISTER_FUNCTION(FCN_StringReplace, FunctionAttribute(u"StringReplace"), CategoryAttribute(fcStrings))

// split(text, separator) or split(text, list of separators).
class FCN_Split : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Split, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // The text is read where its node keeps it: the parts are copied out of it.
    TQuorbexString* text;
    std::vector<String> separators(1);
    TArgCursor c = ArgCursor().Get(text);
    TQuorbexString* one;
    if (c.IsNext(one))
      c = c.GetString(separators[0]);
    else
      c = c.GetStringArray(separators);
    c.CheckNoMoreArgs();
    Value = NewStringList(SplitText(text->Value(), separators));
  }
};
QB_REGISTER_FUNCTION(FCN_Split, FunctionAttribute(u"split"), CategoryAttribute(fcStrings))

// join(container, [function], [separator], [item prefix], [item suffix], [prefix], [suffix]).
class FCN_Join : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Join, TQBSimpleFunction)

  // A list of plain texts, read where its texts are kept, without a copy of each on the way; False for any other
  // container or element.
  bool JoinPlainTexts(const TQuorbexObject& AContainer, int32_t ACount, const String& ASeparator,
                      const String& AItemPrefix, const String& AItemSuffix, const String& APrefix,
                      const String& ASuffix) {
    if (AContainer.QBOClassType() != TQuorbexArray::StaticClass()) return false;
    const std::span<const TQBObjectPtr> elements = static_cast<const TQuorbexArray&>(AContainer).Elements();
    if (elements.size() != static_cast<size_t>(ACount)) return false;
    size_t length = APrefix.size() + ASuffix.size();
    for (const TQBObjectPtr& e : elements) {
      if (!e || e->QBOClassType() != TQuorbexString::StaticClass()) return false;
      length += static_cast<const TQuorbexString&>(*e).Value().size() + AItemPrefix.size() + AItemSuffix.size();
    }
    if (ACount > 1) length += ASeparator.size() * static_cast<size_t>(ACount - 1);
    String r;
    r.reserve(length);
    r += APrefix;
    // Most joins have one separator character and no item prefix or suffix: those skip the appends of nothing.
    const bool plain = ASeparator.size() == 1 && AItemPrefix.empty() && AItemSuffix.empty();
    for (size_t i = 0; i < elements.size(); ++i) {
      const String& text = static_cast<const TQuorbexString&>(*elements[i]).Value();
      if (plain) {
        if (i > 0) r.push_back(ASeparator[0]);
        r += text;
        continue;
      }
      if (i > 0) r += ASeparator;
      r += AItemPrefix;
      r += text;
      r += AItemSuffix;
    }
    r += ASuffix;
    Value = NewString(std::move(r));
    return true;
  }

  // The container and the arguments after it at ACursor; ALent, where the container is a list lent from its
  // variable, is copied before anything but the plain texts' join reads it.
  void Join(const TQuorbexObject* AContainer, TArgCursor ACursor, TLentList* ALent) {
    const TQuorbexObject* container = AContainer;
    TArgCursor c = ACursor;
    TQuorbexFunctionObject* mapping = nullptr;
    if (c.HasMoreArgs() && c.IsNext(mapping)) c = c.GetFunction(mapping);
    String separator, itemPrefix, itemSuffix, prefix, suffix;
    c.GetStringOpt(separator, u", ")
        .GetStringOpt(itemPrefix, String())
        .GetStringOpt(itemSuffix, String())
        .GetStringOpt(prefix, String())
        .GetStringOpt(suffix, String())
        .CheckNoMoreArgs();
    if (!container->IsObjectContainer()) RaiseInvalidFcnArgs();

    const int32_t n = container->GetValueCount();
    if (!mapping && JoinPlainTexts(*container, n, separator, itemPrefix, itemSuffix, prefix, suffix)) return;
    // A mapping may change the variable, and a text made of an element may pause, letting other threads at it.
    if (ALent) {
      ALent->Detach();
      container = &ALent->List();
    }
    std::vector<String> texts;
    texts.reserve(size_t(n));
    size_t length = prefix.size() + suffix.size();
    for (int32_t i = 1; i <= n; ++i) {
      const TQuorbexObject* element = container->GetElement(i);
      if (mapping) {
        const TQBObjectPtr mapped = mapping->Execute(&GetContext(), std::vector<const TQuorbexObject*>{element});
        texts.push_back(mapped ? mapped->ToString() : String());
      } else {
        texts.push_back(element ? element->ToString() : String());
      }
      length += texts.back().size() + itemPrefix.size() + itemSuffix.size() + (i > 1 ? separator.size() : 0);
    }
    String r;
    r.reserve(length);
    r += prefix;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) r += separator;
      r += itemPrefix;
      r += texts[i];
      r += itemSuffix;
    }
    r += suffix;
    Value = NewString(std::move(r));
  }

 protected:
  // A list in a variable is lent (TLentList): a list of plain texts is joined where its texts are kept, without
  // the copy the argument's evaluation makes.
  void DoExecute() override {
    const TQuorbexArray* stored = nullptr;
    if (!TLentList::LendArgument(*this, 0, stored)) return;
    if (!stored) return TQBSimpleFunction::DoExecute();
    CheckDeclaredArgCount(true);
    TLentList lent(*stored);
    Join(stored, ArgCursor(1), &lent);
  }

  void SimpleFunction() override {
    TQuorbexObject* container;
    const TArgCursor c = ArgCursor().GetObject(container);
    Join(container, c, nullptr);
  }
};
QB_REGISTER_FUNCTION(FCN_Join, FunctionAttribute(u"join"), CategoryAttribute(fcStrings))

QB_TEXT_FUNCTION(FCN_UpperCase, TextToUpper, u"UpperCase")
QB_TEXT_FUNCTION(FCN_LowerCase, TextToLower, u"LowerCase")
QB_TEXT_FUNCTION(FCN_InvertCase, InvertCaseText, u"InvertCase")
QB_TEXT_FUNCTION(FCN_TitleCase, TxtTitleCase, u"TitleCase")
QB_TEXT_FUNCTION(FCN_SentenceCase, TxtSentenceCase, u"SentenceCase")
QB_TEXT_FUNCTION(FCN_ROT13, ROT13Text, u"rot13")
QB_TEXT_FUNCTION(FCN_Trim, TrimControls, u"trim")
QB_TEXT_FUNCTION(FCN_TrimLeft, TrimControlsLeft, u"TrimLeft")
QB_TEXT_FUNCTION(FCN_TrimRight, TrimControlsRight, u"TrimRight")

class FCN_Caesar : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Caesar, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String s;
    int32_t shift;
    ArgCursor().GetString(s).GetInt32(shift).CheckNoMoreArgs();
    Value = NewString(TextTransformFunc(ChrCaesar(shift))(s));
  }
};
QB_REGISTER_FUNCTION(FCN_Caesar, FunctionAttribute(u"Caesar"), CategoryAttribute(fcStrings))

// Text and key; the key's letters a–z count as A–Z (no other character is folded).
template <bool Decode>
class TVigenèreFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    String text, key;
    ArgCursor().GetString(text).GetString(key).CheckNoMoreArgs();
    for (char16_t& k : key)
      if (k >= u'a' && k <= u'z') k = char16_t(k - u'a' + u'A');
    Value = NewString(TxtVigenère(key, Decode)(text));
  }
};

class FCN_Vigenère : public TVigenèreFunction<false> {
  QB_NODE_CLASS(FCN_Vigenère, TVigenèreFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_Vigenère, FunctionAttribute(u"VigenèreEncode"), CategoryAttribute(fcStrings))

class FCN_VigenèreDecode : public TVigenèreFunction<true> {
  QB_NODE_CLASS(FCN_VigenèreDecode, TVigenèreFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_VigenèreDecode, FunctionAttribute(u"VigenèreDecode"), CategoryAttribute(fcStrings))

// StringPad(text, length, [alignment "l", "r" or "c"], [pad character]).
class FCN_Pad : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Pad, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    static const String alignments = u"lrc";
    String text;
    int32_t length;
    char16_t alignment, pad;
    ArgCursor()
        .GetString(text)
        .GetNonNegativeInt32(length)
        .GetCharOneOfOpt(alignment, alignments, u'l')
        .GetCharOpt(pad, u' ')
        .CheckNoMoreArgs();
    Value = NewString(PadText(text, length, int32_t(alignments.find(alignment)), pad));
  }
};
QB_REGISTER_FUNCTION(FCN_Pad, FunctionAttribute(u"StringPad"), CategoryAttribute(fcStrings))

// format(text, list): "%1" … "%9" stand for the list's elements as single-line text, "%%" for a percent sign.
class FCN_Format : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Format, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexString* text;
    TQuorbexArray* list;
    // A plain text and a plain list leave the cursor nothing to check.
    const TQuorbexObject* first = ChildCount() == 2 ? GetExprChild(0)->Value.get() : nullptr;
    const TQuorbexObject* second = ChildCount() == 2 ? GetExprChild(1)->Value.get() : nullptr;
    if (first && second && first->QBOClassType() == TQuorbexString::StaticClass() &&
        second->QBOClassType() == TQuorbexArray::StaticClass()) {
      text = const_cast<TQuorbexString*>(static_cast<const TQuorbexString*>(first));
      list = const_cast<TQuorbexArray*>(static_cast<const TQuorbexArray*>(second));
    } else {
      ArgCursor().Get(text).GetArray(list).CheckNoMoreArgs();
    }
    const String& fmt = text->Value();

    std::array<bool, 10> used{};
    bool placeholders = false;
    int32_t highest = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
      if (fmt[i] != u'%') continue;
      const char16_t next = i + 1 < fmt.size() ? fmt[i + 1] : u'\0';
      if (next != u'%' && (next < u'1' || next > u'9')) Raise(TMsg::InvalidFormatString);
      placeholders = true;
      if (next != u'%') {
        used[next - u'0'] = true;
        highest = std::max(highest, int32_t(next - u'0'));
      }
      ++i;
    }
    if (!placeholders) {
      Value = NewString(fmt);
      return;
    }
    if (list->GetValueCount() < highest) Raise(TMsg::FormatObjectMissing);

    // Integers and reals without a display code of their own read only the session's number options: the whole
    // options (some sixteen texts, copied under the session's lock) are fetched for any other element alone.
    std::optional<std::array<String, 10>> texts;
    // An integer in plain decimal digits is written straight into the result (IntToStrBase's text under those
    // options), without a text of its own on the way.
    std::array<std::array<char16_t, 24>, 10> digits;
    std::array<uint8_t, 10> digitsFrom{};
    std::optional<TFormatOptions::TNumberOptions> numbers;
    std::unique_ptr<const TFormatOptions> options;
    size_t length = fmt.size();
    for (int32_t d = 1; d <= highest; ++d) {
      if (!used[d]) continue;
      const TQuorbexObject* e = list->GetElement(d);
      const TQuorbexObjectClass type = e->QBOClassType();
      if (type == TQuorbexInteger::StaticClass() && static_cast<const TQuorbexInteger*>(e)->GetFormatCode() == 0) {
        if (!numbers) numbers = GetContext().NumberFormatOptions();
        const int64_t value = static_cast<const TQuorbexInteger*>(e)->Value();
        if (numbers->Base == 10 && numbers->MinLength == 0 && numbers->IntGrouping == 0) {
          char16_t* const end = digits[d].data() + digits[d].size();
          const char16_t* const from = PlainDecimalDigits(end, value, numbers->MinusSign);
          digitsFrom[d] = static_cast<uint8_t>(from - digits[d].data());
          length += static_cast<size_t>(end - from);
          continue;
        }
        if (!texts) texts.emplace();
        (*texts)[d] = IntToStrBase(*numbers, value);
      } else if (type == TQuorbexRealNumber::StaticClass() &&
                 static_cast<const TQuorbexRealNumber*>(e)->GetFormatCode() == 0) {
        if (!numbers) numbers = GetContext().NumberFormatOptions();
        if (!texts) texts.emplace();
        (*texts)[d] = RealToStr(*numbers, static_cast<const TQuorbexRealNumber*>(e)->Value());
      } else {
        if (!options) options = std::make_unique<const TFormatOptions>(SessionFormatOptions(*this));
        if (!texts) texts.emplace();
        (*texts)[d] = e->GetAsSingleLineText(*options);
      }
      length += (*texts)[d].size();
    }
    // Written at its length.
    String r(length, u'\0');
    char16_t* out = r.data();
    for (size_t i = 0; i < fmt.size(); ++i) {
      if (fmt[i] != u'%') {
        *out++ = fmt[i];
        continue;
      }
      const char16_t next = fmt[++i];
      if (next == u'%')
        *out++ = u'%';
      else if (const int32_t d = next - u'0'; digitsFrom[d] != 0)
        out = std::copy(digits[d].data() + digitsFrom[d], digits[d].data() + digits[d].size(), out);
      else
        out = std::copy((*texts)[d].begin(), (*texts)[d].end(), out);
    }
    r.resize(static_cast<size_t>(out - r.data()));
    Value = NewString(std::move(r));
  }
};
QB_REGISTER_FUNCTION(FCN_Format, FunctionAttribute(u"format"), CategoryAttribute(fcStrings))

// index(container, value, [tolerance]): a stored container or value is searched in place, not copied.
class FCN_IndexOf : public TQBFunction {
  QB_NODE_CLASS(FCN_IndexOf, TQBFunction)
 protected:
  void DoExecute() override {
    TQuorbexObject *container, *value;
    if (!ExtractRef(0, container) || !ExtractRef(1, value)) return;
    if (ChildCount() == 2) {
      Value = container->IndexOfValue(*value);
      return;
    }
    if (!EvalChild(2)) return;
    long double tolerance;
    ArgCursor(2).GetNonNegativeReal(tolerance);
    Value = container->IndexOfValueEps(*value, tolerance);
  }
};
QB_REGISTER_FUNCTION(FCN_IndexOf, FunctionAttribute(u"index"), CategoryAttribute(fcGeneral, fcLists, fcStructures),
                     ArgCountAttribute({2, 3}))
