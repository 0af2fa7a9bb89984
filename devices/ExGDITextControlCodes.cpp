/*
 * Rewrites a text in one left-to-right scan, where each branch moves the index past what it
 * consumed and whatever matches no branch is copied as it stands. Decorations are kept apart from
 * the characters, as runs whose positions count characters of the output, not of the input. The
 * hexadecimal helpers answer -1 for anything malformed, which leaves such a sequence in the text
 * as written.
 */
#include "devices/ExGDITextControlCodes.h"
#include "platform/kernel/OdCodePage.h"

namespace {

int hexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The 16-bit value of four hexadecimal digits at `at`, or -1.
int fourHexDigits(std::u16string_view text, std::size_t at) {
  // A sequence cut off by the end of the text fails like one with a wrong digit.
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = hexDigitValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The kernel code page of a "\M+" sequence's digit 1 to 5.
constexpr OdCodePageId kDoubleBytePages[5] = {CP_ANSI_932, CP_ANSI_950, CP_ANSI_949, CP_ANSI_1361,
                                              CP_ANSI_936};

// Needs at least one run to start from. Toggles at the same position merge into one run:
// "%%u%%oAB" gives (0, 3), and the closing call, which XORs the last flags with themselves, adds
// (2, 0).
void toggleRun(std::vector<ExGDITextRun>& runs, int position, unsigned bit) {
  const unsigned flags = runs.back().flags ^ bit;
  if (runs.back().position == position)
    runs.back().flags = flags;
  else
    runs.push_back({position, flags});
}

}  // namespace

bool exgdiTranslateControlCodes(std::u16string_view text,
                                const std::function<bool(char16_t)>& fontHas,
                                ExGDITranslatedText& out) {
  out.text.clear();
  out.runs.assign(1, ExGDITextRun{});
  std::u16string& result = out.text;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'%' && i + 1 < text.size() && text[i + 1] == u'%') {
      const std::size_t code = i + 2;
      if (code >= text.size()) {  // "%%" at the end: the signs go
        i = code;
        continue;
      }
      const char16_t letter = text[code];
      switch (letter) {
        case u'%':
          result += u'%';
          i = code + 1;
          continue;
        case u'c':
        case u'C':
          // An empty `fontHas` counts as a font without U+2205.
          result += fontHas && fontHas(u'\u2205') ? u'\u2205' : u'\u00D8';
          i = code + 1;
          continue;
        case u'd':
        case u'D':
          result += u'\u00B0';
          i = code + 1;
          continue;
        case u'p':
        case u'P':
          result += u'\u00B1';
          i = code + 1;
          continue;
        case u'u':
        case u'U':
        case u'o':
        case u'O':
        case u'k':
        case u'K': {
          const char16_t lower = letter | 0x20;
          const unsigned bit = lower == u'u' ? 1u : lower == u'o' ? 2u : 4u;
          toggleRun(out.runs, int(result.size()), bit);
          i = code + 1;
          continue;
        }
        default:
          break;
      }
      if (letter >= u'0' && letter <= u'9') {
        std::size_t end = code;
        int value = 0;
        // At most three digits belong to the code: "%%1234" gives character 123 and then a plain
        // "4".
        while (end < text.size() && end < code + 3 && text[end] >= u'0' && text[end] <= u'9')
          value = value * 10 + (text[end++] - u'0');
        if (value == 0) {
          // The signs and every digit but the last go: the last stays as it is.
          i = end - 1;
          continue;
        }
        result += char16_t(value);
        i = end;
        continue;
      }
      // The character after the signs is looked at again on the next turn, so "%%x" gives "x" and
      // a "\U+" sequence standing there is still translated.
      i = code;  // anything else loses the two signs
      continue;
    }
    if (c == u'\\' && i + 2 < text.size() && text[i + 2] == u'+') {
      const char16_t kind = text[i + 1];
      if ((kind == u'M' || kind == u'm') && i + 3 < text.size() && text[i + 3] >= u'1' &&
          text[i + 3] <= u'5') {
        const int value = fourHexDigits(text, i + 4);
        if (value >= 0) {
          char16_t decoded = 0;
          // On this failure `out` keeps what was translated before the sequence, and its runs lack
          // the closing one.
          if (!odCodePageToWideChar(OdUInt16(value), kDoubleBytePages[text[i + 3] - u'1'], decoded))
            return false;
          result += decoded;
          // Backslash, letter, plus, page digit and four hexadecimal digits make eight characters;
          // "\U+xxxx" has no page digit and takes seven.
          i += 8;
          continue;
        }
      } else if (kind == u'U' || kind == u'u') {
        const int value = fourHexDigits(text, i + 3);
        if (value >= 0) {
          result += char16_t(value);
          i += 7;
          continue;
        }
      }
    }
    result += c;
    ++i;
  }
  // The decorations end with the text.
  toggleRun(out.runs, int(result.size()), out.runs.back().flags);
  return true;
}
