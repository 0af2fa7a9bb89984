// Numbers to text and back, independent of the C locale. strtod and printf read and write the
// decimal separator of the current locale, and the user interface sets the user's locale, so a
// French locale would write "1,5" into drawing files and misread "1.5" from them; these never do.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

// Parses a real from the start of the text: optional leading white space, an optional sign, then
// digits with an optional "." fraction and exponent ("inf" and "nan" too). Answers the number of
// characters used (0 when there is no number; value is then 0.0). Out-of-range values give +-inf
// or 0 as strtod does.
std::size_t odStrToDouble(std::string_view text, double& value) noexcept;
std::size_t odStrToDouble(std::u16string_view text, double& value) noexcept;
// The whole text must be a number (white space around it allowed); false otherwise.
bool odParseDouble(std::string_view text, double& value) noexcept;
bool odParseDouble(std::u16string_view text, double& value) noexcept;
// Integers likewise, base 10 (or 16 for the hexadecimal forms); false on overflow.
bool odParseInt(std::string_view text, OdInt64& value, int base = 10) noexcept;
bool odParseInt(std::u16string_view text, OdInt64& value, int base = 10) noexcept;
bool odParseUInt(std::string_view text, OdUInt64& value, int base = 10) noexcept;

// Locale-independent C-library-compatible conversions for code that expects them.
double odStrToD(const char* text, char** end) noexcept;
double odStrToD(const OdChar* text, const OdChar** end) noexcept;

// printf-style real formatting with '.' always: style 'f', 'e', 'g' (or upper case), precision
// as printf (-1: the printf default of 6).
std::string odDoubleToText(double value, char style = 'g', int precision = -1);
// The shortest text that reads back to the same double.
std::string odDoubleToShortestText(double value);
OdString odDoubleToString(double value, char style = 'g', int precision = -1);
