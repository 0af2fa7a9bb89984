/*
 * Pulls options one at a time out of a single working string, so each successful take shortens the
 * text that later calls search. An option is located by plain substring search, then its digits or
 * bracketed text are read and that stretch is erased. Bracketed values are cut at unescaped
 * delimiters first and unescaped afterwards, except in takeTextPrefix, which returns its text raw.
 */
#include "db/annotation/fields/OdValueFormatOptions.h"
#include <algorithm>
#include <climits>

namespace {
bool valueOptionIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

// With "%lu2%pr3" and option "%pr", the match is at 4 and the digit at 7, so 3 is returned and
// "%lu2" remains.
std::optional<int> OdValueFormatOptions::takeNumber(std::u16string_view option) {
  const std::size_t at = m_text.find(option);
  if (at == std::u16string::npos) return std::nullopt;
  std::size_t end = at + option.size();
  if (end >= m_text.size() || !valueOptionIsDigit(m_text[end])) return std::nullopt;
  // Clamping at INT_MAX on every digit keeps the wider accumulator from overflowing however long
  // the digit run is, and makes the final cast fit.
  long long value = 0;
  for (; end < m_text.size() && valueOptionIsDigit(m_text[end]); ++end)
    value = std::min<long long>(value * 10 + (m_text[end] - u'0'), INT_MAX);
  m_text.erase(at, end - at);
  return static_cast<int>(value);
}

std::optional<std::u16string> OdValueFormatOptions::takeText(std::u16string_view option) {
  const std::size_t at = m_text.find(option);
  if (at == std::u16string::npos) return std::nullopt;
  const std::size_t open = at + option.size();
  if (open < m_text.size() && m_text[open] == u'[') {
    const std::size_t close = findUnescaped(m_text, u']', open + 1);
    // Empty brackets fail this test and fall through to takeNumber, which finds no digit and
    // leaves the text unchanged.
    if (close != std::u16string::npos && close > open + 1) {
      std::u16string value = unescape(m_text.substr(open + 1, close - open - 1));
      m_text.erase(at, close + 1 - at);
      return value;
    }
  }
  const std::optional<int> code = takeNumber(option);
  // A code of 0 or above 65535 gives no text, yet takeNumber has already removed the option; 44
  // gives ",".
  if (!code || *code <= 0 || *code > 0xFFFF) return std::nullopt;
  return std::u16string(1, static_cast<char16_t>(*code));
}

bool OdValueFormatOptions::takePrefixSuffix(std::u16string& prefix, std::u16string& suffix) {
  const std::size_t percent = m_text.find(u'%');
  if (percent == std::u16string::npos) return false;
  // In "%lu2%pr3%ps[Length: ,mm]" this finds 9; the inner text splits into "Length: " and "mm",
  // and erasing from 8 leaves "%lu2%pr3".
  const std::size_t at = m_text.find(u"ps[", percent);
  if (at == std::u16string::npos) {
    const std::size_t bare = m_text.find(u"%ps");
    if (bare != std::u16string::npos) m_text.erase(bare, 3);
    return false;
  }
  const std::size_t close = findUnescaped(m_text, u']', at + 3);
  if (close == std::u16string::npos) return false;
  const std::u16string inner = m_text.substr(at + 3, close - at - 3);
  // Splitting before unescaping lets a prefix contain "\," without ending there.
  const std::size_t comma = findUnescaped(inner, u',', 0);
  if (comma == std::u16string::npos) return false;
  prefix = unescape(inner.substr(0, comma));
  suffix = unescape(inner.substr(comma + 1));
  // The option starts at the last unescaped "%" before it that stands outside brackets.
  std::size_t start = at;
  // Walking backwards, "]" enters a bracket and "[" leaves it, so a "%" inside another option's
  // text is passed over.
  int depth = 0;
  for (std::size_t i = at; i-- > 0;) {
    if (isEscaped(m_text, i)) continue;
    if (m_text[i] == u']') ++depth;
    if (m_text[i] == u'[' && depth > 0) --depth;
    if (m_text[i] == u'%' && depth == 0) {
      start = i;
      break;
    }
  }
  m_text.erase(start, close + 1 - start);
  return true;
}

std::u16string OdValueFormatOptions::takeTextPrefix() {
  const std::size_t at = m_text.find(u"%tf");
  if (at == std::u16string::npos) return {};
  const std::size_t first = std::min(at + 4, m_text.size());
  std::size_t close = m_text.find(u']', first);
  if (close == std::u16string::npos) close = m_text.size();
  std::u16string prefix = m_text.substr(first, close - first);
  m_text.erase(at, std::min(close + 1, m_text.size()) - at);
  return prefix;
}

bool OdValueFormatOptions::isEscaped(std::u16string_view text, std::size_t position) {
  std::size_t backslashes = 0;
  while (backslashes < position && text[position - backslashes - 1] == u'\\') ++backslashes;
  // Two backslashes before "]" are an escaped backslash, so that bracket still closes; one or
  // three escape it.
  return backslashes % 2 == 1;
}

std::u16string OdValueFormatOptions::unescape(std::u16string text) {
  for (const char16_t second : {u',', u'[', u']', u'\'', u'"', u'\\'}) {
    const char16_t pair[] = {u'\\', second, 0};
    // Resuming one past the replacement stops a produced backslash from pairing again: four
    // backslashes become two.
    for (std::size_t at = text.find(pair); at != std::u16string::npos; at = text.find(pair, at + 1))
      text.replace(at, 2, 1, second);
  }
  return text;
}

std::size_t OdValueFormatOptions::findUnescaped(std::u16string_view text, char16_t c,
                                                std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] == c && !isEscaped(text, i)) return i;
  return std::u16string::npos;
}
