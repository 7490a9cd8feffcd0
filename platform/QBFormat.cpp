// Format and locale-independent real conversion through a pinned "C" locale.
#include "QBFormat.h"

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "QBException.h"

namespace {

// Built once on first use and kept for the life of the process, so the handle stays valid for any
// thread that is still formatting with it.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Runs f with the calling thread switched to the "C" locale.
template <typename F>
auto WithCLocale(F f) {
  // uselocale changes only the calling thread, so other threads keep their own locale meanwhile.
  // The Restore destructor puts the old one back even when f throws.
  const locale_t old = uselocale(CLocale());
  struct Restore {
    locale_t old;
    ~Restore() { uselocale(old); }
  } restore{old};
  return f();
}

// Takes the whole format text, not just the bad specifier, so the message shows where the call
// came from.
[[noreturn]] void RaiseFormatError(StringView fmt) {
  throw EConvertError(u"Format '" + String(fmt) + u"' invalid or incompatible with argument");
}

// Width is a minimum: longer text passes uncut. Pad("ab", 5, false) gives three blanks and then
// "ab".
String Pad(String s, int width, bool left) {
  if (width > 0 && static_cast<int>(s.size()) < width) {
    const String fill(width - s.size(), u' ');
    s = left ? s + fill : fill + s;
  }
  return s;
}

// The sign is set aside and not counted, so "-5" with precision 3 becomes "-005" and not "0-5".
String PadDigits(String digits, int precision) {
  bool neg = !digits.empty() && digits[0] == u'-';
  String body = neg ? digits.substr(1) : digits;
  if (precision > 0 && static_cast<int>(body.size()) < precision) body.insert(0, precision - body.size(), u'0');
  return neg ? u"-" + body : body;
}

}  // namespace

// printfFormat must hold exactly one long double conversion, such as "%.14Le", because the value
// goes through untyped varargs.
std::string CFormatReal(const char* printfFormat, long double value) {
  return WithCLocale([&] {
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, printfFormat, value);
    if (n < 0) return std::string();
    // snprintf returns the length it needs without the terminator, so n = 128 does not fit the 128
    // bytes. A huge value in "f" form can need thousands of characters and takes the second pass
    // below.
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, n);
    std::string big(n + 1, '\0');
    std::snprintf(big.data(), big.size(), printfFormat, value);
    big.resize(n);
    return big;
  });
}

bool TryCStrToReal(std::string_view text, long double& value) {
  // Without this test empty text would pass as 0, since strtold would stop at its start, which is
  // also its end.
  if (text.empty()) return false;
  std::string s(text);
  char* end = nullptr;
  // An overflow shows in the answer (∞), which the callers test; the conversion's own flags are no fault of the
  // evaluation that asked, so they must not reach its worker-mode check.
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  const long double v = strtold_l(s.c_str(), &end, CLocale());
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
  // Leading white space is skipped by strtold and accepted; a trailing blank or an embedded null
  // character stops it early and fails. On failure value keeps its old content.
  if (end != s.c_str() + s.size()) return false;
  value = v;
  return true;
}

// Copies plain text and consumes one argument per specifier, from left to right. Arguments left
// over at the end are ignored.
String FormatV(StringView fmt, std::initializer_list<TFormatArg> args) {
  String out;
  auto arg = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    const char16_t c = fmt[i];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    if (++i >= fmt.size()) RaiseFormatError(fmt);
    if (fmt[i] == u'%') {
      out.push_back(u'%');
      continue;
    }
    bool left = false;
    if (fmt[i] == u'-') left = true, ++i;
    // Precision -1 means none was given, which differs from an explicit 0: "%.0s" yields empty
    // text, "%s" the whole string.
    int width = 0, precision = -1;
    while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') width = width * 10 + (fmt[i++] - u'0');
    if (i < fmt.size() && fmt[i] == u'.') {
      precision = 0;
      ++i;
      while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') precision = precision * 10 + (fmt[i++] - u'0');
    }
    if (i >= fmt.size() || arg == args.end()) RaiseFormatError(fmt);
    const auto& v = arg->Value();
    ++arg;
    String piece;
    switch (fmt[i]) {
      case u'd':
      case u'u':
        if (auto p = std::get_if<int64_t>(&v)) piece = IntToStr(*p);
        else if (auto q = std::get_if<uint64_t>(&v)) piece = UIntToStr(*q);
        else RaiseFormatError(fmt);
        piece = PadDigits(piece, precision);
        break;
      case u'x':
      case u'X': {
        uint64_t u;
        // A negative number shows its 64-bit two's complement, so -1 prints as sixteen F digits.
        if (auto p = std::get_if<int64_t>(&v)) u = static_cast<uint64_t>(*p);
        else if (auto q = std::get_if<uint64_t>(&v)) u = *q;
        else RaiseFormatError(fmt);
        static const char16_t kDigits[] = u"0123456789ABCDEF";
        // The body runs before the test, so zero still yields one digit.
        do {
          piece.insert(piece.begin(), kDigits[u & 15]);
          u >>= 4;
        } while (u != 0);
        piece = PadDigits(piece, precision);
        break;
      }
      case u's': {
        auto p = std::get_if<String>(&v);
        if (!p) RaiseFormatError(fmt);
        // Precision cuts a string from the right; width then pads what is left.
        piece = precision >= 0 && static_cast<size_t>(precision) < p->size() ? p->substr(0, precision) : *p;
        break;
      }
      case u'f':
      case u'e':
      case u'g': {
        long double x;
        if (auto p = std::get_if<long double>(&v)) x = *p;
        else if (auto q = std::get_if<int64_t>(&v)) x = static_cast<long double>(*q);
        else RaiseFormatError(fmt);
        const char kind = static_cast<char>(fmt[i]);
        // Without a precision, "f" gets 2 decimals and the other two kinds get 15. The "L" matches
        // the long double argument.
        const std::string printfFormat = "%." + std::to_string(precision < 0 ? (kind == 'f' ? 2 : 15) : precision) + "L" + kind;
        piece = AsciiToString(CFormatReal(printfFormat.c_str(), x));
        break;
      }
      default:
        RaiseFormatError(fmt);
    }
    out += Pad(std::move(piece), width, left);
  }
  return out;
}

// Takes 15 rounded digits and a decimal exponent from printf's scientific form, drops trailing
// zeros and places the point itself. 1234.5 gives digits "12345" with exponent 3, hence "1234.5".
String FloatGeneral15(long double X) {
  if (std::isnan(X)) return u"NAN";
  if (std::isinf(X)) return X > 0 ? u"INF" : u"-INF";
  if (X == 0) return u"0";
  std::string e = CFormatReal("%.14Le", X);  // d.dddddddddddddde±x
  const size_t ep = e.find('e');
  std::string mant = e.substr(0, ep);
  // The exponent is read after rounding, so 999999999999999.9 arrives as 1 with exponent 15 and
  // prints as "1E15".
  const int exp10 = std::stoi(e.substr(ep + 1));
  const bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  std::string digits = mant.substr(0, 1) + mant.substr(2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (exp10 >= 15 || exp10 < -5) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exp10);
  } else if (exp10 < 0) {
    // For 0.00012 the exponent is -4, so three zeros go between the point and "12".
    out = "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
  } else {
    if (digits.size() <= static_cast<size_t>(exp10) + 1) {
      // Restores integer zeros stripped above: 1500 has digits "15" and exponent 3, so two zeros
      // are added.
      out = digits + std::string(static_cast<size_t>(exp10) + 1 - digits.size(), '0');
    } else {
      out = digits.substr(0, exp10 + 1) + "." + digits.substr(exp10 + 1);
    }
  }
  return Utf8ToUtf16((neg ? "-" : "") + out);
}

