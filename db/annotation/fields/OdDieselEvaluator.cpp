/*
 * Expands a text by copying its literal characters and replacing each "$(" call with the text the
 * call yields. odEvaluateDiesel cuts the expression to length and runs one Evaluator over it:
 * evaluateText walks the text, call gathers the arguments of one call and evaluates calls nested
 * in them on the way, and apply picks the function by name. Numbers travel between calls as text,
 * so each function parses its arguments anew and formats its result. The call counter and the stop
 * reason live in the Evaluator and are shared by all nesting levels, including text run again
 * through "eval".
 */
#include "db/annotation/fields/OdDieselEvaluator.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>
#include "platform/kernel/OdTimeStamp.h"

namespace {

using Text = std::u16string;
using View = std::u16string_view;

// Raised through the evaluation when a limit or the syntax stops it.
enum class Stop { kNone, kSyntax, kTooLong };

// One byte per UTF-16 unit, so positions stay the same. Anything beyond ASCII becomes "?", which
// strtod cannot read, so a number ends there.
std::string narrow(View text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
  return out;
}

// Meant for the ASCII that snprintf writes: each char is widened by value, with no code page
// involved.
Text widen(const std::string& text) { return Text(text.begin(), text.end()); }

// The result is a view into the caller's characters, so it must not outlive them.
View trimmed(View text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// A number argument: its leading number, 0 for text that does not start with one.
double numberOf(View text) {
  const std::string bytes = narrow(trimmed(text));
  // strtod takes the longest numeric start, so "12abc" gives 12 and "abc" gives 0. It also accepts
  // "inf" and overflows on "1e999"; the next line turns both into 0.
  const double value = std::strtod(bytes.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// Stricter than numberOf: the whole trimmed text has to be a number. "12abc" is 12 to numberOf but
// fails here, and so does empty text.
bool isNumber(View text) {
  const std::string bytes = narrow(trimmed(text));
  if (bytes.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(bytes.c_str(), &end);
  return end && *end == 0 && std::isfinite(value);
}

// Ten significant digits without trailing zeros: 0.1 + 0.2 shows as "0.3", and 12345678901 as
// "1.23456789e+10".
Text formatNumber(double value) {
  if (!std::isfinite(value)) return Text();
  char buffer[64];
  // Comparing with 0.0 also catches negative zero, which would otherwise print as "-0".
  std::snprintf(buffer, sizeof buffer, "%.10g", value == 0.0 ? 0.0 : value);
  return widen(buffer);
}

// Fixed notation with `precision` decimals, falling back to exponent form for values whose
// digits would not fit a result.
Text formatFixed(double value, int precision) {
  if (!std::isfinite(value)) return Text();
  // A precision outside 0 to 8 is replaced by 4 rather than clamped, so 9 decimals asked for give
  // 4.
  if (precision < 0 || precision > 8) precision = 4;
  char buffer[64];
  // 1e300 in fixed notation would need 301 digits and be cut off by the buffer, leaving a wrong
  // number.
  if (std::fabs(value) >= 1e15)
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
  else
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  return widen(buffer);
}

Text lower(View text) {
  Text out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return out;
}

// Only the text is folded to upper case, so `code` must be given in capitals. `at` must not exceed
// the text's length, since the unsigned subtraction would wrap.
bool startsWith(View text, size_t at, View code) {
  if (text.size() - at < code.size()) return false;
  for (size_t k = 0; k < code.size(); ++k) {
    char16_t c = text[at + k];
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c != code[k]) return false;
  }
  return true;
}

Text twoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return widen(buffer);
}

Text threeDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d", value);
  return widen(buffer);
}

double localJulianNow() { return OdTimeStamp(OdTimeStamp::kInitLocalTime).packedValue(); }

// A Julian date shown through a picture of date codes; characters that start no code are copied.
// The output stops growing once it is longer than any result may be.
Text formatJulianDate(double julian, View picture) {
  // Monday comes first because the weekday index is the Julian day modulo 7.
  static const char16_t* const kDays[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                          u"Friday", u"Saturday", u"Sunday"};
  static const char16_t* const kMonths[] = {u"January",   u"February", u"March",    u"April",
                                            u"May",       u"June",     u"July",     u"August",
                                            u"September", u"October",  u"November", u"December"};
  // The whole part is the day and the fraction the time since midnight: 2451545.25 is day 2451545
  // at 06:00, and 2451545 % 7 = 5 makes it a Saturday.
  const OdInt64 day = OdInt64(std::floor(julian));
  OdInt64 msec = OdInt64(std::llround((julian - double(day)) * OdTimeStamp::kMsecPerDay));
  // Rounding a fraction just below 1 can reach a full day, which would show as hour 24; it is held
  // at the day's last millisecond.
  msec = std::min<OdInt64>(msec, OdTimeStamp::kMsecPerDay - 1);
  int year = 0, month = 0, dayOfMonth = 0;
  odDateFromJulianDay(day, year, month, dayOfMonth);
  const int weekday = int(day % 7);  // Julian day 0 was a Monday
  const int hour = int(msec / 3600000), minute = int(msec / 60000 % 60);
  const int second = int(msec / 1000 % 60), millisecond = int(msec % 1000);
  // Decided over the whole picture before the loop, because an hour code usually stands before the
  // meridiem code that changes its meaning.
  const bool twelveHours = picture.find(u"AM/PM") != View::npos ||
                           picture.find(u"am/pm") != View::npos ||
                           picture.find(u"A/P") != View::npos || picture.find(u"a/p") != View::npos;
  // In twelve-hour form 0 and 12 both show as 12, and 13 shows as 1.
  const int shownHour = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
  const Text month3 = Text(kMonths[month - 1]).substr(0, 3);
  const Text day3 = Text(kDays[weekday]).substr(0, 3);

  Text out;
  // The loop may run one step past the limit on purpose: evaluateText recognises a result as too
  // long by its excess length.
  for (size_t i = 0; i < picture.size() && out.size() <= size_t(kDieselResultLimit);) {
    auto take = [&](View code, const Text& shown) {
      if (!startsWith(picture, i, code)) return false;
      out += shown;
      i += code.size();
      return true;
    };
    // Lower-case meridiem codes write lower-case letters.
    if (picture.substr(i, 5) == u"am/pm" || picture.substr(i, 3) == u"a/p") {
      // These forms are compared exactly and ahead of the table below, since startsWith ignores
      // case and would write capitals for them.
      const bool full = picture.substr(i, 5) == u"am/pm";
      out += hour < 12 ? (full ? u"am" : u"a") : (full ? u"pm" : u"p");
      i += full ? 5 : 3;
      continue;
    }
    // The order matters, as the first match wins: a longer code must stand before any code it
    // begins with, so MONTH, MON and MO come before M. MO is the month and MM the minutes. For 5
    // March 2024 "DD MON YYYY" gives "05 Mar 2024". Codes are also found inside words, so "Day"
    // gives "5ay".
    if (take(u"AM/PM", hour < 12 ? u"AM" : u"PM") || take(u"A/P", hour < 12 ? u"A" : u"P") ||
        take(u"DDDD", kDays[weekday]) || take(u"DDD", day3) || take(u"DD", twoDigits(dayOfMonth)) ||
        take(u"D", formatNumber(dayOfMonth)) || take(u"MONTH", kMonths[month - 1]) ||
        take(u"MON", month3) || take(u"MO", twoDigits(month)) ||
        take(u"MSEC", threeDigits(millisecond)) || take(u"MM", twoDigits(minute)) ||
        take(u"M", formatNumber(month)) || take(u"YYYY", formatNumber(year)) ||
        take(u"YY", twoDigits(year % 100)) || take(u"HH", twoDigits(shownHour)) ||
        take(u"H", formatNumber(shownHour)) || take(u"SS", twoDigits(second)))
      continue;
    out.push_back(picture[i++]);
  }
  return out;
}

// Serves a single expression: the counter and the stop reason are never reset, so a second
// expression needs a new object.
class Evaluator {
 public:
  explicit Evaluator(const OdDieselVariables* variables) : m_variables(variables) {}

  // Literal text with calls in it. A syntax error ends the text with "$?".
  Text evaluateText(View text, int depth) {
    Text out;
    for (size_t i = 0; i < text.size();) {
      // A "$" without "(" behind it is ordinary text.
      if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] == u'(') {
        i += 2;
        Text result;
        // Apart from an overlong result, every failure ends here as "$?", the depth and call
        // limits included: "ab$(+,1" gives "ab$?".
        if (!call(text, i, depth + 1, result)) {
          if (m_stop == Stop::kTooLong) return Text();
          out += u"$?";
          // Recorded for the case that this text is being run by "eval": the call around it then
          // fails too, and the outermost text ends with a single mark.
          m_stop = Stop::kSyntax;
          return out;
        }
        out += result;
      } else {
        out.push_back(text[i++]);
      }
      // Tested after each step, so the text overshoots by one result at most. Exactly 255
      // characters still pass.
      if (out.size() > size_t(kDieselResultLimit)) {
        m_stop = Stop::kTooLong;
        return Text();
      }
    }
    return out;
  }

  // An overlong evaluation returns empty text, which is also a valid result, so the caller has to
  // ask here to tell them apart.
  bool tooLong() const { return m_stop == Stop::kTooLong; }

 private:
  // Reads the arguments of the call whose "$(" ends before `i` and evaluates it; `i` ends
  // behind its ")". False on a syntax error or a limit.
  bool call(View text, size_t& i, int depth, Text& result) {
    // An outermost call has depth 1, so 32 nested calls pass and the 33rd fails. The counter
    // covers the whole expression, which bounds wide expressions as depth bounds deep ones.
    if (depth > kDieselDepthLimit || ++m_calls > kDieselCallLimit) return false;
    // The first element is the function name and exists from the start, so apply can read args[0]
    // even for "$()".
    std::vector<Text> args(1);
    for (;;) {
      if (i >= text.size()) return false;
      const char16_t c = text[i];
      if (c == u'$' && i + 1 < text.size() && text[i + 1] == u'(') {
        i += 2;
        Text inner;
        if (!call(text, i, depth + 1, inner)) return false;
        // The inner result joins the argument being built and is not scanned again: a comma or
        // quote in it is plain text and splits nothing.
        args.back() += inner;
      } else if (c == u'"') {
        ++i;
        for (;;) {
          if (i >= text.size()) return false;
          // Quoted text is copied without evaluation, commas, parentheses and "$(" included, and a
          // doubled quote stands for one. This is how an unevaluated call reaches "eval".
          if (text[i] == u'"') {
            if (i + 1 < text.size() && text[i + 1] == u'"') {
              args.back().push_back(u'"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          args.back().push_back(text[i++]);
        }
      } else if (c == u',') {
        ++i;
        args.emplace_back();
      } else if (c == u')') {
        ++i;
        break;
      } else {
        // Spaces are kept, and a bare "(" is not counted: "$(if,1,(a))" ends at the first ")",
        // yielding "(a" with the second ")" copied as literal text.
        args.back().push_back(c);
        ++i;
      }
      if (args.back().size() > size_t(kDieselExpressionLimit)) return false;
    }
    // By now all arguments are evaluated, even the branch that "if" will not pick. The 255 limit
    // is not applied to this result, so "strlen" can measure a longer inner text.
    result = apply(args, depth);
    if (m_stop == Stop::kTooLong) return false;
    return m_stop != Stop::kSyntax;
  }

  static Text badArguments(const Text& name) {
    return u"$(" + name +
           u",?"
           u"?)";
  }

  // Bad arguments and unknown names come back as ordinary text, so evaluation goes on around them.
  // The marks show the name trimmed and in lower case.
  Text apply(const std::vector<Text>& args, int depth) {
    const Text name = lower(trimmed(args[0]));
    const size_t n = args.size() - 1;  // arguments after the name
    auto number = [&](size_t k) { return numberOf(args[k]); };

    if (name == u"+" || name == u"-" || name == u"*" || name == u"/") {
      if (n < 1) return badArguments(name);
      // Folds from left to right: "$(-,10,3,2)" is 5, and a lone argument comes back as it is, so
      // "$(-,5)" is 5.
      double value = number(1);
      for (size_t k = 2; k <= n; ++k) {
        const double v = number(k);
        if (name == u"+") value += v;
        if (name == u"-") value -= v;
        if (name == u"*") value *= v;
        if (name == u"/") {
          if (v == 0.0) return badArguments(name);
          value /= v;
        }
      }
      return std::isfinite(value) ? formatNumber(value) : badArguments(name);
    }
    if (name == u"=" || name == u"<" || name == u">" || name == u"!=" || name == u"<=" ||
        name == u">=") {
      if (n != 2) return badArguments(name);
      // An exact comparison without tolerance, but nested results arrive rounded to ten digits:
      // "$(=,0.3,$(+,0.1,0.2))" gives 1.
      const double a = number(1), b = number(2);
      bool r = false;
      if (name == u"=") r = a == b;
      if (name == u"<") r = a < b;
      if (name == u">") r = a > b;
      if (name == u"!=") r = a != b;
      if (name == u"<=") r = a <= b;
      if (name == u">=") r = a >= b;
      return r ? u"1" : u"0";
    }
    if (name == u"and" || name == u"or" || name == u"xor") {
      if (n < 1) return badArguments(name);
      auto bits = [&](size_t k) {
        // Fractions are dropped, and magnitudes from 2^31 up count as 0 so that the cast fits a
        // 32-bit long. "$(and,12.9,10)" is 12 & 10 = 8.
        const double v = std::trunc(number(k));
        return std::fabs(v) < 2147483648.0 ? long(v) : 0L;
      };
      long value = bits(1);
      for (size_t k = 2; k <= n; ++k) {
        if (name == u"and") value &= bits(k);
        if (name == u"or") value |= bits(k);
        if (name == u"xor") value ^= bits(k);
      }
      return formatNumber(double(value));
    }
    if (name == u"eq") {
      if (n != 2) return badArguments(name);
      // Compares text, with case and spaces: "1" and "1.0" are equal to "=" but not here.
      return args[1] == args[2] ? u"1" : u"0";
    }
    if (name == u"if") {
      if (n != 2 && n != 3) return badArguments(name);
      if (number(1) != 0.0) return args[2];
      return n == 3 ? args[3] : Text();
    }
    if (name == u"fix") {
      if (n != 1) return badArguments(name);
      return formatNumber(std::trunc(number(1)));
    }
    if (name == u"strlen") {
      if (n != 1) return badArguments(name);
      return formatNumber(double(args[1].size()));
    }
    if (name == u"upper") {
      if (n != 1) return badArguments(name);
      Text out = args[1];
      for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
      return out;
    }
    if (name == u"substr") {
      if (n != 2 && n != 3) return badArguments(name);
      const double start = std::trunc(number(2));
      const double wanted = n == 3 ? std::trunc(number(3)) : double(args[1].size());
      // Positions count from 1: "$(substr,abcdef,3,2)" gives "cd". The count is limited to the
      // text's length while still a double, so a huge one is never cast.
      if (start < 1.0 || start > double(args[1].size()) || wanted <= 0.0) return Text();
      return args[1].substr(size_t(start) - 1, size_t(std::min(wanted, double(args[1].size()))));
    }
    if (name == u"index") {
      if (n != 2) return badArguments(name);
      const double which = std::trunc(number(1));
      if (which < 0.0) return Text();
      size_t from = 0;
      // Skips `which` commas, counting from 0. The list must be one quoted argument:
      // "$(index,1,"a,b,c")" gives "b". A huge index stops when the commas run out.
      for (double k = 0; k < which; ++k) {
        from = args[2].find(u',', from);
        if (from == Text::npos) return Text();
        ++from;
      }
      const size_t to = args[2].find(u',', from);
      return args[2].substr(from, to == Text::npos ? Text::npos : to - from);
    }
    if (name == u"nth") {
      if (n < 1) return badArguments(name);
      const double which = std::trunc(number(1));
      // The items begin at args[2], so there are n - 1 of them: "$(nth,1,a,b,c)" reads args[3],
      // "b". The range is checked before the cast.
      if (which < 0.0 || which >= double(n - 1)) return Text();
      return args[size_t(which) + 2];
    }
    if (name == u"getvar") {
      if (n != 1) return badArguments(name);
      OdString value;
      const Text key(trimmed(args[1]));
      // Answered before the lookup, so it works without a variable source. Eight decimals keep the
      // time, where the ten digits of formatNumber would leave a seven-digit day just three.
      if (lower(key) == u"date") return formatFixed(now(), 8);
      if (m_variables && m_variables->value(OdString(key.c_str(), int(key.size())), value))
        return Text(value.c_str(), size_t(value.getLength()));
      return Text();
    }
    // The machine's environment is none of a drawing's business.
    if (name == u"getenv") return n == 1 ? Text() : badArguments(name);
    if (name == u"eval") {
      if (n != 1) return badArguments(name);
      // Passing the depth on and sharing the call counter keeps text that evaluates further text
      // within the same limits.
      const Text inner = evaluateText(args[1], depth);
      return inner;
    }
    if (name == u"edtime") {
      if (n != 2 || !isNumber(args[1])) return badArguments(name);
      double julian = number(1);
      if (julian == 0.0) julian = now();
      // Julian days from the year 1 to the year 9999.
      if (julian < 1721426.0 || julian >= 5373485.0) return badArguments(name);
      return formatJulianDate(julian, args[2]);
    }
    if (name == u"linelen") return n == 0 ? formatNumber(kDieselLineLength) : badArguments(name);
    if (name == u"rtos") {
      if (n < 1 || n > 3 || !isNumber(args[1])) return badArguments(name);
      return formatFixed(number(1), n == 3 ? int(number(3)) : 4);
    }
    if (name == u"angtos") {
      if (n < 1 || n > 3 || !isNumber(args[1])) return badArguments(name);
      // Mode 3 gives radians with an "r" behind them, any other mode degrees:
      // "$(angtos,3.14159265,0,1)" gives "180.0".
      const int mode = n >= 2 ? int(number(2)) : 0;
      const int precision = n == 3 ? int(number(3)) : 0;
      const double radians = number(1);
      if (mode == 3) return formatFixed(radians, precision) + u"r";
      return formatFixed(radians * 180.0 / std::numbers::pi, precision);
    }
    return u"$(" + name +
           u")?"
           u"?";
  }

  double now() const { return m_variables ? m_variables->julianNow() : localJulianNow(); }

  const OdDieselVariables* m_variables;
  int m_calls = 0;
  Stop m_stop = Stop::kNone;
};

}  // namespace

double OdDieselVariables::julianNow() const { return localJulianNow(); }

OdString odEvaluateDiesel(const OdString& expression, const OdDieselVariables* variables) {
  View text(expression.c_str(), size_t(expression.getLength()));
  // A call severed by this cut has no ")" left and ends as "$?".
  if (text.size() > size_t(kDieselExpressionLimit)) text = text.substr(0, kDieselExpressionLimit);
  Evaluator evaluator(variables);
  const Text result = evaluator.evaluateText(text, 0);
  if (evaluator.tooLong()) return OdString(u"$(++)");
  return OdString(result.c_str(), int(result.size()));
}
