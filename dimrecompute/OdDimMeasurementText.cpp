#include "dimrecompute/OdDimMeasurementText.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

OdString dimTextAscii(const std::string& text) { return OdString(text.c_str()); }

std::string dimTextFixed(double value, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Six decimals, as height factors and absolute heights are written.
OdString dimTextSixDecimals(double value) { return dimTextAscii(dimTextFixed(value, 6)); }

OdString dimTextInt(long long value) { return dimTextAscii(std::to_string(value)); }

double dimTextNearestMultiple(double value, double increment) {
  if (std::fabs(increment) <= 1e-10) return value;
  return std::floor(value / increment + 0.5) * increment;
}

bool dimTextContains(const OdString& text, const OdChar* what) { return text.find(what) >= 0; }

// The first `what` of `text` replaced by `by`.
OdString dimTextReplaceFirst(const OdString& text, const OdChar* what, const OdString& by) {
  const int at = text.find(what);
  if (at < 0) return text;
  const int length = OdString(what).getLength();
  return text.left(at) + by + text.mid(at + length);
}

const OdChar kInchMark[] = u"\"";

OdString dimTextStackedFraction(int whole, int numerator, int denominator, int fractionFormat,
                                double heightFactor, bool withWhole) {
  const OdString height = dimTextSixDecimals(heightFactor);
  const OdString w = withWhole ? dimTextInt(whole) : OdString();
  const OdString n = dimTextInt(numerator), d = dimTextInt(denominator);
  switch (fractionFormat) {
    case 0:
      return w + u"{\\H" + height + u"x;\\S" + n + u"/" + d + u";}";
    case 1:
      return w + u"{\\H" + height + u"x;\\S" + n + u"#" + d + u";}";
    default:
      return withWhole ? w + u" " + n + u"/" + d : n + u"/" + d;
  }
}

OdString dimTextFractional(double value, const OdDimValueFormat& f) {
  int whole = 0, numerator = 0, denominator = 1;
  odDimSplitPowerOfTwoFraction(dimTextNearestMultiple(value, f.roundingIncrement), f.precision,
                               whole, numerator, denominator);
  if (numerator == 0) return dimTextInt(whole);
  const bool withWhole = whole != 0;
  const OdString n = dimTextInt(numerator), d = dimTextInt(denominator);
  const OdString w = dimTextInt(whole);
  if (f.escapedFraction) return withWhole ? w + u" " + n + u"\\/" + d : n + u"\\/" + d;
  if (f.plainFraction) return withWhole ? w + u" " + n + u"/" + d : n + u"/" + d;
  return dimTextStackedFraction(whole, numerator, denominator,
                                f.unitKind == 7 ? 2 : f.fractionFormat, f.fractionHeightFactor,
                                withWhole);
}

OdString dimTextArchitectural(double value, const OdDimValueFormat& f) {
  int wholeInches = 0, numerator = 0, denominator = 1;
  odDimSplitPowerOfTwoFraction(dimTextNearestMultiple(value, f.roundingIncrement), f.precision,
                               wholeInches, numerator, denominator);
  const int feet = wholeInches / 12, inches = wholeInches % 12;
  const int feetInches = f.zeroSuppression & 3;
  const bool suppressZeroFeet = feetInches == 0 || feetInches == 3;
  const bool suppressZeroInches = feetInches == 0 || feetInches == 2;
  OdString inchPart;
  if (numerator == 0) {
    if (inches != 0 || !suppressZeroInches) inchPart = dimTextInt(inches) + kInchMark;
  } else if (f.escapedFraction) {
    inchPart = dimTextInt(inches) + u" " + dimTextInt(numerator) + u"\\/" +
               dimTextInt(denominator) + kInchMark;
  } else if (f.plainFraction) {
    inchPart = dimTextInt(inches) + u" " + dimTextInt(numerator) + u"/" + dimTextInt(denominator) +
               kInchMark;
  } else {
    const bool withWhole = !(suppressZeroFeet && inches == 0 && feet <= 0);
    inchPart = dimTextStackedFraction(inches, numerator, denominator, f.fractionFormat,
                                      f.fractionHeightFactor, withWhole) +
               kInchMark;
  }
  OdString result;
  if (feet != 0 || !suppressZeroFeet) {
    const OdString feetPart = dimTextInt(feet) + u"'";
    result = inchPart.isEmpty() ? feetPart : feetPart + u"-" + inchPart;
  } else {
    result = inchPart;
  }
  if ((f.escapedFraction || f.plainFraction) && result.isEmpty())
    result = OdString(u"0") + kInchMark;
  return result;
}

OdString dimTextEngineering(double value, const OdDimValueFormat& f) {
  const double x = odDimRoundToIncrement(value, f.roundingIncrement, f.precision);
  const double feetValue = std::floor(x / 12.0);
  const int feet = std::fabs(feetValue) <= 2147483647.0 ? int(feetValue) : 0;
  const double rest = x - 12.0 * feetValue;
  const OdString inches = odDimFormatDecimalText(
      (f.zeroSuppression & 4) != 0, (f.zeroSuppression & 8) != 0, f.precision, rest, 0.0, '.');
  const int feetInches = f.zeroSuppression & 3;
  const bool suppressZeroFeet = feetInches == 0 || feetInches == 3;
  const bool suppressZeroInches = feetInches == 0 || feetInches == 2;
  if (feet == 0 && suppressZeroFeet) return inches + kInchMark;
  if (std::fabs(rest) > 1e-10 || !suppressZeroInches)
    return dimTextInt(feet) + u"'-" + inches + kInchMark;
  return dimTextInt(feet) + u"'";
}

OdString dimTextScientific(double value, const OdDimValueFormat& f) {
  double x = value;
  if (std::fabs(f.roundingIncrement) > 1e-10)
    x = dimTextNearestMultiple(value, f.roundingIncrement);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*E", std::max(0, std::min(f.precision, 16)), x);
  std::string text = buffer;
  // Two exponent digits: a three-digit exponent loses its first digit.
  const std::size_t e = text.find('E');
  if (e != std::string::npos && text.size() - e == 5) text.erase(e + 2, 1);
  return dimTextAscii(text);
}

}  // namespace

double odDimRoundToIncrement(double value, double increment, int precision) {
  const double c = std::fabs(increment);
  double result = value;
  if (c > 1e-10) {
    const double d = value / c, e = std::floor(d);
    const bool tie = std::fabs(c / 2.0 - std::fmod(value, c)) <= 1e-10;
    if (!tie)
      result = d - e > 0.5 ? c * (e + 1.0) : c * e;
    else
      result = std::fmod(std::trunc(d), 2.0) != 0.0 ? c * (e + 1.0) : c * e;
  }
  const int p = std::min(std::abs(precision), 30);
  const double step = precision >= 0 ? std::pow(0.1, p) : std::pow(10.0, p);
  if (step > c) {
    const double g = (result + 1e-10) / step;
    double n = std::floor(g);
    if (g - n >= 0.5) n += 1.0;
    result = step * n;
  }
  return result;
}

OdString odDimFormatDecimalText(bool suppressLeading, bool suppressTrailing, int precision,
                                double value, double increment, int separator) {
  if (precision < 0) precision = 0;
  precision = std::min(precision, 16);
  std::string text = dimTextFixed(odDimRoundToIncrement(value, increment, precision), precision);
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    // A value that rounds to zero shows no sign.
    bool allZero = true;
    for (char ch : text)
      if (ch >= '1' && ch <= '9') allZero = false;
    if (allZero) text.erase(0, 1);
  }
  if (suppressLeading) {
    const std::size_t start = text[0] == '-' ? 1 : 0;
    std::size_t end = start;
    while (end < text.size() && text[end] == '0') ++end;
    if (end < text.size() && text[end] == '.') text.erase(start, end - start);
  }
  if (suppressTrailing && precision > 0 && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text.empty() || text == "-") text = "0";
  if (separator != 0)
    for (char& ch : text)
      if (ch == '.') ch = char(separator);
  return dimTextAscii(text);
}

void odDimSplitPowerOfTwoFraction(double x, int precision, int& whole, int& numerator,
                                  int& denominator) {
  // Beyond 2^15 parts the numerator would overflow what the text can show.
  denominator = 1 << std::min(precision & 31, 15);
  const double ax = std::fabs(x);
  const double scaled = std::floor(ax * denominator + 0.5);
  const double v = std::isfinite(scaled) && scaled < 1e15 ? scaled / denominator : 0.0;
  const double w = std::floor(v);
  whole = w <= 2147483647.0 ? int(w) : 0;
  numerator = int(std::floor((v - w) * denominator + 0.5));
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  if (x < 0) whole = -whole;
}

OdString odDimFormatValue(double value, const OdDimValueFormat& f) {
  // Feet, whole inches and whole numbers are written as 32-bit integers: a value past them (or
  // no number at all) is written in scientific notation, as the drawing's units write a value
  // their kind cannot hold, rather than as a wrong number or nothing.
  const double magnitude = std::fabs(value);
  const bool pastWholeNumbers = !(magnitude <= (f.unitKind == 3 ? 25769803775.0 : 2147483647.0));
  if (pastWholeNumbers &&
      (f.unitKind == 3 || f.unitKind == 4 || f.unitKind == 5 || f.unitKind == 7))
    return dimTextScientific(value, f);
  switch (f.unitKind) {
    case 1:
      return dimTextScientific(value, f);
    case 3:
      return dimTextEngineering(value, f);
    case 4:
      return dimTextArchitectural(value, f);
    case 5:
    case 7:
      return dimTextFractional(value, f);
    default:
      return odDimFormatDecimalText((f.zeroSuppression & 4) != 0, (f.zeroSuppression & 8) != 0,
                                    f.precision, value, f.roundingIncrement, f.decimalSeparator);
  }
}

OdString odDimConvertUnderlineOverlineCodes(const OdString& text) {
  OdString result;
  bool underline = false, overline = false;
  const int length = text.getLength();
  for (int i = 0; i < length; ++i) {
    const OdChar ch = text[i];
    if (ch == u'%' && i + 2 < length && text[i + 1] == u'%') {
      const OdChar code = text[i + 2];
      if (code == u'U' || code == u'u') {
        underline = !underline;
        result += underline ? u"\\L" : u"\\l";
        i += 2;
        continue;
      }
      if (code == u'O' || code == u'o') {
        overline = !overline;
        result += overline ? u"\\O" : u"\\o";
        i += 2;
        continue;
      }
    }
    result += ch;
  }
  return result;
}

namespace {

struct DimToleranceRequest {
  bool limits = false, tolerance = false;
  double value = 0.0;
  int unitKind = 2;
  double lower = 0.0, upper = 0.0;  // DIMTM, DIMTP
  int toleranceZeroSuppression = 0;
  double toleranceHeightFactor = 1.0;
  int tolerancePrecision = 0;
  double roundingIncrement = 0.0;
  int separator = '.';
  int fractionFormat = 0;
  double textHeight = 0.0;
  int zeroSuppression = 0;
  int precision = 0;
  OdString postTemplate;
  bool primary = true;
};

OdString dimTextSigned(double deviation, bool upper, int measurement) {
  if (std::fabs(deviation) <= 1e-11 && measurement != 0) return OdString(u" ");
  if (upper) return deviation >= 0.0 ? OdString(u"+") : OdString(u"-");
  return deviation >= 0.0 ? OdString(u"-") : OdString(u"+");
}

OdString dimTextSeparatorText(int separator) {
  OdString s;
  s += OdChar(separator == 0 ? '.' : separator);
  return s;
}

OdString dimComposeToleranceText(const DimToleranceRequest& r, const OdDimTextInputs& inputs,
                                 const OdDimValueWriter& writer) {
  const OdChar* marker =
      r.primary ? (dimTextContains(r.postTemplate, u"[]") ? u"[]" : u"<>") : u"[]";
  OdString prefix, suffix;
  const int at = r.postTemplate.find(marker);
  const bool hasMarker = at >= 0;
  if (hasMarker) {
    prefix = r.postTemplate.left(at);
    suffix = r.postTemplate.mid(at + 2);
  } else {
    suffix = r.postTemplate;
  }
  const bool wrap = std::fabs(r.toleranceHeightFactor - 1.0) > 1e-10;
  const OdString absoluteHeight =
      dimTextSixDecimals(std::fabs(r.toleranceHeightFactor * r.textHeight));
  OdDimValueFormat f;
  f.unitKind = r.unitKind;
  f.roundingIncrement = r.roundingIncrement;
  f.decimalSeparator = r.separator;
  f.fractionFormat = r.fractionFormat;
  OdString valueText;
  if (r.limits) {
    f.precision = r.tolerancePrecision;
    f.zeroSuppression = r.toleranceZeroSuppression;
    f.escapedFraction = true;
    const OdString lowerText = writer.formatValue(r.value - r.lower, f);
    const OdString upperText = writer.formatValue(r.value + r.upper, f);
    valueText = inputs.toleranceAlignment ? OdString(u"\\S") + upperText + u"~" +
                                                dimTextSeparatorText(r.separator) + lowerText + u";"
                                          : OdString(u"\\S") + upperText + u"^" + lowerText + u";";
    if (wrap) valueText = OdString(u"{\\H") + absoluteHeight + u";" + valueText + u"}";
  } else {
    f.precision = r.precision;
    f.zeroSuppression = r.zeroSuppression;
    f.fractionHeightFactor = r.toleranceHeightFactor;
    valueText = writer.formatValue(r.value, f);
  }
  OdString toleranceText;
  if (r.tolerance) {
    OdDimValueFormat t;
    t.unitKind = r.unitKind;
    t.precision = r.tolerancePrecision;
    t.zeroSuppression = r.toleranceZeroSuppression;
    t.decimalSeparator = r.separator;
    t.fractionFormat = r.fractionFormat;
    if (std::fabs(r.lower - r.upper) < 1e-14) {
      t.plainFraction = true;
      toleranceText = OdString(u"%%p") + writer.formatValue(r.lower, t);
    } else {
      t.escapedFraction = true;
      OdString upperText = writer.formatValue(std::fabs(r.upper), t);
      OdString lowerText = writer.formatValue(std::fabs(r.lower), t);
      if (!suffix.isEmpty() && !hasMarker) {
        if (!upperText.isEmpty()) upperText += suffix;
        if (!lowerText.isEmpty()) lowerText += suffix;
      }
      toleranceText =
          OdString(u"\\S") + dimTextSigned(r.upper, true, inputs.databaseMeasurement) + upperText +
          (inputs.toleranceAlignment ? OdString(u"~") + dimTextSeparatorText(r.separator)
                                     : OdString(u"^")) +
          dimTextSigned(r.lower, false, inputs.databaseMeasurement) + lowerText + u";";
    }
    if (wrap) toleranceText = OdString(u"{\\H") + absoluteHeight + u";" + toleranceText + u"}";
  }
  OdString result;
  if (!toleranceText.isEmpty())
    result = !suffix.isEmpty() && !hasMarker ? valueText + suffix + toleranceText
                                             : prefix + valueText + toleranceText + suffix;
  else
    result = prefix + valueText + suffix;
  if (!hasMarker) result = writer.valuePrefix() + result;
  return result;
}

// DIMALTU as the unit kind and fraction format of the alternate value.
void dimTextAlternateUnits(const OdDimensionInfo& v, int& unitKind, int& fractionFormat) {
  fractionFormat = 2;
  switch (v.dimaltu) {
    case 1:
      unitKind = 1;
      break;
    case 2:
      unitKind = v.dimlunit == 6 ? 6 : 2;
      break;
    case 3:
      unitKind = 3;
      break;
    case 4:
      unitKind = 4;
      fractionFormat = v.dimfrac;
      break;
    case 5:
      unitKind = 5;
      fractionFormat = v.dimfrac;
      break;
    case 6:
      unitKind = 4;
      break;
    case 7:
      unitKind = 5;
      break;
    case 8:
      unitKind = v.dimlunit == 2 ? 2 : 6;
      break;
    default:
      unitKind = v.dimaltu;
      break;
  }
}

}  // namespace

OdString odDimComposeMeasurementText(const OdDimensionInfo& v, const OdDimTextInputs& inputs,
                                     const OdDimValueWriter& writer) {
  const OdString& userText = inputs.dimensionText;
  const bool limits = v.dimlim && !v.dimtol;
  const bool hasValueMarker = dimTextContains(userText, u"<>");
  const bool hasAlternateMarker = dimTextContains(userText, u"[]");
  OdString result;
  OdString bracketed;
  if (!userText.isEmpty() && !hasValueMarker) {
    result = userText;
  } else {
    OdString postTemplate = v.dimpost;
    double value = inputs.measurement;
    if (!v.dimmzs.isEmpty() && (v.dimlunit == 2 || v.dimlunit == 6) && v.dimzin != 0 &&
        value * v.dimmzf < v.dimmzf) {
      value *= v.dimmzf;
      const int at = v.dimpost.find(u"<>");
      postTemplate = (at >= 0 ? v.dimpost.left(at) : OdString()) + u"<>" + v.dimmzs;
    }
    DimToleranceRequest primary;
    primary.limits = limits;
    primary.tolerance = v.dimtol;
    primary.value = value;
    primary.unitKind = v.dimlunit;
    primary.lower = v.dimtm;
    primary.upper = v.dimtp;
    primary.toleranceZeroSuppression = v.dimtzin;
    primary.toleranceHeightFactor = v.dimtfac;
    primary.tolerancePrecision = std::max<int>(0, v.dimtdec);
    primary.roundingIncrement = v.dimrnd;
    primary.separator = v.dimdsep;
    primary.fractionFormat = v.dimfrac;
    primary.textHeight = inputs.textHeight;
    primary.zeroSuppression = v.dimzin;
    primary.precision = std::max<int>(0, v.dimdec);
    primary.postTemplate = postTemplate;
    OdString text = dimComposeToleranceText(primary, inputs, writer);
    if (v.dimalt || hasAlternateMarker) {
      DimToleranceRequest alternate = primary;
      alternate.value = inputs.measurement * v.dimaltf;
      dimTextAlternateUnits(v, alternate.unitKind, alternate.fractionFormat);
      alternate.lower = v.dimtm * v.dimaltf;
      alternate.upper = v.dimtp * v.dimaltf;
      alternate.toleranceZeroSuppression = v.dimalttz;
      alternate.tolerancePrecision = std::max<int>(0, v.dimalttd);
      alternate.roundingIncrement = v.dimaltrnd;
      alternate.zeroSuppression = v.dimaltz;
      alternate.precision = std::max<int>(0, v.dimaltd);
      alternate.postTemplate = v.dimapost;
      alternate.primary = false;
      // DIMDSEP is the separator of decimal primary units; beside feet and inches or fractions,
      // which have none, the alternate value keeps the point (as stored blocks show).
      if (v.dimlunit != 1 && v.dimlunit != 2) alternate.separator = u'.';
      const OdString alternateText = dimComposeToleranceText(alternate, inputs, writer);
      OdString open(u"["), close(u"]");
      if (limits || (v.dimtol && std::fabs(v.dimtp - v.dimtm) > 1e-10)) {
        const OdString height = dimTextSixDecimals(inputs.textHeight * 2.4 * v.dimtfac);
        open = OdString(u"{\\o\\l\\H") + height + u";[}";
        close = OdString(u"{\\o\\l\\H") + height + u";]}";
      }
      bracketed = OdString(u" ") + open + alternateText + close;
      if (!hasAlternateMarker) text += bracketed;
    }
    result = hasValueMarker ? dimTextReplaceFirst(userText, u"<>", text) : text;
  }
  if (v.dimtolj != 0) result = OdString(u"\\A") + dimTextInt(v.dimtolj) + u";" + result;
  if (hasAlternateMarker && (userText.isEmpty() || hasValueMarker))
    result = dimTextReplaceFirst(result, u"[]", bracketed);
  return result;
}
