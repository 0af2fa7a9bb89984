// A typed value as display text: distances, angles and points through the units formatter in
// the units of the format string or of the drawing, integers and reals through checked
// printf-style formats, texts with their file-name and case options.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include "db/annotation/OdDbScale.h"
#include "db/annotation/fields/OdValue.h"
#include "db/annotation/fields/OdValueDateFormat.h"
#include "db/annotation/fields/OdValueFormatOptions.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/values/OdUnitsFormatter.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdNumberText.h"

namespace {

using ValueOptions = OdValueFormatOptions;

std::u16string valueAscii(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The header is borrowed from the database. Callers must expect null and then use their built-in
// units and precision.
const OdDbHeaderValues* valueHeader(const OdDbDatabase* db) {
  const OdDbDatabaseImpl* record = OdDbDatabaseImpl::getImpl(db);
  return record ? &record->m_header : nullptr;
}

// Every digit a double holds, in a form the distance parser reads back.
std::u16string valueFullPrecisionText(double x) {
  // Zero is settled first, since log10 below has no finite value for it. Negative zero compares
  // equal and so gets no minus sign.
  if (x == 0.0) return u"0.000000000000000";
  // The range tests below assume a positive number, so the sign is written here and the magnitude
  // formatted by itself.
  if (x < 0.0) return u"-" + valueFullPrecisionText(-x);
  if (x > 999998.0 || x <= 0.00001) return valueAscii(odDoubleToText(x, 'E', 15));
  std::string text = odDoubleToText(x, 'f', 19);
  // Seventeen characters hold the decimal point and 16 digits. Below 1, each zero right after the
  // point adds one more: for 0.05, log10 is about -1.3, its ceiling is -1, and 18 characters are
  // kept. The text is cut there, not rounded.
  std::size_t keep = 17;
  if (x < 1.0) keep += static_cast<std::size_t>(-std::ceil(std::log10(x)));
  return valueAscii(text.substr(0, std::min(keep, text.size())));
}

// The "%ct" conversion of a distance, the option and its number already taken out at `at`;
// conversions 8 and 9 take their factor from a bracket left there.
double valueConverted(double x, int conversion, std::u16string& text, std::size_t at) {
  // The reciprocal conversions return a value this small unchanged instead of dividing by it.
  const bool nearZero = std::fabs(x) <= 1e-10;
  switch (conversion) {
    case 1:
    case 5:
    case 7:
      return nearZero ? x : 1.0 / x;
    case 2:
      return x * 12.0;
    case 3:
      return nearZero ? x : 1.0 / (x * 12.0);
    case 4:
      return x / 144.0;
    case 8:
    case 9: {
      // With x = 10, "[0.5]" gives 5 under conversion 8, and "[50]" gives 5 under conversion 9.
      // Without a complete bracket, the value and the text both stay as they are.
      if (at >= text.size() || text[at] != u'[') return x;
      const std::size_t close = text.find(u']', at + 1);
      if (close == std::u16string::npos) return x;
      double factor = 0.0;
      odParseDouble(std::u16string_view(text).substr(at + 1, close - at - 1), factor);
      // The text belongs to the caller's options, so the bracket must go or it would be shown
      // after the number as a suffix.
      text.erase(at, close + 1 - at);
      if (conversion == 8) return x * factor;
      return nearZero ? x : factor / x;
    }
    default:
      return x;
  }
}

// The default state is a decimal point and no grouping; editing assigns a fresh object to return
// to it.
struct ValueSeparators {
  std::u16string decimal = u".";
  std::u16string thousands;
};

ValueSeparators valueTakeSeparators(ValueOptions& options, bool withThousands) {
  ValueSeparators separators;
  if (auto decimal = options.takeText(u"%ds")) separators.decimal = *decimal;
  // Angles stop here, since their formatter takes no grouping character.
  if (!withThousands) return separators;
  if (auto thousands = options.takeText(u"%th")) separators.thousands = *thousands;
  // Code 1 asks for the user's own grouping character; this system writes drawings the same
  // way whatever the locale, so it is the common ",".
  if (separators.thousands == std::u16string(1, u'\x01')) separators.thousands = u",";
  return separators;
}

// Text for editing reads back exactly: feet and inches to 15 places with every zero written,
// fractions as decimals, anything else to 16 places.
void valueEditingSettings(int& units, int& zeroSuppression, int& precision) {
  // Callers must resolve the drawing's own units before this call and test for decimal units after
  // it. Units 5 become 2 here, and that later test then sends them to the full-precision text.
  if (units == 3 || units == 4) {
    zeroSuppression = 11;
    precision = 15;
    return;
  }
  if (units == 5) units = 2;
  zeroSuppression = 0;
  precision = 16;
}

// What every number of a value takes first: the editing flag, the prefix and suffix (not when
// editing), the zero suppression and the separators.
struct ValueNumberText {
  bool editing = false;
  std::u16string prefix, suffix;
  int zeroSuppression = 0;
  ValueSeparators separators;
};

// Takes the options shared by distances, angles and points out of the format, so what remains can
// be treated as text around the number. When editing, the prefix and suffix strings stay empty.
ValueNumberText valueTakeNumberText(ValueOptions& options, int flags, bool withThousands) {
  ValueNumberText number;
  number.editing = flags & OdValue::kForEditing;
  if (!number.editing) options.takePrefixSuffix(number.prefix, number.suffix);
  number.zeroSuppression = options.takeNumber(u"%zs").value_or(0);
  number.separators = valueTakeSeparators(options, withThousands);
  return number;
}

// The pointer refers to the argument's own buffer, so that string must outlive the call it is
// passed to. Empty text is passed on as null.
const OdChar* valueOrNull(const std::u16string& text) {
  return text.empty() ? nullptr : text.c_str();
}

// Removes the known options one by one, then uses the position of "%lu" to divide the remaining
// text into what goes before the number and what goes after it. Fails without "%lu" or with units
// outside 1 to 6.
bool valueFormatDistance(double x, ValueOptions& options, int flags, const OdDbDatabase* db,
                         std::u16string& out) {
  ValueNumberText number = valueTakeNumberText(options, flags, true);
  const OdDbHeaderValues* header = valueHeader(db);
  int precision = options.takeNumber(u"%pr").value_or(header ? header->luprec : 4);
  if (!number.editing) {
    // The position is noted before the option is taken out, because a bracketed factor moves to
    // exactly that place: "%ct8[0.5]" leaves "[0.5]" there.
    const std::size_t conversionAt = options.find(u"%ct");
    if (auto conversion = options.takeNumber(u"%ct"))
      x = valueConverted(x, *conversion, options.text(), conversionAt);
    // Sets the suppression only when none is in force; a nonzero "%zs" wins. The option is taken
    // out of the text either way.
    if (options.takeNumber(u"%qf") && number.zeroSuppression == 0) number.zeroSuppression = 10;
  }
  // Must follow the other removals, since each one shifts the text. Taking "%lu" itself leaves
  // this position valid: "about %lu2 mm" divides into "about " and " mm".
  const std::size_t at = options.find(u"%lu");
  if (at == std::u16string::npos) return false;
  int units = options.takeNumber(u"%lu").value_or(2);
  if (units < 1 || units > 6) return false;
  // Units 6 stand for the drawing's LUNITS, or decimal without a drawing.
  if (units == 6) units = header ? header->lunits : 2;
  if (number.editing) {
    valueEditingSettings(units, number.zeroSuppression, precision);
    number.separators = ValueSeparators();
  } else {
    out += options.text().substr(0, at);
    number.suffix = options.text().substr(at) + number.suffix;
    if (flags & OdValue::kMaximumPrecision) precision = 16;
  }
  if (number.editing && units == 2) {
    out += valueFullPrecisionText(x);
  } else {
    try {
      out += odUnitsFormatDistanceCall(x, units, precision, number.zeroSuppression, 0,
                                       valueOrNull(number.separators.decimal),
                                       valueOrNull(number.separators.thousands))
                 .view();
    } catch (const OdError&) {
      // No number is written; the rest of the text stands.
    }
  }
  // The prefix and suffix go outside the format's own text: prefix, text before, number, text
  // after, suffix.
  out = number.prefix + out + number.suffix;
  return true;
}

// Works like the distance formatter, but units run from 0 to 5, the precision falls back to AUPREC
// or 2, and the value is first turned into the drawing's angle system.
bool valueFormatAngle(double x, ValueOptions& options, int flags, const OdDbDatabase* db,
                      std::u16string& out) {
  ValueNumberText number = valueTakeNumberText(options, flags, false);
  const OdDbHeaderValues* header = valueHeader(db);
  int precision = options.takeNumber(u"%pr").value_or(header ? header->auprec : 2);
  if (number.editing || (flags & OdValue::kMaximumPrecision)) precision = 16;
  const std::size_t at = options.find(u"%au");
  if (at == std::u16string::npos) return false;
  int units = options.takeNumber(u"%au").value_or(2);
  if (units < 0 || units > 5) return false;
  // Units 5 mean the drawing's AUNITS. Editing uses them too, whatever units the format names.
  if (units == 5 || number.editing) units = header ? header->aunits : 0;
  if (number.editing) {
    number.separators.decimal = u".";
    number.zeroSuppression = 8;
  } else {
    out += options.text().substr(0, at);
    number.suffix = options.text().substr(at) + number.suffix;
  }
  if (header) {
    // The base is subtracted before the direction is applied. With a base of 1.0, an angle of 1.5
    // becomes 0.5, and -0.5 when ANGDIR is set; the other order would give -2.5.
    x -= header->angbase;
    if (header->angdir) x = -x;
  }
  out += odUnitsFormatAngle(x, units, precision, number.zeroSuppression, 0,
                            valueOrNull(number.separators.decimal))
             .view();
  out = number.prefix + out + number.suffix;
  return true;
}

// Writes the selected coordinates in turn with the same settings. Text around "%lu" repeats for
// each coordinate, while the prefix and suffix appear once around the whole list.
bool valueFormatPoint(const OdGePoint3d& point, ValueOptions& options, int flags,
                      const OdDbDatabase* db, std::u16string& out) {
  const bool editing = flags & OdValue::kForEditing;
  // A format needs one of these options to suit a point. "%pt3" alone is refused, and formatTo
  // then gives empty text.
  const bool unitsPath = options.text().empty() || options.has(u"%ls") || options.has(u"%ps") ||
                         options.has(u"%ds") || options.has(u"%th") || options.has(u"%zs") ||
                         options.has(u"%lu");
  if (!unitsPath) {
    out = options.text();
    return false;
  }
  ValueNumberText number = valueTakeNumberText(options, flags, true);
  const OdDbHeaderValues* header = valueHeader(db);
  int precision = 6;
  // Tested after the shared options are taken out, so a format holding nothing but "%zs" counts as
  // empty here and keeps precision 6 instead of LUPREC.
  if (!options.text().empty())
    precision = options.takeNumber(u"%pr").value_or(header ? header->luprec : 6);
  if (flags & OdValue::kMaximumPrecision) precision = 16;
  // A bit mask: 1 is x, 2 is y, 4 is z. "%pt3" gives x and y, and a missing option gives all
  // three.
  const int coordinates = options.takeNumber(u"%pt").value_or(7);
  std::u16string listSeparator = options.takeText(u"%ls").value_or(u",");
  const std::size_t at = options.find(u"%lu");
  int units = options.takeNumber(u"%lu").value_or(2);
  if (units == 6) units = header ? header->lunits : 2;
  const std::u16string before = at == std::u16string::npos ? u"" : options.text().substr(0, at);
  // Without "%lu", the remaining text follows each coordinate. With "%pt3%lu2 mm", both x and y
  // are followed by " mm".
  const std::u16string after =
      at == std::u16string::npos ? options.text() : options.text().substr(at);
  const int selected = (coordinates & 1) + ((coordinates >> 1) & 1) + ((coordinates >> 2) & 1);
  if (editing) {
    // Runs after the maximum-precision option, so feet and inches keep 15 places when both flags
    // are set.
    valueEditingSettings(units, number.zeroSuppression, precision);
    number.separators = ValueSeparators();
    listSeparator = u",";
    if (selected != 1) out += u'[';
  }
  const double values[3] = {point.x, point.y, point.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!(coordinates & (1 << axis))) continue;
    if (editing && units == 2) {
      out += valueFullPrecisionText(values[axis]);
    } else {
      out += before;
      out += odUnitsFormatDistanceCall(values[axis], units, precision, number.zeroSuppression, 0,
                                       valueOrNull(number.separators.decimal),
                                       valueOrNull(number.separators.thousands))
                 .view();
      out += after;
    }
    // The shift leaves the coordinates still to come. For mask 5, x leaves 2 and gets a separator,
    // while z leaves 0 and ends the list without one.
    if ((coordinates & 7) >> (axis + 1)) out += listSeparator + u" ";
  }
  if (editing && selected > 1)
    out += u']';
  else
    out = number.prefix + out + number.suffix;
  return true;
}

// A printf-style format with exactly one conversion: "%" (after "%%" pairs), flags, width and
// precision from `allowed`, one of `conversions`. The text around it stays, "%%" becomes "%".
struct ValuePrintfSpec {
  std::u16string head, tail;
  std::string flags;  // between "%" and the conversion, without length letters
  // Stays 0 when the format holds plain text only.
  char conversion = 0;
};

// Checks a format and splits it up, so that snprintf never receives the original text: a "%s" or
// "*" there would read arguments that are not passed. Callers rebuild the conversion from the
// accepted characters.
bool valueParsePrintf(const std::u16string& format, std::string_view allowed,
                      std::string_view conversions, bool conversionRequired,
                      ValuePrintfSpec& spec) {
  std::u16string* side = &spec.head;
  bool found = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      *side += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == u'%') {
      *side += u'%';
      ++i;
      continue;
    }
    // A second conversion is refused, as there is one value to write.
    if (found) return false;
    std::size_t j = i + 1;
    // Length letters are accepted but dropped, since callers pass the value in a type they choose
    // themselves.
    for (; j < format.size() && format[j] < 128 && allowed.find(char(format[j])) != allowed.npos;
         ++j)
      if (format[j] != u'l' && format[j] != u'L') spec.flags += char(format[j]);
    // Units from 128 up are refused before the cast to char; U+0164, for one, would be cut to
    // 0x64, the letter "d".
    if (j >= format.size() || format[j] >= 128 ||
        conversions.find(char(format[j])) == conversions.npos)
      return false;
    // Widths and precisions beyond three digits are no display format.
    if (spec.flags.size() > 8) return false;
    spec.conversion = char(format[j]);
    found = true;
    side = &spec.tail;
    i = j;
  }
  // With no conversion, the whole text is in the head; reals accept that and integers do not.
  return found || !conversionRequired;
}

bool valuePrintfInteger(const std::u16string& format, OdInt32 value, std::u16string& out) {
  ValuePrintfSpec spec;
  if (!valueParsePrintf(format, ".+-0123456789lL", "di", true, spec)) return false;
  char buffer[64];
  const std::string conversion = "%" + spec.flags + "d";
  // For 7, "%03d mm" gives "007 mm". The buffer size bounds the result, so a larger width is cut
  // to 63 characters.
  std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<int>(value));
  out += spec.head + valueAscii(buffer) + spec.tail;
  return true;
}

// Reals keep "." whatever the locale: the precision and the conversion are honoured, flags and
// widths are not.
bool valuePrintfReal(const std::u16string& format, double value, std::u16string& out) {
  ValuePrintfSpec spec;
  if (!valueParsePrintf(format, ".+-# 0123456789lL", "fFeEgG", false, spec)) return false;
  // A format of plain text replaces the number altogether.
  if (!spec.conversion) {
    out += spec.head;
    return true;
  }
  int precision = -1;
  const std::size_t point = spec.flags.find('.');
  if (point != std::string::npos) {
    // "%.2f" gives 2 and "%.f" gives 0. The parser allows eight flag characters, so at most seven
    // digits follow the point and the sum cannot overflow.
    precision = 0;
    for (std::size_t i = point + 1; i < spec.flags.size() && std::isdigit(spec.flags[i]); ++i)
      precision = precision * 10 + (spec.flags[i] - '0');
  }
  out += spec.head + valueAscii(odDoubleToText(value, spec.conversion, precision)) + spec.tail;
  return true;
}

// Takes "%tc" out of the options and applies it; without the option, the text comes back
// unchanged.
std::u16string valueTextCase(std::u16string text, ValueOptions& options) {
  const std::optional<int> mode = options.takeNumber(u"%tc");
  if (!mode || text.empty()) return text;
  OdString changed(text);
  switch (*mode) {
    case 1:
      changed.makeUpper();
      break;
    case 2:
      changed.makeLower();
      break;
    case 3:
    case 4: {
      for (int i = 0; i < changed.getLength(); ++i) {
        // For "two words", mode 3 gives "Two words" and mode 4 "Two Words". Letters elsewhere keep
        // their case, and only a space starts a new word.
        if (i == 0 || (*mode == 4 && changed[i - 1] == u' ')) {
          OdString letter = changed.mid(i, 1);
          letter.makeUpper();
          changed.setAt(i, letter[0]);
        }
      }
      break;
    }
    default:
      break;
  }
  return std::u16string(changed.view());
}

// The parts are a bit mask: 1 keeps the folder, 2 the name, 4 the extension. For "C:/a/plan.dwg",
// 2 gives "plan", 3 gives "C:/a/plan" and 6 gives "plan.dwg".
std::u16string valueFileNameParts(std::u16string text, int parts) {
  // The extension is taken to be the last four characters, whatever they are; the minimum keeps
  // shorter texts from underflowing.
  if (!(parts & 4)) text.erase(text.size() - std::min<std::size_t>(4, text.size()));
  const std::size_t split = text.find_last_of(u"\\/");
  if (split == std::u16string::npos) return text;
  if (!(parts & 2)) return text.substr(0, split);
  if (!(parts & 1)) return text.substr(split + 1);
  return text;
}

bool valueFormatBooleanWords(OdInt32 value, ValueOptions& options, std::u16string& out) {
  // The caller has already found "%bl", so the position is valid. The digit is read before the
  // erase below removes it.
  const std::size_t at = options.find(u"%bl");
  std::optional<int> words;
  if (at + 3 < options.text().size() && options.text()[at + 3] >= u'0' &&
      options.text()[at + 3] <= u'9')
    words = options.text()[at + 3] - u'0';
  // The option is expected last: the last four characters go, whatever they are.
  std::u16string& text = options.text();
  text.erase(text.size() - std::min<std::size_t>(4, text.size()));
  // An option without a digit counts as formatted, with no text.
  if (!words) return true;
  static const char16_t* const kWords[][2] = {{u"1", u"0"},
                                              {u"True", u"False"},
                                              {u"Yes", u"No"},
                                              {u"On", u"Off"},
                                              {u"Enabled", u"Disabled"}};
  // Digits outside 1 to 4 fall back to "1" and "0".
  const int row = *words >= 1 && *words <= 4 ? *words : 0;
  // The case option still works on the word: "%tc1%bl2" with a nonzero value gives "YES".
  out += valueTextCase(kWords[row][value ? 0 : 1], options);
  return true;
}

// "%by1" to "%by3": bytes, kilobytes or megabytes through the rest of the format. The option is
// expected last: the last four characters go, whatever they are.
bool valueFormatByteSize(OdInt32 value, ValueOptions& options, std::u16string& out) {
  const std::size_t at = options.find(u"%by");
  std::u16string& text = options.text();
  const char16_t unit = at + 3 < text.size() ? text[at + 3] : u'\0';
  text.erase(text.size() - std::min<std::size_t>(4, text.size()));
  switch (unit) {
    case u'1':
      // A refused format leaves the output untouched, so the remaining format text is written in
      // its place.
      if (!valuePrintfInteger(text, value, out)) out += text;
      return true;
    case u'2':
    case u'3':
      // 1536 with "%.1f%by2" is divided by 1024 and gives "1.5".
      if (!valuePrintfReal(text, value / (unit == u'2' ? 1024.0 : 1048576.0), out)) out += text;
      return true;
    default:
      return true;  // no unit: no text
  }
}

// A lineweight in hundredths of a millimetre: the by-layer, by-block and default codes by name,
// else millimetres ("%lw1") or inches ("%lw2") through the rest of the format.
bool valueFormatLineweight(OdInt32 value, ValueOptions& options, std::u16string& out) {
  if (value < 0) {
    if (value == -3) out += u"Default";
    if (value == -2) out += u"ByBlock";
    if (value == -1) out += u"ByLayer";
    // Other negative codes succeed with empty text.
    return true;
  }
  std::u16string& text = options.text();
  char16_t unit = u'\0';
  int occurrences = 0;
  // Each "%lw" is removed with the character after it, and the last one sets the unit. The search
  // resumes at the same position because the text has closed up there.
  for (std::size_t at = text.find(u"%lw"); at != std::u16string::npos; at = text.find(u"%lw", at)) {
    ++occurrences;
    unit = at + 3 < text.size() ? text[at + 3] : u'\0';
    text.erase(at, std::min<std::size_t>(4, text.size() - at));
  }
  std::erase(text, u'\\');
  double weight = value;
  // 254 gives 2.54 millimetres or 0.1 inches; with any other unit the hundredths are written as
  // they are.
  if (unit == u'1') weight /= 100.0;
  if (unit == u'2') weight = weight / 25.4 / 100.0;
  if (occurrences > 6) {
    out += u"0.00";
    return true;
  }
  if (!valuePrintfReal(text, weight, out)) out += text;
  return true;
}

// The first matching option decides, so the order of the tests matters: "%ds" comes before "%lu",
// and a format holding both writes plain digits. If nothing fits, the plain integer is written, so
// this function does not fail by itself.
bool valueFormatLong(OdInt32 value, ValueOptions& options, int flags, const OdDbDatabase* db,
                     std::u16string& out) {
  if (options.has(u"%by")) return valueFormatByteSize(value, options, out);
  if (options.has(u"%bl")) return valueFormatBooleanWords(value, options, out);
  if (options.has(u"%lw")) return valueFormatLineweight(value, options, out);
  if (options.has(u"%ds")) {
    out += valueAscii(std::to_string(value));
    return true;
  }
  if (options.has(u"%x") || options.has(u"%X")) {
    char buffer[16];
    // Negative numbers show their 32-bit pattern: -1 gives "ffffffff". Text around the option is
    // not written.
    std::snprintf(buffer, sizeof buffer, options.has(u"%x") ? "%x" : "%X",
                  static_cast<unsigned>(value));
    out += valueAscii(buffer);
    return true;
  }
  if (options.has(u"%lu")) return valueFormatDistance(value, options, flags, db, out);
  if (options.has(u"%au")) return valueFormatAngle(value, options, flags, db, out);
  if (options.has(u"%") && valuePrintfInteger(options.text(), value, out)) return true;
  out += valueAscii(std::to_string(value));
  return true;
}

// The name of the drawing's scale of that ratio (paper units over drawing units).
std::optional<std::u16string> valueScaleName(double ratio, const OdDbDatabase* db) {
  if (!db) return std::nullopt;
  // Only looked up: the list is not made for a format.
  const OdDbObjectId listId = const_cast<OdDbDatabase*>(db)->idOfScaleListDictionary(false);
  OdDbDictionaryPtr list = OdDbDictionary::cast(listId.openObject().get());
  if (list.isNull()) return std::nullopt;
  for (OdDbDictionaryIteratorPtr entry = list->makeIterator(); !entry->done(); entry->next()) {
    OdDbScalePtr scale = OdDbScale::cast(entry->getObject().get());
    // The first scale within the tolerance wins. A ratio of 1/48 must be given at nearly full
    // precision; 0.0208 does not match it.
    if (!scale.isNull() && std::fabs(scale->ratio() - ratio) <= 1e-10)
      return std::u16string(scale->scaleName().view());
  }
  return std::nullopt;
}

// Tries the units options first, then the special forms, and leaves the rest to the printf-style
// format, which is the one that can refuse it. The default options are appended at the end, so
// text already in the format comes before the number.
bool valueFormatReal(double value, ValueOptions& options, int flags, const OdDbDatabase* db,
                     std::u16string& out) {
  if (options.has(u"%lu")) return valueFormatDistance(value, options, flags, db, out);
  if (options.has(u"%au")) return valueFormatAngle(value, options, flags, db, out);
  // A precision alone (a field's default one) writes a decimal to that precision.
  if (options.has(u"%pr")) {
    options.text() += u"%lu2";
    return valueFormatDistance(value, options, flags, db, out);
  }
  if (options.text().empty() || options.has(u"%ct") || options.has(u"%ps") || options.has(u"%ds") ||
      options.has(u"%th") || options.has(u"%zs")) {
    options.text() += u"%lu2%pr6";
    return valueFormatDistance(value, options, flags, db, out);
  }
  // Falls back to six decimals when there is no database, no scale list or no scale of that ratio.
  if (options.has(u"%sn")) {
    if (auto name = valueScaleName(value, db))
      out += *name;
    else
      out += valueAscii(odDoubleToText(value, 'f', 6));
    return true;
  }
  if (options.has(u"%q") || options.has(u"%en")) {
    out += valueAscii(odDoubleToText(value, 'g', -1));
    return true;
  }
  return valuePrintfReal(options.text(), value, out);
}

}  // namespace

// Picks the formatter by the value's type and puts the text prefix in front of its result. Text a
// formatter wrote before failing is discarded.
bool OdValue::formatTo(const OdString& formatString, int options, const OdDbDatabase* db,
                       OdString& result) const {
  // This clears the result before the format is read, so the two arguments must not be the same
  // string.
  result.empty();
  // A value that is not set succeeds with empty text, so formatInto answers true for it.
  if (m_stateFlags & kNoValue) return true;
  ValueOptions working(formatString.view());
  const std::u16string textPrefix = working.takeTextPrefix();
  std::u16string out;
  bool done = false;
  switch (m_dataType) {
    case kLong:
      done =
          valueFormatLong(std::get_if<OdInt32>(&m_payload) ? *std::get_if<OdInt32>(&m_payload) : 0,
                          working, options, db, out);
      break;
    case kDouble:
      done =
          valueFormatReal(std::get_if<double>(&m_payload) ? *std::get_if<double>(&m_payload) : 0.0,
                          working, options, db, out);
      break;
    case kString: {
      std::u16string text;
      if (const auto* value = std::get_if<OdString>(&m_payload)) text = value->view();
      // The file name is cut down before the case changes, so mode 3 raises the first letter of
      // the part that is shown.
      if (auto parts = working.takeNumber(u"%fn")) text = valueFileNameParts(text, *parts);
      out = valueTextCase(text, working);
      done = true;
      break;
    }
    case kPoint:
    case k3dPoint: {
      OdGePoint3d point;
      // A flat point gets z = 0, which is written too unless "%pt" leaves it out.
      if (const auto* flat = std::get_if<OdGePoint2d>(&m_payload))
        point = OdGePoint3d(flat->x, flat->y, 0.0);
      else if (const auto* spatial = std::get_if<OdGePoint3d>(&m_payload))
        point = *spatial;
      done = valueFormatPoint(point, working, options, db, out);
      break;
    }
    case kObjectId: {
      OdDbObjectId id;
      if (const auto* value = std::get_if<OdDbObjectId>(&m_payload)) id = *value;
      char buffer[24];
      // Sixteen hexadecimal digits cover a 64-bit handle; the rest of the format is not used.
      std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(id.handle()));
      out = valueAscii(buffer);
      done = true;
      break;
    }
    case kDate: {
      const OdInt64* seconds = std::get_if<OdInt64>(&m_payload);
      // An empty format means the long date and time. The conditional makes a temporary string,
      // which the reference keeps alive until the end of the block.
      const std::u16string& picture =
          working.text().empty() ? std::u16string(u"%#c") : working.text();
      // A date the time formatting cannot write leaves the text empty; that is no failure.
      out = odValueFormatDate(seconds ? *seconds : 0, picture).value_or(std::u16string());
      done = true;
      break;
    }
    default:  // general and untyped values have no text
      break;
  }
  if (!done) return false;
  result = OdString(textPrefix + out);
  return true;
}

// Failure and an empty result look the same here; formatInto tells them apart.
OdString OdValue::format(const OdString& formatString, int options, const OdDbDatabase* db) const {
  OdString text;
  if (!formatTo(formatString, options, db, text)) return OdString();
  return text;
}

bool OdValue::formatInto(const OdString& formatString, OdString& out,
                         const OdDbDatabase* db) const {
  const bool done = formatTo(formatString, 0, db, out);
  if (!done) out.empty();
  return done;
}

OdString OdValue::formattedText(int options, const OdDbDatabase* db) {
  // Works on a copy, so the default format used for editing is not stored in the value.
  OdString formatString = m_formatString;
  if ((options & kForEditing) && m_dataType == kDouble && formatString.isEmpty())
    formatString = OdString(u"%lu2");
  // Replaces the stored text even on failure, when it becomes empty, so an earlier text does not
  // survive.
  m_formattedText = format(formatString, options, db);
  return m_formattedText;
}
