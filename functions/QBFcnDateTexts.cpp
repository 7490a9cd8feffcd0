// Texts of date-times: by a pattern under the fixed English (United States) settings, and in the forms of a named
// locale.
#include "QBDateFormat.h"
#include "QBFcnFamilies.h"
#include "QBLocaleDates.h"

// FormatDateTime(t, f): the pattern never depends on the user's locale. The default quotes its separators, so
// that they are literal text.
class FCN_FormatDateTime : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FormatDateTime, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TDateTime t;
    String pattern;
    ArgCursor().GetDateTime(t).GetStringOpt(pattern, uR"(yyyy"-"mm"-"dd" "hh":"nn":"ss)").CheckNoMoreArgs();
    Value = NewString(FormatDateTime(pattern, t, EnglishUSDateFormatSettings()));
  }
};
QB_REGISTER_FUNCTION(FCN_FormatDateTime, FunctionAttribute(u"FormatDateTime"), CategoryAttribute(fcDateTime))

// DateTimeString, DateString and TimeString: one form of the locale named by the optional second argument.
template <TLocaleDateForm AForm>
class TLocaleDateTextFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TDateTime t;
    String locale;
    ArgCursor().GetDateTime(t).GetStringOpt(locale, String()).CheckNoMoreArgs();
    Value = NewString(LocaleDateTimeText(t, locale, AForm));
  }
};
#define QB_LOCALE_DATE_TEXT_FUNCTION(Cls, Form, Name)                                 \
  class Cls : public TLocaleDateTextFunction<TLocaleDateForm::Form> {                 \
    QB_NODE_CLASS(Cls, TLocaleDateTextFunction<TLocaleDateForm::Form>)                \
  };                                                                                  \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime))
QB_LOCALE_DATE_TEXT_FUNCTION(FCN_DateTimeString, ldDateAndTime, u"DateTimeString")
QB_LOCALE_DATE_TEXT_FUNCTION(FCN_DateString, ldShortDate, u"DateString")
QB_LOCALE_DATE_TEXT_FUNCTION(FCN_TimeString, ldLongTime, u"TimeString")
