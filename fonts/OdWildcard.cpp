/*
 * Tests a name against a wildcard pattern by consuming both from the front. The pattern is first
 * normalized so that runs of stars shrink, then split at its commas, and one satisfied alternative
 * is enough. Within an alternative the plain text before the first special character is compared
 * directly; after that one pattern element at a time eats its part of the name. A star hands the
 * rest of the pattern back to the segment matcher, so the two functions call each other.
 */
#include "fonts/OdWildcard.h"
#include <string>
#include <string_view>
#include <vector>

namespace {

using View = std::u16string_view;
constexpr char16_t kEscape = u'`';

// Folds A to Z only; accented and other letters must match exactly.
char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
bool same(char16_t a, char16_t b) { return fold(a) == fold(b); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isSpecial(char16_t c) { return c < 128 && View(u"*?.#@`[~").find(c) != View::npos; }

size_t findSpecial(View p, size_t from = 0) {
  for (size_t i = from; i < p.size(); ++i)
    if (isSpecial(p[i])) return i;
  return View::npos;
}

bool equalFolded(View a, View b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

std::u16string normalize(View pattern) {
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'*' && !out.empty() && out.back() == u'*' &&
        !(out.size() >= 2 && out[out.size() - 2] == kEscape)) {
      continue;  // a run of stars is one star
    }
    // For an escaped star followed by two more, the output is the escape, the literal star and one
    // wildcard star.
    if (c == u'*' && out.size() >= 2 && out.back() == u'*' && out[out.size() - 2] == kEscape) {
      // The escaped star stays; the rest of the run becomes one star.
      out.push_back(c);
      while (i + 1 < pattern.size() && pattern[i + 1] == u'*') ++i;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

bool matchSegment(View p, View s);

// One class member against c; `p` starts after "[" and ends after "]" when done.
bool matchClass(View& p, char16_t c) {
  bool negate = false;
  size_t i = 0;
  if (i < p.size() && p[i] == u'~') {
    negate = true;
    while (i < p.size() && p[i] == u'~') ++i;
  }
  const size_t first = i;
  bool matched = false;
  // A "]" directly after the opening, or after the "~", is a member and does not end the class.
  while (i < p.size() && (p[i] != u']' || i == first)) {
    const char16_t low = p[i];
    // A hyphen right before the closing bracket is no range but a member itself.
    if (i + 2 < p.size() && p[i + 1] == u'-' && p[i + 2] != u']') {
      const char16_t high = p[i + 2];
      if (fold(low) <= fold(c) && fold(c) <= fold(high)) matched = true;
      i += 3;
    } else {
      if (same(low, c)) matched = true;
      ++i;
    }
  }
  // An unclosed class uses up the rest of the pattern.
  p = i < p.size() ? p.substr(i + 1) : View();
  return negate ? !matched : matched;
}

// Consumes one element of `p` and one or more characters of `s`.
bool matchElement(View& p, View& s) {
  // The calling loop guarantees that both views are non-empty.
  const char16_t e = p.front();
  p.remove_prefix(1);
  switch (e) {
    case u'#':
    case u'@':
    case u'.':
    case u'?': {
      const char16_t c = s.front();
      s.remove_prefix(1);
      if (e == u'#') return isDigit(c);
      if (e == u'@') return isLetter(c);
      if (e == u'.') return !isDigit(c) && !isLetter(c);
      return true;
    }
    case kEscape: {
      if (p.empty()) return false;
      const char16_t literal = p.front();
      p.remove_prefix(1);
      const char16_t c = s.front();
      s.remove_prefix(1);
      return same(literal, c);
    }
    case u'[': {
      const char16_t c = s.front();
      s.remove_prefix(1);
      return matchClass(p, c);
    }
    case u'*': {
      if (p.empty()) {
        s = View();
        return true;
      }
      const View rest = p;
      p = View();
      // With only plain text after the star, comparing the end of the name suffices: "*bold" fits
      // "arialbold" without trying each position.
      if (findSpecial(rest) == View::npos) {
        const bool ok =
            rest.size() <= s.size() && equalFolded(rest, s.substr(s.size() - rest.size()));
        s = View();
        return ok;
      }
      // Tries every split, including the one that leaves an empty rest of the name. Nested stars
      // recurse, so many of them can be slow on long names.
      for (size_t k = 0; k <= s.size(); ++k) {
        if (matchSegment(rest, s.substr(k))) {
          s = View();
          return true;
        }
      }
      return false;
    }
    default: {
      const char16_t c = s.front();
      s.remove_prefix(1);
      return same(e, c);
    }
  }
}

bool matchSegment(View p, View s) {
  const size_t special = findSpecial(p);
  if (special == View::npos) return equalFolded(p, s);
  if (special > s.size() || !equalFolded(p.substr(0, special), s.substr(0, special))) return false;
  p.remove_prefix(special);
  s.remove_prefix(special);
  while (!p.empty() && !s.empty()) {
    if (!matchElement(p, s)) return false;
  }
  while (!p.empty() && p.front() == u'*') p.remove_prefix(1);
  // Both sides must be used up: "arial" does not fit "arial narrow". Stars left over were dropped
  // above, so "arial*" fits "arial".
  return p.empty() && s.empty();
}

std::vector<View> alternatives(View pattern) {
  std::vector<View> parts;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u',' && !(i > 0 && pattern[i - 1] == kEscape)) {
      parts.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(pattern.substr(start));
  return parts;
}

}  // namespace

bool odWildcardMatch(const OdString& text, const OdString& pattern) {
  // The alternatives are views into this string, so it must outlive the loop.
  const std::u16string normal = normalize(pattern.view());
  const View s = text.view();
  for (View alternative : alternatives(normal)) {
    if (!alternative.empty() && alternative.front() == u'~') {
      if (!matchSegment(alternative.substr(1), s)) return true;
    } else if (matchSegment(alternative, s)) {
      return true;
    }
  }
  return false;
}
