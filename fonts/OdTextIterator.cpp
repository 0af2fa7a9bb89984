/*
 * Turns text into the character codes a font is asked to draw. Each step of OdTextIterator
 * consumes one character, which may be a backslash escape, a percent code or a plain unit, and
 * records the code, its raw value, whether the big font supplies it and whether it is full width.
 * Plain units go through mapToFont, which chooses between the main and the big font.
 * NarrowTextIterator does the simpler walk over byte strings, without fonts or percent codes.
 */
#include "fonts/OdTextIterator.h"
#include <cstdio>
#include "fonts/OdShxFont.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdCodePageAscii.h"

namespace {

int hexDigit(OdChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

OdChar lower(OdChar c) { return (c >= u'A' && c <= u'Z') ? OdChar(c + 32) : c; }

bool isUnifont(OdFont* font) { return font && (font->flags() & kOdFontUnifont); }

}  // namespace

bool odIsFullWidthChar(OdChar c) {
  if (c < 0x3000) return false;  // every character of Latin text
  // The ideographic comma and full stop, 0x3001 and 0x3002, fall between the ranges and do not
  // count as full width.
  return c == 0x3000 || (c >= 0x3003 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF10 && c <= 0xFF19) ||
         (c >= 0xFF20 && c <= 0xFF3A) || (c >= 0xFF40 && c <= 0xFF5A);
}

// raw turns off the percent codes only; the backslash escapes have their own switch. A null text
// is treated as empty.
OdTextIterator::OdTextIterator(const OdChar* text, int length, bool raw, int codePage, OdFont* font,
                               OdFont* bigFont)
    : m_text(text),
      m_length(text ? length : 0),
      m_codePage(codePage),
      m_bigFont(bigFont),
      m_font(font),
      m_cursor(text),
      m_processCodes(!raw) {}

// Reads exactly four digits, counted from the cursor, without moving it. On failure value holds
// the digits read so far, so it is of use only after true.
bool OdTextIterator::hexAt(int from, OdUInt16& value) const {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hexDigit(unitAt(from + i));
    if (d < 0) return false;
    value = OdUInt16(value * 16 + d);
  }
  return true;
}

// The big font's file name decides first, then the text's own code page if it is multi-byte, then
// the system's. Zero means none was found, and that answer is remembered too.
int OdTextIterator::findBigFontCodePage() {
  if (!m_bigFontCodePageKnown) {
    m_bigFontCodePageKnown = true;
    m_bigFontCodePage = m_bigFont ? odBigFontCodePage(m_bigFont->getFileName()) : 0;
    if (m_bigFontCodePage == 0 && odCodePageIsMultiByte(m_codePage)) m_bigFontCodePage = m_codePage;
    if (m_bigFontCodePage == 0 && odCodePageIsMultiByte(odSystemCodePage()))
      m_bigFontCodePage = odSystemCodePage();
  }
  return m_bigFontCodePage;
}

OdUInt16 OdTextIterator::stepAnyChar() {
  m_vStop = false;
  if (atTerminator(m_cursor)) {
    m_atEnd = true;
    return 0;
  }
  // The end mark is set together with the last character, not one step later.
  if (atTerminator(m_cursor + 1)) m_atEnd = true;
  m_current = 0;
  m_stepped = true;
  m_fromBigFont = false;

  const OdChar c0 = unitAt(0);
  OdUInt16 value = 0;
  if (m_processEscapes && c0 == u'\\' && unitAt(2) == u'+' && lower(unitAt(1)) == u'm' &&
      unitAt(3) >= u'0' && unitAt(3) <= u'5' && hexAt(4, value)) {
    // The escape is eight units long, as in \M+1889F: a page digit and four hex digits. Once the
    // cursor has moved on by 8, the page digit at index 3 is at m_cursor[-5].
    m_current = value;
    m_cursor += 8;
    if (m_bigFont && m_bigFont->hasCharacter(value)) m_fromBigFont = true;
    if (const int cp = odMultiByteEscapePage(m_cursor[-5]); cp != 0 && value > 127) {
      OdChar wide = 0;
      if (odCodePageToWideChar(value, cp, wide)) {
        // The big font is addressed by the code itself; without the character there, its Unicode
        // value is used.
        if (!m_fromBigFont) m_current = wide;
        if (odIsFullWidthChar(wide)) m_fullWidth = true;
      }
    }
    m_rawCode = m_current;
  } else if (m_processEscapes && c0 == u'\\' && unitAt(2) == u'+' && lower(unitAt(1)) == u'u' &&
             hexAt(3, value)) {
    bool mapped = false;
    m_current = odFontMapSpecialChar(m_font, value, mapped);
    m_rawCode = m_current;
    // A character with no special mapping is looked up in the big font by its code in that font's
    // code page. The raw code stays the Unicode value even when the current one becomes the big
    // font's.
    if (!mapped && dynamic_cast<OdShxBigFont*>(m_bigFont)) {
      const int cp = odBigFontCodePage(m_bigFont->getFileName());
      OdUInt16 code = 0;
      if (cp && odWideCharToCodePage(m_current, cp, code) && m_bigFont->hasCharacter(code)) {
        m_fromBigFont = true;
        if (odIsFullWidthChar(m_current)) m_fullWidth = true;
        m_current = code;
      }
    }
    m_cursor += 7;
  } else if (c0 == u'%' && unitAt(1) == u'%') {
    if (!m_processCodes) {
      m_current = u'%';
      // With the codes turned off only one of the two signs is consumed, and the next step reads
      // the other.
      m_cursor += 1;
      m_rawCode = u'%';
    } else {
      const OdChar c = lower(unitAt(2));
      if (c == 0) {
        // "%%" closing the text stands for itself.
        m_current = u'%';
        m_cursor += 2;
      } else if (c == u'%') {
        m_current = u'%';
        m_cursor += 3;
      } else if (c == u'c' || c == u'd' || c == u'p') {
        m_current = c == u'c'   ? odFontDiameterChar(m_font)
                    : c == u'd' ? odFontDegreeChar(m_font)
                                : odFontPlusMinusChar(m_font);
        m_cursor += 3;
      } else if (c == u'k' || c == u'o' || c == u'u') {
        bool& toggle = c == u'k' ? m_strikeThrough : c == u'o' ? m_overline : m_underline;
        // A toggle is not a character, so the step goes on to the next one: "%%u%%oA" returns A
        // with underline and overline both switched.
        toggle = !toggle;
        m_cursor += 3;
        return stepAnyChar();
      } else if (c == u'v' && m_allowV) {
        // The code is 0 although the text goes on; m_vStop is what tells this stop from the end,
        // and copyRun checks it.
        m_current = 0;
        m_vStop = true;
        m_cursor += 3;
      } else if (c >= u'0' && c <= u'9') {
        int digits = 0, code = 0;
        // At most three digits are taken: "%%0651" gives 65, the letter A, and leaves the 1 as
        // text.
        while (digits < 3 && unitAt(2 + digits) >= u'0' && unitAt(2 + digits) <= u'9') {
          code = code * 10 + (unitAt(2 + digits) - u'0');
          ++digits;
        }
        m_cursor += 2 + digits;
        m_current = OdUInt16(code);
        if (m_font && (m_font->flags() & kOdFontShapes10)) {
          if (code == 256) m_current = odFontDegreeChar(m_font);
          if (code == 257) m_current = odFontPlusMinusChar(m_font);
          if (code == 258) m_current = odFontDiameterChar(m_font);
        } else if (m_font && code >= 127 && code <= 129 && !m_font->hasCharacter(m_current)) {
          // Old drawings write the signs by the codes of the "1.0" shape fonts they were made
          // with ("%%127" degree, "%%128" plus/minus, "%%129" diameter). A font without those
          // codes would draw its missing-character sign: the text means the signs.
          m_current = code == 127   ? odFontDegreeChar(m_font)
                      : code == 128 ? odFontPlusMinusChar(m_font)
                                    : odFontDiameterChar(m_font);
        }
      } else if (m_bigFont) {
        // An unknown code is dropped whole when there is a big font. Without one the letter is
        // kept, so "%%x" gives x.
        m_cursor += 3;
        return stepAnyChar();
      } else {
        m_current = unitAt(2);
        m_cursor += 3;
      }
      m_rawCode = m_current;
    }
  } else if (!m_font) {
    m_current = nextRawChar();
    m_rawCode = m_current;
    m_fromBigFont = m_fullWidth = false;
    if (m_current == 0) m_atEnd = true;
    if (odIsFullWidthChar(m_current) && m_current != 0x3000) m_fullWidth = true;
  } else {
    m_current = mapToFont();
  }
  if (atTerminator(m_cursor)) m_atEnd = true;
  m_parsed = true;
  return m_current;
}

// Chooses the code and the font for one plain unit. The order of the tests matters: the first font
// found to have the character wins, and m_fromBigFont and m_fullWidth have to agree with the code
// returned.
OdUInt16 OdTextIterator::mapToFont() {
  const OdChar a = nextRawChar();
  m_rawCode = a;
  m_fromBigFont = m_fullWidth = false;
  if (a == 0) {
    m_atEnd = true;
    return 0;
  }
  // Nearly every character: ASCII without a big font, in a code page that keeps ASCII as it is.
  // Below every special character and not full-width, it is itself whatever the font.
  if (a < 0x80 && !m_bigFont) {
    // Negative means not asked yet; the answer is kept because the code page is the same for the
    // whole text.
    if (m_asciiAsItself < 0) m_asciiAsItself = odCodePageKeepsAscii(m_codePage) ? 1 : 0;
    if (m_asciiAsItself) return a;
  }
  bool mapped = false;
  const OdUInt16 s = odFontMapSpecialChar(m_font, a, mapped);
  // TrueType fonts take Unicode, so neither the big font nor a code page is consulted.
  if (m_font->flags() & kOdFontTrueType) {
    m_fullWidth = odIsFullWidthChar(a);
    return mapped ? s : a;
  }
  if (auto* big = dynamic_cast<OdShxBigFont*>(m_bigFont)) {
    const int cp = findBigFontCodePage();
    bool converted = false;
    OdUInt16 x = 0;
    if (cp) {
      // A special sign that the main font has is taken from there before the big font is asked.
      if (mapped && m_font->hasCharacter(s)) return s;
      if (odWideCharToCodePage(a, cp, x)) {
        converted = true;
        if (big->hasCharacter(x)) {
          m_fromBigFont = true;
          m_fullWidth = odIsFullWidthChar(a);
          return x;
        }
      }
    }
    if (!isUnifont(m_font)) {
      if (converted && m_font->hasCharacter(x)) return x;
      if (!m_font->hasCharacter(a) && big->hasCharacter(a)) {
        m_fromBigFont = true;
        return a;
      }
    }
    // Double-byte text stored one byte per unit.
    const OdChar n = unitAt(0);
    // Above 255, so a next unit that could not be converted fails the single-byte tests below.
    OdUInt16 y = 0xFFF;
    if (n > 255 && cp) {
      OdUInt16 yc = 0;
      if (odWideCharToCodePage(n, cp, yc)) y = yc;
    }
    // Units 0x88 and 0x9F, for example, join to 0x889F if the big font takes 0x88 as a lead byte.
    // Without a code page the join is tried in any case, and the big font's character set decides.
    bool pair = a <= 255 && (y <= 255 || n <= 255) && a >= 0x70 && big->isLeadByte(a);
    OdUInt16 code = 0;
    if (pair) {
      code = (converted && y <= 255) ? OdUInt16((x << 8) + y) : OdUInt16((a << 8) + n);
    } else if (cp == 0) {
      code = OdUInt16((a << 8) + n);
      pair = true;
    }
    if (pair && n != 0 && big->hasCharacter(code)) {
      m_fromBigFont = true;
      m_fullWidth = !(n >= u'0' && n <= u'9');
      // The second unit is consumed only once the pair is accepted; otherwise the next step reads
      // it as a character of its own.
      ++m_cursor;
      return code;
    }
  }
  if (mapped && m_font->hasCharacter(s)) return s;
  // Shape fonts other than unifonts are addressed by the text's code page. A unifont, or a
  // character the page lacks, gets the Unicode value.
  if (!isUnifont(m_font)) {
    m_fullWidth = odIsFullWidthChar(a);
    OdUInt16 code = 0;
    if (odWideCharToCodePage(a, m_codePage, code)) return code;
  }
  m_fullWidth = odIsFullWidthChar(a) && a != 0x3000;
  return a;
}

OdUInt16 OdTextIterator::currentCharacter() {
  if (!m_parsed) stepChar();
  return m_current;
}

// Copies the source text of a run, codes included. Returns 0 if nothing was consumed, 3 if the
// limit stopped it and 1 otherwise. The limit counts units and is tested after whole characters,
// so a limit of 3 still copies all seven units of \U+00B0.
int OdTextIterator::copyRun(int limit, OdString& out) {
  const OdChar* start = m_cursor;
  OdUInt16 c = stepChar();
  out.empty();
  if (m_cursor == start) return 0;
  int result = 1;
  while (c != 0 || m_vStop) {
    if (m_cursor - start >= limit) {
      if (c != 0) result = 3;
      break;
    }
    c = stepChar();
  }
  out = OdString(start, int(m_cursor - start));
  return result;
}

void OdTextIterator::collectCodes(OdArray<OdUInt16>& codes) {
  for (OdUInt16 c = currentCharacter(); c != 0; c = stepChar()) codes.push_back(c);
}

// Writes exactly seven characters and no terminating zero, so the caller has to use the returned
// length.
int odFormatUnicodeEscape(OdUInt16 code, char* buffer, int size) {
  if (size < 7) return 0;
  char text[8];
  std::snprintf(text, sizeof text, "\\U+%04X", unsigned(code));
  for (int i = 0; i < 7; ++i) buffer[i] = text[i];
  return 7;
}

void OdTextIterator::toNarrowText(std::string& out, int target) const {
  // Some code pages are known under two identifiers here. Bringing the text's page to its ANSI one
  // lets the comparisons with target recognise the same page.
  int own = m_codePage;
  switch (own) {
    case CP_DOS932:
      own = CP_ANSI_932;
      break;
    case CP_BIG5:
      own = CP_ANSI_950;
      break;
    case 25:
      own = CP_ANSI_949;
      break;
    case 26:
      own = CP_ANSI_1361;
      break;
    case 31:
      own = CP_ANSI_936;
      break;
    default:
      break;
  }
  out.clear();
  auto escape = [&](OdChar u) {
    char buffer[7];
    out.append(buffer, size_t(odFormatUnicodeEscape(u, buffer, 7)));
  };
  auto bytesOf = [&](OdUInt16 code) {
    if (code >= 256) out.push_back(char(code >> 8));
    out.push_back(char(code & 0xFF));
  };
  // Starts at the cursor, so only the text not yet stepped over is converted, and the cursor
  // itself stays.
  for (const OdChar* p = m_cursor; !atTerminator(p); ++p) {
    const OdChar u = *p;
    if (u < 127) {
      out.push_back(char(u));
    } else if (odCodePageIsMultiByte(target) || target == own) {
      OdUInt16 code = 0;
      OdChar back = 0;
      // The character has to survive the way there and back, since a conversion may settle for a
      // similar one. Even then its bytes are written only if target is the text's own page; for
      // another page it is escaped.
      if (odWideCharToCodePage(u, target, code) && odCodePageToWideChar(code, target, back) &&
          back == u) {
        if (target == own)
          bytesOf(code);
        else
          escape(u);
      } else if (odWideCharToCodePage(u, m_codePage, code)) {
        bytesOf(code);
      } else {
        escape(u);
      }
    } else {
      escape(u);
    }
  }
}

// True means that one byte is one character: no double-byte pairs, and no backslash that could
// open an escape.
bool odIsPlainNarrowText(const std::string& text, int codePage) {
  return !odCodePageIsMultiByte(codePage) && text.find('\\') == std::string::npos;
}

// Keeps pointers into text, which therefore has to outlive the iterator's use and stay unchanged
// meanwhile.
void NarrowTextIterator::bind(const std::string& text, int codePage) {
  m_start = m_cursor = m_charStart = text.data();
  m_end = m_start + text.size();
  m_codePage = codePage;
  m_multiByte = odCodePageIsMultiByte(codePage);
  m_current = 0;
}

OdUInt16 NarrowTextIterator::step() {
  m_charStart = m_cursor;
  if (m_cursor >= m_end) {
    m_current = 0;
    return 0;
  }
  auto hexFrom = [&](const char* p, OdUInt16& value) {
    if (m_end - p < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexDigit(OdChar(OdUInt8(p[i])));
      if (d < 0) return false;
      value = OdUInt16(value * 16 + d);
    }
    return true;
  };
  const size_t left = size_t(m_end - m_cursor);
  OdUInt16 value = 0;
  if (left >= 7 && m_cursor[0] == '\\' && (m_cursor[1] == 'U' || m_cursor[1] == 'u') &&
      m_cursor[2] == '+' && hexFrom(m_cursor + 3, value)) {
    m_cursor += 7;
    return m_current = value;
  }
  if (left >= 8 && m_cursor[0] == '\\' && (m_cursor[1] == 'M' || m_cursor[1] == 'm') &&
      m_cursor[2] == '+' && m_cursor[3] >= '1' && m_cursor[3] <= '5' &&
      hexFrom(m_cursor + 4, value)) {
    m_cursor += 8;
    return m_current = value;
  }
  const OdUInt8 byte = OdUInt8(*m_cursor++);
  // The byte is sign-extended, so a lone 0xE9 is returned as 0xFFE9. In a pair the shift pushes
  // the extra bits out: 0x88 followed by 0x9F becomes 0x889F.
  m_current = OdUInt16(OdInt16(OdInt8(byte)));
  if (m_multiByte && m_cursor < m_end && *m_cursor != 0 && byte >= 0x80) {
    // A lead byte is one that starts a defined double-byte code with the byte after it.
    const OdUInt16 pair = OdUInt16((byte << 8) | OdUInt8(*m_cursor));
    OdChar wide = 0;
    if (odCodePageToWideChar(pair, m_codePage, wide)) {
      m_current = OdUInt16((m_current << 8) | OdUInt8(*m_cursor));
      ++m_cursor;
    }
  }
  return m_current;
}

// Copies from the start of the current character up to the character just stepped to, which stays
// current for the next run. With "abc", a still current and a limit of 2, the step to b reaches
// the limit: out is "a" and the result 3.
int NarrowTextIterator::copyRun(int limit, std::string& out) {
  const char* first = m_charStart;
  out.clear();
  if (first >= m_end) return 0;
  OdUInt16 c = step();
  int result = 1;
  while (c != 0) {
    if (m_cursor - first >= limit) {
      result = 3;
      break;
    }
    c = step();
  }
  out.assign(first, m_charStart);
  return result;
}
