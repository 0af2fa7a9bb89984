/*
 * Turns a text into a colour by trying one form after another: the fixed words, three components,
 * the seven names and last a plain index. The text is first stripped of quotes and blanks and put
 * in upper case, so the comparisons need one spelling each. Numbers of both kinds go through one
 * bounded parser, and a text that fits no form ends there in an exception.
 */
#include "db/core/values/OdCmColorText.h"
#include <cctype>
#include <cstdlib>
#include <string>
#include "platform/kernel/OdError.h"

namespace {

std::string trimmedUpper(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  std::string s = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // toupper is undefined for negative values, which a plain char can hold for UTF-8 bytes, hence
  // the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A number 0..limit written with digits only.
int boundedNumber(const std::string& s, int limit) {
  // Six digits at most keep atoi far from overflow; "000255" is still accepted. A sign is refused
  // by the digit test, so no lower bound is needed.
  if (s.empty() || s.size() > 6) throw OdError(eInvalidInput);
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) throw OdError(eInvalidInput);
  const int value = std::atoi(s.c_str());
  if (value > limit) throw OdError(eInvalidInput);
  return value;
}

}  // namespace

OdCmColor odColorFromText(const OdString& text) {
  std::string s = text.toUtf8();
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  s = trimmedUpper(s);
  OdCmColor color;
  if (s == ".") return OdCmColor::OdCmColorFromMethod(0xC8);
  if (s == "BYLAYER") return OdCmColor::OdCmColorFromMethod(0xC0);
  if (s == "BYBLOCK") return OdCmColor::OdCmColorFromMethod(0xC1);
  if (s.rfind("RGB:", 0) == 0 || s.find(',') != std::string::npos) {
    if (s.rfind("RGB:", 0) == 0) s = s.substr(4);
    int parts[3] = {0, 0, 0};
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
      const std::size_t comma = s.find(',', from);
      // The first two components must be followed by a comma and the third must not: "1,2" fails
      // at the second and "1,2,3,4" at the third.
      if ((i < 2) != (comma != std::string::npos)) throw OdError(eInvalidInput);
      parts[i] = boundedNumber(trimmedUpper(s.substr(from, comma - from)), 255);
      from = comma + 1;
    }
    color.assignRgb(OdUInt8(parts[0]), OdUInt8(parts[1]), OdUInt8(parts[2]));
    return color;
  }
  static const char* const names[] = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
  for (int i = 0; i < 7; ++i)
    if (s == names[i]) {
      color.setColorIndex(OdInt16(i + 1));
      return color;
    }
  color.setColorIndex(OdInt16(boundedNumber(s, 256)));
  return color;
}
