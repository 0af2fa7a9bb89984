// Walks drawing text character by character: consumes the "%%" control codes (decoration
// switches, degree, plus/minus and diameter signs, decimal codes) and the "\U+" and "\M+"
// escapes, and answers for each character the code to look up in the font or in the big font,
// with whether it comes from the big font and whether it is full-width.
#pragma once

#include "fonts/OdFont.h"
#include "platform/kernel/OdBigFontCodePage.h"
#include "platform/kernel/OdString.h"

bool odIsFullWidthChar(OdChar c);

class OdTextIterator {
 public:
  // `length` -1: the text ends at its terminating 0. `raw` leaves "%%" sequences alone.
  OdTextIterator(const OdChar* text, int length, bool raw, int codePage, OdFont* font,
                 OdFont* bigFont);
  virtual ~OdTextIterator() = default;

  // Parses the next character and answers its code; 0 when the text has ended.
  [[gnu::always_inline]] OdUInt16 stepChar() {
    // Nearly every character: ASCII that starts no escape or control code, drawn without a big
    // font in a code page that keeps ASCII as itself. It is itself; what the full walk would set
    // for it is set here, inline, without the questions.
    if (m_asciiAsItself > 0 && m_font && !m_bigFont && !atTerminator(m_cursor)) {
      if (const OdChar c = *m_cursor; c < 0x80 && c != u'\\' && c != u'%') {
        ++m_cursor;
        m_current = m_rawCode = c;
        m_stepped = m_parsed = true;
        m_vStop = m_fromBigFont = m_fullWidth = false;
        if (atTerminator(m_cursor)) m_atEnd = true;
        return c;
      }
    }
    return stepAnyChar();
  }
  OdUInt16 currentCharacter();
  // The text of the next run of at most about `limit` units, control codes included: 0 when
  // nothing was left, 3 when the run ended at the limit, 1 when it ended with the text.
  int copyRun(int limit, OdString& out);
  void collectCodes(OdArray<OdUInt16>& codes);
  // The text from the cursor on as 8-bit text in `codePage`; characters it lacks become "\U+"
  // escapes.
  void toNarrowText(std::string& out, int codePage) const;

  bool underline() const { return m_underline; }
  bool overline() const { return m_overline; }
  bool strikeThrough() const { return m_strikeThrough; }
  bool atEnd() const { return m_atEnd; }
  bool fromBigFont() const { return m_fromBigFont; }
  bool fullWidth() const { return m_fullWidth; }
  bool vStop() const { return m_vStop; }
  OdUInt16 rawCode() const { return m_rawCode; }
  void allowVStop(bool on) { m_allowV = on; }
  void processEscapes(bool on) { m_processEscapes = on; }
  const OdChar* cursor() const { return m_cursor; }

 protected:
  // Not virtual: the plain ASCII step in stepChar reads the units itself.
  OdChar nextRawChar() { return unitAt(0) == 0 ? 0 : *m_cursor++; }

 private:
  // Both asked several times for every character: defined here, so that they inline.
  bool atTerminator(const OdChar* p) const {
    if (!p) return true;
    if (m_length != -1 && p >= m_text + m_length) return true;
    return *p == 0;
  }
  // The unit `i` places after the cursor, 0 at or beyond the end.
  OdChar unitAt(int i) const {
    if (i == 0) return atTerminator(m_cursor) ? 0 : *m_cursor;  // the common question, inlined
    for (int k = 0; k <= i; ++k)
      if (atTerminator(m_cursor + k)) return 0;
    return m_cursor[i];
  }
  OdUInt16 stepAnyChar();
  bool hexAt(int from, OdUInt16& value) const;
  OdUInt16 mapToFont();
  int findBigFontCodePage();

  const OdChar* m_text;
  int m_length;
  bool m_underline = false, m_overline = false, m_strikeThrough = false;
  bool m_atEnd = false, m_fromBigFont = false, m_fullWidth = false, m_stepped = false;
  int m_codePage;
  int m_bigFontCodePage = 0;
  bool m_bigFontCodePageKnown = false;
  OdUInt16 m_current = 0;
  bool m_parsed = false, m_vStop = false;
  OdFont* m_bigFont;
  OdFont* m_font;
  const OdChar* m_cursor;
  bool m_processCodes;
  bool m_allowV = false;
  bool m_processEscapes = true;
  OdUInt16 m_rawCode = 0;
  // Whether the code page writes ASCII as itself: -1 until first asked, then 0 or 1.
  signed char m_asciiAsItself = -1;
};

// "\U+XXXX" with upper-case digits into `buffer`; 7, or 0 when the buffer holds fewer than 7.
int odFormatUnicodeEscape(OdUInt16 code, char* buffer, int size);
// True when 8-bit text needs neither the narrow iterator nor escapes: a single-byte code page
// and no "\".
bool odIsPlainNarrowText(const std::string& text, int codePage);

// Walks 8-bit text of a code page: lead and trail bytes as one code, "\U+" and "\M+" escapes as
// their value.
class NarrowTextIterator {
 public:
  void bind(const std::string& text, int codePage);
  OdUInt16 step();
  int copyRun(int limit, std::string& out);
  OdUInt16 current() const { return m_current; }

 private:
  const char* m_start = nullptr;
  const char* m_cursor = nullptr;
  const char* m_end = nullptr;
  int m_codePage = 0;
  bool m_multiByte = false;
  OdUInt16 m_current = 0;
  const char* m_charStart = nullptr;
};
