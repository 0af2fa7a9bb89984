// The option language of value format strings ("%lu2%pr3%ps[Length: ,mm]"): numeric options,
// text options, escapes and the prefix and suffix, each taken out of a working copy of the
// format string. Only the first occurrence of an option counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class OdValueFormatOptions {
 public:
  explicit OdValueFormatOptions(std::u16string_view format) : m_text(format) {}

  std::u16string& text() { return m_text; }
  const std::u16string& text() const { return m_text; }
  bool has(std::u16string_view option) const { return m_text.find(option) != std::u16string::npos; }
  std::size_t find(std::u16string_view option) const { return m_text.find(option); }

  // The number written after the option; the option and its digits are removed. Without digits
  // (or without the option) nothing changes and there is no number.
  std::optional<int> takeNumber(std::u16string_view option);
  // A text option: "[text]" directly after it (unescaped, the option and brackets removed), else
  // the one character whose code is its number, else none.
  std::optional<std::u16string> takeText(std::u16string_view option);
  // "%ps[prefix,suffix]": both texts, unescaped, and the option removed; none when the option
  // has no bracket with a comma (a bare "%ps" is removed).
  bool takePrefixSuffix(std::u16string& prefix, std::u16string& suffix);
  // "%tf[text]": the text put in front of the whole output; the option removed.
  std::u16string takeTextPrefix();

  // True when the character at `position` is preceded by an odd number of backslashes.
  static bool isEscaped(std::u16string_view text, std::size_t position);
  // Backslash pairs "\," "\[" "\]" "\'" "\"" "\\" become their second character.
  static std::u16string unescape(std::u16string text);
  // The first position at or after `from` of an unescaped `c`, or npos.
  static std::size_t findUnescaped(std::u16string_view text, char16_t c, std::size_t from);

 private:
  std::u16string m_text;
};
