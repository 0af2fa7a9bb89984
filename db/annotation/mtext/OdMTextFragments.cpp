/*
 * Walks text contents once from left to right and cuts them into fragments, filling paragraph
 * records on the way. The top of the stack is the record being built: characters extend its run,
 * codes change its formatting, and flushFragment copies it to the list and readies it for the next
 * run. m_cursor is the next unread character and m_charStart the last one read. A flush ends the
 * run just before m_charStart, so a format code flushes before it changes anything. A run points
 * into the contents unless signs or a stack had to be spelled out in the fragment's own text.
 */
#include "db/annotation/mtext/OdMTextFragments.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include "db/annotation/mtext/OdMTextUnitScan.h"
#include "platform/ge/OdGe.h"

namespace {
constexpr OdChar kNoBreakSpace = 0x00A0;

// What the contents loop does nothing with but extend the current run, as a table of the
// characters below 0x80: the stretches of a word pass one table read a character.
constexpr auto kPlainRunCharacters = [] {
  std::array<bool, 0x80> plain{};
  // Controls, the blank and 0x7F stay false, so tabs, breaks and blanks reach the switch in
  // parseCodeMode. The ">" that closes a field is true here, which is why the fast path must stay
  // off inside a field.
  for (unsigned c = u'!'; c < 0x7F; ++c)
    plain[c] = c != u'%' && c != u'\\' && c != u'{' && c != u'}';
  return plain;
}();

// The bound is tested first: it keeps wider characters from indexing past the table.
bool isPlainRunCharacter(OdChar c) { return c < 0x80 && kPlainRunCharacters[c]; }

// The base record counts too: over a single base entry 255 groups get a record of their own, and
// deeper ones are only counted.
constexpr size_t kMaxGroupDepth = 256;

// Punctuation that stays with the ideographic character before it.
bool keepsWithIdeograph(OdChar c) {
  // Searched only while the current run is ideographic, so a comma in Latin text costs nothing
  // here.
  static constexpr OdChar kKept[] = {u',',   u'.',   u':',   u';',   0x3001, 0x3002, 0x17D6, 0x203C,
                                     0x203D, 0x2047, 0x2048, 0x2049, 0x3005, 0x301C, 0x303C, 0x303B,
                                     0x309C, 0x309D, 0x309E, 0x30A0, 0x30FB, 0x30FD, 0x30FE, 0xFE54,
                                     0xFE55, 0xFF1A, 0xFF1B, 0xFF65, 0xFF70, 0xFF9E, 0xFF9F, 0xFE11,
                                     0xFE12, 0xFE50, 0xFE51, 0xFF0C, 0xFE0E, 0xFF61, 0xFF64};
  return std::find(std::begin(kKept), std::end(kKept), c) != std::end(kKept);
}

bool isDigit(OdChar c) { return c >= u'0' && c <= u'9'; }

// strtod takes the longest numeric start, so "1.5x" gives 1.5 and an empty argument gives 0.
// Narrowing loses nothing because readCodeArgument lets only ASCII characters through.
double leadingReal(const OdString& text) {
  std::string narrow;
  for (int i = 0; i < text.getLength(); ++i) narrow += char(text.c_str()[i]);
  return std::strtod(narrow.c_str(), nullptr);
}

// Tells a factor from an absolute value: "0.5x" scales the current size or width, "0.5" replaces
// it.
bool endsRelative(const OdString& text) {
  const int n = text.getLength();
  return n > 0 && (text.c_str()[n - 1] == u'x' || text.c_str()[n - 1] == u'X');
}

// The last four characters of a name, upper-cased (empty for a shorter name).
std::u16string upperTail(const OdString& name) {
  // The comparison with four-character suffixes relies on the dot being included: "arial.ttf"
  // yields ".TTF". A name under four characters yields an empty tail, which matches no suffix.
  const int n = name.getLength();
  if (n < 4) return {};
  std::u16string tail(name.c_str() + n - 4, 4);
  for (auto& c : tail)
    if (c >= u'a' && c <= u'z') c = OdChar(c - u'a' + u'A');
  return tail;
}
bool namesTrueTypeFile(const OdString& name) {
  const std::u16string tail = upperTail(name);
  return tail == u".TTF" || tail == u".TTC" || tail == u".OTF";
}
bool hasFontFileSuffix(const OdString& name) {
  return upperTail(name) == u".SHX" || namesTrueTypeFile(name);
}
}  // namespace

bool odIsIdeographic(OdChar c) {
  // No range may start below 0x2E80 without changing parseCodeMode too, which skips this call for
  // lower characters.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
}

// ---- records ----

bool ParagraphProps::nextTabStop(double position, double reference, TabStop& stop,
                                 bool ignoreExplicit) const {
  // The default stop is the first multiple of the interval beyond the reference: with interval 4
  // and reference 5, trunc(5 / 4 + 1) is 2 and the stop lies at 8. It is worked out first so that
  // it stands when no explicit stop applies.
  const double d = defaultTabInterval;
  double s;
  if (d > 0.00001) {
    s = d * std::trunc(reference / d + 1.0);
    // A reference a rounding error short of a multiple gets that same multiple as its stop. The
    // tolerance test catches this and goes one interval on, otherwise the tab would have
    // practically no width.
    if (position > s)
      s += d;
    else if (std::fabs(position - reference) <= OdGeDefaultTol && std::fabs(position - s) <= OdGeDefaultTol)
      s += d;
  } else {
    // Without a usable interval the stop lies a hair further on, which avoids dividing by zero and
    // still moves forward.
    s = position + 0.00001;
  }
  stop = TabStop{s, 0, false};
  if (ignoreExplicit) return true;
  // Stops are taken in stored order, and the first one beyond the reference decides. If the
  // position has already reached it, the loop ends and the default stop stands.
  for (const TabStop& t : tabStops) {
    if (t.position > reference) {
      if (t.position > position + 0.00001) {
        stop = t;
        stop.isExplicit = true;
      }
      break;
    }
  }
  return true;
}

// ---- the iterator ----

OdMTextIterator::OdMTextIterator(const OdChar* contents, int length)
    : m_begin(contents), m_end(contents), m_cursor(contents), m_charStart(contents) {
  // Null contents leave all four pointers null, so the end test holds at once and the walk reads
  // nothing.
  if (!contents) return;
  // An embedded 0 ends the contents as the terminator would. The bound is settled before the
  // walk, which then tests one limit per character.
  const OdChar* p = contents;
  if (length < 0) {
    while (*p) ++p;
  } else {
    p = odFirstUnitOf(contents, contents + length, 0);
  }
  m_end = p;
}

// A result of 0 can only mean the end, since the constructor cut the contents at the first 0. At
// the end the cursor stays put but m_charStart still moves to m_end, so a following flush takes in
// the last character.
OdChar OdMTextIterator::rawChar() {
  m_charStart = m_cursor;
  if (m_cursor >= m_end) return 0;
  return *m_cursor++;
}

// Yields 0 past the end, which matches no code character, so callers can compare without testing
// the end first. m_charStart is left alone.
OdChar OdMTextIterator::peek(int ahead) const {
  return m_cursor + ahead < m_end ? m_cursor[ahead] : OdChar(0);
}

// An open run keeps its start, so this may be called again for each character of the run.
void OdMTextIterator::startRun(TextProps& current, const OdChar* at) {
  if (!current.hasRun()) current.run = at;
}

// Closes the pending run before m_charStart and appends it. Without a run nothing happens, and the
// source start then stays where it was. Formatting survives the flush while the run fields are
// cleared, so callers alter formatting afterwards.
void OdMTextIterator::flushFragment(TextPropsList& fragments, TextProps& current, bool force) {
  if (!current.hasRun() && !force) return;
  if (current.hasRun()) {
    // Text already spelled out gets the rest of the run appended: "ab%%dc" holds "ab" and the
    // degree sign, then "c" is added here, giving a length of 4. Without such text the fragment
    // merely refers to the contents.
    if (!current.text.isEmpty()) {
      if (current.run && m_charStart > current.run)
        current.text += OdString(current.run, int(m_charStart - current.run));
      current.runInText = true;
      current.run = nullptr;
      current.runLength = current.text.getLength();
    } else {
      current.runLength =
          current.run ? OdInt32(std::max<std::ptrdiff_t>(0, m_charStart - current.run)) : 0;
    }
  }
  // The source span also covers codes read since the last flush. In "ab\H2;cd" the second fragment
  // has a run of 2 characters but a source length of 6, from the backslash to the end.
  if (current.source)
    current.sourceLength = OdInt32(std::max<std::ptrdiff_t>(0, m_charStart - current.source));
  current.endOfText = force;
  fragments.push_back(current);
  // The flag belongs to the fragment just stored, so a caller that changes formatting has to raise
  // it after the flush.
  current.formatChanged = false;
  current.text = OdString();
  current.run = nullptr;
  current.runInText = false;
  current.runLength = 0;
  current.sourceLength = 0;
  current.source = m_charStart;
  current.endOfText = false;
  current.cjkRun = false;
}

// Stores a copy of the current formatting with no characters of its own. Callers flush first,
// because a pending run is not written here and would land behind the marker.
void OdMTextIterator::pushMarker(TextPropsList& fragments, TextProps& current, bool line, bool tab,
                                 bool paragraph, bool column) {
  TextProps marker = current;
  marker.run = nullptr;
  marker.runInText = false;
  marker.text = OdString();
  marker.runLength = 0;
  marker.endsLine = line;
  marker.isTab = tab;
  marker.endsParagraph = paragraph;
  marker.endsColumn = column;
  // Unless code fragments are kept, the tab character is not counted: in "ab\tc", with a real tab,
  // the marker gets source length 0 instead of 1. The next source starts behind the tab either
  // way.
  const bool tabOutsideSource = tab && !keepCodeFragments;
  marker.sourceLength =
      current.source ? OdInt32((tabOutsideSource ? m_charStart : m_cursor) - current.source) : 0;
  fragments.push_back(marker);
  current.source = m_cursor;
}

void OdMTextIterator::pushBreak(TextPropsList& fragments, TextProps& current,
                                std::vector<ParagraphProps>& paragraphs, bool column) {
  pushMarker(fragments, current, true, false, !column, column);
  // A later spacing option without a known kind letter can therefore not pick up a kind from
  // before the column break.
  if (column) rememberedSpacingKind = 0;
  // The new paragraph starts with the settings of the one before. This needs at least one record,
  // which parseFragments adds before the walk.
  paragraphs.push_back(paragraphs.back());
}

bool OdMTextIterator::parseFragments(TextPropsList& fragments, TextPropsStack& stack,
                                     std::vector<ParagraphProps>& paragraphs, bool plainText) {
  if (stack.empty()) stack.emplace_back();
  // Taken before any code is read, so a later height code does not alter the unit of relative
  // indents and spacing.
  baseHeight = stack.back().textStyle->textSize();
  m_cursor = m_begin;
  m_charStart = m_begin;
  ParagraphProps first;
  // A base height of 2.5 gives default stops 10 apart.
  first.defaultTabInterval = 4.0 * baseHeight;
  paragraphs.push_back(first);
  stack.back().source = m_charStart;
  if (plainText)
    parsePlainMode(fragments, stack);
  else
    parseCodeMode(fragments, stack, paragraphs);
  m_charStart = m_end;
  // The innermost record is closed, which need not be the base one when groups are left open.
  TextProps& last = stack.back();
  // An end pointer as run gives a fragment of length 0, so contents that are empty or finish with
  // a break still close with a fragment.
  if (!last.hasRun()) last.run = m_end;
  flushFragment(fragments, last, false);
  // Column stops belong to a vertical iterator that multiline contents never use.
  return false;
}

// Called with the "%" already read and the cursor on "<". Nothing is changed until the closing
// mark has been found, so on false the caller can go on to treat the "%" as something else.
bool OdMTextIterator::tryField(TextPropsList& fragments, TextProps& current) {
  if (!recogniseFields || peek() != u'<') return false;
  // Look ahead for the field's end; a second start or the end of the contents makes the "%"
  // ordinary text.
  for (const OdChar* p = m_cursor + 1; p + 1 < m_end; ++p) {
    // In "%<a%<b>%" the first start fails here and stays text, and the second one opens the field.
    if (p[0] == u'%' && p[1] == u'<') return false;
    if (p[0] == u'>' && p[1] == u'%') {
      flushFragment(fragments, current, false);
      ++m_cursor;  // the "<"
      current.formatChanged = true;
      current.isField = true;
      // Set explicitly because a flush without a run leaves the source alone; the field's source
      // then begins at its "%".
      current.source = m_charStart;
      m_inField = true;
      // A backslash opening the field text is left out.
      if (peek() == u'\\') ++m_cursor;
      return true;
    }
  }
  return false;
}

// Replaces "%%c", "%%d" and "%%p" by one sign. The sign is not in the contents, so the run up to
// here moves into the fragment's own text. On false nothing has changed and the characters stay
// ordinary text.
bool OdMTextIterator::tryPercentCode(TextProps& current) {
  if (peek() != u'%') return false;
  OdChar sign = 0;
  switch (peek(1)) {
    case u'c':
    case u'C':
      sign = 0x2205;
      break;
    case u'd':
    case u'D':
      sign = 0x00B0;
      break;
    case u'p':
    case u'P':
      sign = 0x00B1;
      break;
    default:
      return false;
  }
  startRun(current, m_charStart);
  const OdChar* run = current.runInText ? nullptr : current.run;
  if (run && m_charStart > run) current.text += OdString(run, int(m_charStart - run));
  current.text += sign;
  // The first "%" was passed by rawChar; this passes the second one and the letter.
  m_cursor += 2;
  // The run goes on behind the code.
  current.run = m_cursor;
  return true;
}

// Backslashes and braces are ordinary text here, so the stack neither grows nor shrinks.
void OdMTextIterator::parsePlainMode(TextPropsList& fragments, TextPropsStack& stack) {
  for (;;) {
    TextProps& current = stack.back();
    const OdChar c = rawChar();
    if (c == 0) return;
    // Only the carriage return makes a line marker; the line feed below is dropped from text and
    // source, so the pair "\r\n" breaks once.
    if (c == u'\r') {
      flushFragment(fragments, current, false);
      pushMarker(fragments, current, true, false, false, false);
    } else if (c == u'\n') {
      flushFragment(fragments, current, false);
      current.source = m_cursor;
    } else if (c == u' ') {
      // The blank belongs to the fragment it ends, hence m_charStart moves behind it before the
      // flush. Each blank closes one: "a  b" becomes "a ", " " and "b".
      startRun(current, m_charStart);
      m_charStart = m_cursor;
      flushFragment(fragments, current, false);
    } else if (c == u'%' && tryField(fragments, current)) {
    } else if (c == u'>' && m_inField && peek() == u'%') {
      flushFragment(fragments, current, false);
      ++m_cursor;
      m_inField = false;
      current.isField = false;
      current.formatChanged = true;
      current.source = m_cursor;
    } else {
      startRun(current, m_charStart);
    }
  }
}

// Tabs, breaks, blanks and braces are handled before the field test and so act inside a field as
// well. Percent codes and backslash codes come after it and are plain field text there.
void OdMTextIterator::parseCodeMode(TextPropsList& fragments, TextPropsStack& stack,
                                    std::vector<ParagraphProps>& paragraphs) {
  for (;;) {
    // Inside a run, a printable ASCII character that is no code, brace or blank changes nothing
    // but the cursor: a stretch of them is passed in one step.
    if (const TextProps& top = stack.back();
        top.hasRun() && !top.cjkRun && !m_inField && m_noBreakGuard == 0) {
      // Each condition above guards a duty of the slow path: opening a run, splitting behind an
      // ideograph, spotting a field's end, and counting down the no-break guard.
      const OdChar* p = m_cursor;
      const OdChar* const end = m_end;
      while (p < end && isPlainRunCharacter(*p)) ++p;
      m_cursor = p;
    }
    const OdChar c = rawChar();
    if (c == 0) return;
    // Fetched anew for each character because braces change which record is on top.
    TextProps& current = stack.back();
    // A no-break space shields just the next character from the word-break rule, so an ideograph
    // directly behind it joins its run, while a second ideograph starts a new one.
    const bool protectedChar = m_noBreakGuard > 0;
    m_noBreakGuard = c == kNoBreakSpace ? 1 : std::max(0, m_noBreakGuard - 1);
    switch (c) {
      case u'\t':
        current.formatChanged = true;
        flushFragment(fragments, current, false);
        // The flush clears the flag when it stores a fragment. Raised again, it reaches the marker
        // and also the fragment behind the tab.
        current.formatChanged = true;
        pushMarker(fragments, current, false, true, false, false);
        continue;
      case u'\n':
        flushFragment(fragments, current, false);
        // Only the line ends: no paragraph record is added, unlike for "\P".
        pushMarker(fragments, current, true, false, false, false);
        continue;
      case u'\r':
      case 0x200E:
      case 0x200F:
        // These characters are left out of the text. A run is one unbroken stretch of the
        // contents, so it has to end before them.
        flushFragment(fragments, current, false);
        current.source = m_cursor;
        continue;
      case u' ':
        // A stretch of blanks stays whole and ends its fragment: "a  b" becomes "a  " and "b".
        startRun(current, m_charStart);
        while (peek() == u' ') ++m_cursor;
        // Blanks that finish the contents stay pending for the flush in parseFragments, which
        // would otherwise add an empty fragment behind them.
        if (m_cursor < m_end) {
          m_charStart = m_cursor;
          flushFragment(fragments, current, false);
        }
        continue;
      case u'{': {
        // Must come before the copy, or the pending run would be carried into the group and stored
        // again.
        flushFragment(fragments, current, false);
        // Groups nest as deep as the contents ask, but the stack stops growing at a depth no
        // drawing needs, so a string of braces cannot multiply its own size in memory.
        if (stack.size() >= kMaxGroupDepth) {
          // Counted so that the matching "}" is used up here and does not close a group that has a
          // record.
          ++m_groupsBeyondLimit;
          current.formatChanged = true;
          continue;
        }
        TextProps copy = current;
        copy.formatChanged = true;
        stack.push_back(copy);
        continue;
      }
      case u'}': {
        flushFragment(fragments, current, false);
        if (m_groupsBeyondLimit > 0) {
          --m_groupsBeyondLimit;
        } else if (stack.size() > 1) {
          // The outer record still has the source start it had at its "{". Taking over the group's
          // start keeps the next source span from covering the group a second time.
          const OdChar* source = stack.back().source;
          stack.pop_back();
          stack.back().source = source;
        }
        // The popped record is gone and "current" may refer to it, so the top is fetched again. A
        // stray "}" at the base comes here too and merely raises the flag.
        stack.back().formatChanged = true;
        continue;
      }
      default:
        break;
    }
    if (m_inField) {
      if (c == u'>' && peek() == u'%') {
        flushFragment(fragments, current, false);
        ++m_cursor;
        m_inField = false;
        current.isField = false;
        current.formatChanged = true;
        current.source = m_cursor;
      } else {
        startRun(current, m_charStart);
      }
      continue;
    }
    if (c == u'%') {
      // A "%" that starts neither a field nor a sign falls through and is treated as an ordinary
      // character.
      if (tryField(fragments, current) || tryPercentCode(current)) continue;
    } else if (c == u'\\') {
      parseFormatCode(fragments, stack, paragraphs);
      continue;
    }
    // Any other character, with the word-break rule for ideographic text.
    const bool hadRun = current.hasRun();
    startRun(current, m_charStart);
    if (!applyWordBreaks || protectedChar) continue;
    // Every ideographic character lies above U+2E80: the test costs a compare for others.
    if (c >= 0x2E80 && odIsIdeographic(c)) {
      // An ideograph closes whatever run came before it, so "ab" followed by two ideographs gives
      // three fragments. The flush clears the run, so the start is set again.
      if (hadRun) {
        flushFragment(fragments, current, false);
        current.run = m_charStart;
      }
      current.cjkRun = true;
    } else if (current.cjkRun && !keepsWithIdeograph(c)) {
      // In an ideograph followed by ".a", the full stop stays with the ideograph and "a" opens a
      // new fragment.
      flushFragment(fragments, current, false);
      current.run = m_charStart;
    }
  }
}

void OdMTextIterator::parseFormatCode(TextPropsList& fragments, TextPropsStack& stack,
                                      std::vector<ParagraphProps>& paragraphs) {
  TextProps& current = stack.back();
  // The text before the backslash has to be stored with the old formatting before the code changes
  // it.
  flushFragment(fragments, current, false);
  // Kept because rawChar moves m_charStart; escapes, unknown codes and "\p" markers need the
  // backslash's position.
  const OdChar* backslash = m_charStart;
  const OdChar code = rawChar();
  current.formatChanged = true;
  bool recheckFormat = false;
  switch (code) {
    case u'A':
    case u'a':
      applyAlignmentCode(current);
      break;
    case u'C': {
      // 256 and other values without a case of their own end as by-layer. So does -1, which wraps
      // to 65535.
      const OdUInt16 index = OdUInt16(OdInt64(readReal()));
      if (index == 0)
        current.color.setColorMethod(OdCmEntityColor::kByBlock);
      else if (index >= 1 && index <= 255)
        current.color.setColorIndex(OdInt16(index));
      else if (index == 257)
        current.color.setColorMethod(OdCmEntityColor::kNone);
      else
        current.color.setColorMethod(OdCmEntityColor::kByLayer);
      recheckFormat = true;
      break;
    }
    case u'c': {
      // The lowest byte comes first: 255 gives the bytes 255, 0, 0 and 65280 gives 0, 255, 0.
      const OdUInt32 v = readDigits();
      current.color.setRgbBytes(OdUInt8(v), OdUInt8(v >> 8), OdUInt8(v >> 16));
      recheckFormat = true;
      break;
    }
    case u'F':
    case u'f':
      parseFontCode(current, code == u'F');
      break;
    case u'H':
    case u'h':
      applyHeightCode(current);
      break;
    case u'K':
    case u'k':
      current.textStyle.edit().markStrikeThrough(code == u'K');
      break;
    case u'L':
    case u'l':
      current.textStyle.edit().markUnderline(code == u'L');
      break;
    case u'O':
    case u'o':
      current.textStyle.edit().markOverline(code == u'O');
      break;
    case u'N':
      pushBreak(fragments, current, paragraphs, true);
      break;
    case u'P':
      current.formatChanged = false;
      pushBreak(fragments, current, paragraphs, false);
      break;
    case u'p':
      parseParagraphCode(current, paragraphs.back());
      // The marker spans the whole code, for example 5 characters for "\pi2;", and the following
      // text's source starts behind it.
      if (keepCodeFragments) {
        TextProps marker = current;
        marker.run = nullptr;
        marker.runLength = 0;
        marker.sourceLength = OdInt32(m_cursor - backslash);
        marker.source = backslash;
        fragments.push_back(marker);
        current.source = m_cursor;
      }
      break;
    case u'Q':
    case u'q': {
      const double degrees = readReal();
      // An overflowing argument is ignored and leaves the angle as it was. The code gives degrees,
      // the style takes radians.
      if (std::isfinite(degrees))
        current.textStyle.edit().assignObliqueAngle(degrees * std::numbers::pi / 180.0);
      recheckFormat = true;
      break;
    }
    case u'S':
    case u's':
      parseStack(fragments, current);
      break;
    case u'T':
    case u't': {
      const double tracking = readReal();
      if (std::isfinite(tracking)) current.textStyle.edit().assignTrackingPercent(tracking);
      break;
    }
    case u'W':
    case u'w':
      applyWidthCode(current);
      break;
    case u'\\':
    case u'{':
    case u'}':
      // The escaped character becomes a fragment of its own with run length 1, while its source
      // length is 2 because it includes the backslash.
      current.run = m_charStart;
      m_charStart = m_cursor;
      current.source = backslash;
      flushFragment(fragments, current, false);
      current.formatChanged = true;
      break;
    case u'%':
      current.formatChanged = false;
      // m_charStart stands on the "%", so this fragment is the backslash alone. "\%%d" thus yields
      // a backslash followed by the degree sign.
      current.run = backslash;
      flushFragment(fragments, current, false);
      // The "%" itself is read again as contents.
      --m_cursor;
      break;
    default:
      // Not a code: the backslash and the character behind it stay text.
      current.run = backslash;
      break;
  }
  // Repeating a value already in force, as in "\C1;a\C1;b", is not reported as a change. Only the
  // colour and oblique codes ask for this check.
  if (recheckFormat && !fragments.empty() && current.sameFormatting(fragments.back(), true))
    current.formatChanged = false;
}

// ---- arguments ----

OdString OdMTextIterator::readCodeArgument() {
  while (peek() == u' ' || peek() == u'\t') ++m_cursor;
  // Collects an optional sign, digits, one dot, one exponent and one "x". The first character
  // refused ends the argument and is swallowed only if it is ";": "\H3abc" reads 3 and leaves
  // "abc" as text.
  OdString argument;
  if (peek() == u'+' || peek() == u'-') argument += rawChar();
  bool dot = false, exponent = false, relative = false;
  while (!atEnd()) {
    const OdChar c = peek();
    bool accept = isDigit(c) || c == u'-';
    // Each flag is tested before it is raised, so the first dot, exponent or "x" passes and a
    // second one ends the argument.
    if (c == u'.') accept = !(dot || exponent || relative), dot = dot || accept;
    if (c == u'e' || c == u'E') accept = !exponent, exponent = true;
    if (c == u'x' || c == u'X') accept = !relative, relative = true;
    if (!accept) {
      if (c == u';') ++m_cursor;
      break;
    }
    argument += rawChar();
  }
  return argument;
}

double OdMTextIterator::readReal() { return leadingReal(readCodeArgument()); }

// Reads an unsigned number and swallows one ";" or "|" behind it. Without digits the result is 0.
OdUInt32 OdMTextIterator::readDigits() {
  OdUInt64 value = 0;
  while (!atEnd()) {
    const OdChar c = peek();
    if (isDigit(c)) {
      // Saturate rather than wrap on absurdly long digit strings.
      value = std::min<OdUInt64>(value * 10 + (c - u'0'), 0xFFFFFFFFull);
      ++m_cursor;
    } else {
      if (c == u';' || c == u'|') ++m_cursor;
      break;
    }
  }
  return OdUInt32(value);
}

void OdMTextIterator::applyAlignmentCode(TextProps& current) {
  OdInt64 value = 0;
  bool negative = false;
  while (!atEnd()) {
    const OdChar c = peek();
    if (isDigit(c)) {
      // The cap keeps a long digit string from overflowing. A minus sign anywhere turns the result
      // into 0, so "\A-2;" gives 0 and "\A1;" gives 1.
      value = std::min<OdInt64>(value * 10 + (c - u'0'), 1000000);
    } else if (c == u'-') {
      negative = true;
    } else {
      if (c == u';' || c == u'|') ++m_cursor;
      break;
    }
    ++m_cursor;
  }
  current.alignment = negative ? 0 : OdInt32(value);
}

void OdMTextIterator::applyHeightCode(TextProps& current) {
  const OdString argument = readCodeArgument();
  double height = leadingReal(argument);
  // Factors build on the size in force: at 5, "0.5x" gives 2.5, and a second one in the same group
  // gives 1.25.
  if (endsRelative(argument)) height *= current.textStyle->textSize();
  // A missing, zero, negative or overflowing height leaves the size unchanged.
  if (std::isfinite(height) && height > 0.0) current.textStyle.edit().setTextSize(height);
}

void OdMTextIterator::applyWidthCode(TextProps& current) {
  const OdString argument = readCodeArgument();
  double width = leadingReal(argument);
  if (endsRelative(argument)) width *= current.textStyle->xScale();
  // NaN is tested apart because its comparisons are all false and clamp would hand it through. A
  // missing argument reads as 0 and becomes 0.1.
  width = std::isnan(width) ? 10.0 : std::clamp(width, 0.1, 10.0);
  current.textStyle.edit().assignXScale(width);
}

void OdMTextIterator::parseFontCode(TextProps& current, bool byFileName) {
  OdString name, bigFont;
  bool hasBigFont = false;
  OdChar c = 0;
  // Leaves the character that ended the name in "c", and the steps below choose their path by it:
  // "," for a big font, "|" for options. Line breaks inside a name are dropped.
  auto readName = [&](OdString& into, bool commaEnds) {
    for (;;) {
      c = rawChar();
      if (c == 0 || c == u';' || c == u'|' || (commaEnds && c == u',')) return;
      if (c != u'\n' && c != u'\r') into += c;
    }
  };
  readName(name, true);
  if (c == u',') {
    hasBigFont = true;
    readName(bigFont, false);
  }
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  while (c == u'|') {
    const OdChar option = rawChar();
    if (option == 0) break;
    if (option == u';') {
      c = option;
      break;
    }
    const OdChar* before = m_cursor;
    const OdUInt32 value = readDigits();
    // readDigits swallows its separator, so the character before the cursor tells how the option
    // ended. In "|b1|i0;" that is "|" after b1, which goes on with the loop, and ";" after i0,
    // which ends it.
    const OdChar ended = m_cursor > before ? m_cursor[-1] : OdChar(0);
    switch (option) {
      case u'b':
        bold = value != 0;
        break;
      case u'i':
        italic = value != 0;
        break;
      case u'c':
        charset = int(value & 0xFF);
        break;
      case u'p':
        pitchAndFamily = int(value & 0xFF);
        break;
      default:
        break;
    }
    if (ended == u';') {
      c = u';';
      break;
    }
    if (ended != u'|') {
      // Neither separator: skip to the end of the font request.
      while (!atEnd() && peek() != u';' && peek() != u'|') ++m_cursor;
      c = atEnd() ? OdChar(0) : rawChar();
    }
  }
  OdGiTextStyle& style = current.textStyle.edit();
  // Read before the assignments below, so that a code naming just a main font can put the former
  // big font back.
  const OdString previousBigFont = style.bigFontFileName();
  if (!name.isEmpty()) {
    // A font file suffix outweighs the letter of the code; without one, "\F" names a file and "\f"
    // a typeface. An empty name leaves the font as it is.
    if (hasFontFileSuffix(name)) {
      style.assignFontFileName(name);
      // A file named with options is asked for in their style ("\farial.ttf|b1;" in bold).
      style.assignTypefaceFlags(bold, italic, charset, pitchAndFamily);
      // A TrueType file named in place of a face is TrueType text (filled outlines), as in a
      // style that names one.
      if (namesTrueTypeFile(name)) style.markShxFont(false);
    } else if (byFileName) {
      style.assignFontFileName(name);
    } else {
      style.assignTypeface(name, bold, italic, charset, pitchAndFamily);
    }
  }
  style.markShapeFile(false);
  if (hasBigFont && !bigFont.isEmpty()) {
    style.assignBigFontFileName(bigFont);
    if (namesTrueTypeFile(style.fontFileName())) style.markShxFont(false);
  } else if (style.isShxFont() && !previousBigFont.isEmpty())
    style.assignBigFontFileName(previousBigFont);
  if (!keepCodeFragments) style.setStyleName(OdString());
}

// Unlike readCodeArgument this leaves the separator for the caller. Signs are accepted anywhere
// but strtod stops at the first misfit, so "1-2" is passed whole and gives 1. Unreadable or
// overflowing input gives 0.
double OdMTextIterator::readNumber() {
  std::string narrow;
  bool dot = false;
  while (!atEnd()) {
    const OdChar c = peek();
    if (isDigit(c) || c == u'+' || c == u'-' || c == u'e' || (c == u'.' && !dot)) {
      dot = dot || c == u'.';
      narrow += char(c);
      ++m_cursor;
    } else {
      break;
    }
  }
  const double value = std::strtod(narrow.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

void OdMTextIterator::parseParagraphCode(TextProps& /*current*/, ParagraphProps& paragraph) {
  // Once a paragraph is relative its codes go straight to the options form, also in later
  // paragraphs, whose records are copies.
  if (paragraph.relativeValues) {
    parseParagraphOptions(paragraph);
    return;
  }
  while (!atEnd()) {
    const OdChar c = rawChar();
    switch (c) {
      case u';':
        return;
      case u',':
        break;
      case u'i':
        paragraph.firstIndent = readNumber();
        paragraph.hasIndents = true;
        break;
      case u'l':
        paragraph.leftIndent = readNumber();
        paragraph.hasIndents = true;
        break;
      case u't':
        // A tab list replaces the old one and runs to the end of the code: "\pi1,l2,t5,10;" sets
        // indents 1 and 2 and stops at 5 and 10.
        paragraph.tabStops.clear();
        while (!atEnd()) {
          const OdChar* before = m_cursor;
          const double position = readNumber();
          // An entry without a number adds no stop, so "t;" only clears the list.
          if (m_cursor > before) paragraph.tabStops.push_back(TabStop{position, 0, true});
          if (atEnd()) return;
          if (rawChar() == u';') return;
        }
        return;
      case u'x':
        paragraph.relativeValues = true;
        parseParagraphOptions(paragraph);
        return;
      default:
        // The letter is put back so that the options reader sees it.
        --m_cursor;
        parseParagraphOptions(paragraph);
        return;
    }
  }
}

void OdMTextIterator::parseParagraphOptions(ParagraphProps& paragraph) {
  // Indents and tab positions use this unit: with base height 2.5, "\pxi2;" gives a first indent
  // of 5. Spacing before and after is multiplied by the base height in either form.
  const double unit = paragraph.relativeValues ? baseHeight : 1.0;
  double factor = 1.0;
  while (!atEnd()) {
    const OdChar c = rawChar();
    switch (c) {
      case u';':
        return;
      case u'i':
        paragraph.firstIndent = readNumber() * unit;
        paragraph.hasIndents = true;
        break;
      case u'l':
        paragraph.leftIndent = readNumber() * unit;
        paragraph.hasIndents = true;
        break;
      case u'r':
        paragraph.rightIndent = readNumber() * unit;
        break;
      case u'b':
        paragraph.spaceBefore = readNumber() * baseHeight;
        paragraph.hasSpaceBefore = true;
        break;
      case u'a':
        paragraph.spaceAfter = readNumber() * baseHeight;
        paragraph.hasSpaceAfter = true;
        break;
      case u'q': {
        const OdChar letter = rawChar();
        static constexpr OdChar kLetters[] = {u'l', u'c', u'r', u'j', u'd'};
        const auto* found = std::find(std::begin(kLetters), std::end(kLetters), letter);
        paragraph.hasAlignment = found != std::end(kLetters);
        // The place in the table plus one is the stored alignment, so "c" gives 2. The order of
        // the letters must stay as it is.
        if (paragraph.hasAlignment) paragraph.alignment = OdInt32(found - std::begin(kLetters) + 1);
        if (letter == u';' || letter == 0) return;
        break;
      }
      case u's': {
        const OdChar letter = rawChar();
        int kind = 0;
        if (letter == u'e') kind = 1;
        if (letter == u'a') kind = 2;
        if (letter == u'm') kind = 3;
        if (kind != 0) {
          factor = readNumber();
          rememberedSpacingKind = kind;
        } else {
          // Without a known kind letter the last kind is used again, while the factor starts at 1
          // in each code: after "\pxsm1.5;", "\pxs*;" means kind 3 with factor 1.
          kind = rememberedSpacingKind;
        }
        paragraph.hasLineSpacing = kind != 0;
        if (kind != 0) {
          paragraph.lineSpacingKind = kind;
          paragraph.lineSpacingFactor = factor;
        }
        // The letter read may itself be the end of the code; reading on would take the text behind
        // it for options.
        if (letter == u';' || letter == 0) return;
        break;
      }
      case u't':
        paragraph.tabStops.clear();
        while (!atEnd()) {
          TabStop stop{0.0, 0, true};
          OdChar k = peek();
          if (k == u'c' || k == u'r') {
            stop.kind = k == u'c' ? 1 : 2;
            ++m_cursor;
          } else if (k == u'D') {
            ++m_cursor;
            const OdChar sep = rawChar();
            // "D" is followed by its decimal character: "tc5,D.10;" gives a centred stop at 5
            // units and a decimal one of kind 3 at 10.
            stop.kind = sep == u',' ? 4 : sep == u' ' ? 5 : 3;
          }
          stop.position = readNumber() * unit;
          paragraph.tabStops.push_back(stop);
          if (atEnd()) return;
          k = rawChar();
          if (k == u';') return;
          // Another character ends the list but not the code, and the options loop carries on
          // behind it.
          if (k != u',') break;
        }
        break;
      default:
        break;
    }
  }
}

namespace {
bool isStackHexDigit(OdChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The length of a "\U+XXXX" or "\M+NXXXX" escape starting at the backslash `at`, 0 for none:
// the fonts read either as one character, so a stack keeps it whole.
int stackEscapeLength(const OdChar* at, const OdChar* end) {
  // The length tests come first so that no character beyond the contents is read.
  const std::ptrdiff_t left = end - at;
  const auto hexRun = [&](int from, int count) {
    for (int i = from; i < from + count; ++i)
      if (!isStackHexDigit(at[i])) return false;
    return true;
  };
  if (left >= 7 && (at[1] == u'U' || at[1] == u'u') && at[2] == u'+' && hexRun(3, 4)) return 7;
  if (left >= 8 && (at[1] == u'M' || at[1] == u'm') && at[2] == u'+' && hexRun(3, 5)) return 8;
  return 0;
}

// The diameter, degree and plus/minus codes of one half of a stack as their signs; other percent
// pairs stay as they are. The diameter sign falls back to a slashed O in fonts that lack it when
// the text is drawn.
OdString stackHalfWithSigns(const OdString& half) {
  if (half.find(u'%') < 0) return half;
  std::u16string out;
  const int length = half.getLength();
  for (int i = 0; i < length; ++i) {
    if (half[i] == u'%' && i + 2 < length && half[i + 1] == u'%') {
      const OdChar code = half[i + 2];
      const OdChar sign = (code == u'c' || code == u'C')   ? OdChar(0x2205)
                          : (code == u'd' || code == u'D') ? OdChar(0x00B0)
                          : (code == u'p' || code == u'P') ? OdChar(0x00B1)
                                                           : OdChar(0);
      if (sign != 0) {
        out += sign;
        // Together with the loop's own step this passes all three characters of the code.
        i += 2;
        continue;
      }
    }
    out += half[i];
  }
  return OdString(out);
}
}  // namespace

// Stores both halves end to end in one fragment, with starts and lengths to tell them apart.
// "\S1/2;" gives the text "12", the upper half at 0 and the lower at 1, each of length 1.
void OdMTextIterator::parseStack(TextPropsList& fragments, TextProps& current) {
  // The halves are read into one text; the last separator met splits it, earlier ones vanish.
  std::u16string text;
  std::size_t separatorAt = 0;
  OdUInt16 kind = 0, alignChar = 0;
  while (!atEnd()) {
    const OdChar* at = m_cursor;
    const OdChar c = rawChar();
    if (c == u';') break;
    if (c == u'\\') {
      if (atEnd()) break;  // a backslash at the very end ends the code
      if (const int escape = stackEscapeLength(at, m_end)) {
        text.append(at, at + escape);
        m_cursor = at + escape;
        continue;
      }
      text += rawChar();  // an escaped separator or semicolon is a character of its half
      continue;
    }
    if (c == u'^' || c == u'/' || c == u'#' || c == u'~') {
      // "~" also takes the character behind it as alignment character and is then stored as a "^"
      // stack.
      if (c == u'~') alignChar = atEnd() ? OdUInt16(0) : OdUInt16(rawChar());
      kind = c == u'~' ? OdUInt16(u'^') : OdUInt16(c);
      separatorAt = text.size();
      continue;
    }
    text += c;
  }
  OdString top, bottom;
  if (kind == 0) {
    // Without a separator the whole text is the upper half of a tolerance stack.
    top = stackHalfWithSigns(OdString(text));
    kind = u'^';
  } else {
    // Signs are put in after the split because they shorten the text: "%%d" shrinks to one
    // character, and separatorAt would no longer fit.
    top = stackHalfWithSigns(OdString(text.substr(0, separatorAt)));
    bottom = stackHalfWithSigns(OdString(text.substr(separatorAt)));
  }
  current.text = top;
  current.text += bottom;
  current.stackAlignChar = alignChar;
  current.isStacked = true;
  current.stackKind = kind;
  current.stackTopStart = 0;
  current.stackTopLength = top.getLength();
  current.stackBottomStart = top.getLength();
  current.stackBottomLength = bottom.getLength();
  // Run and m_charStart meet behind the code, so the flush adds nothing from the contents to the
  // halves.
  current.run = m_cursor;
  m_charStart = m_cursor;
  // The flush sets this flag only for non-empty text, so an empty stack such as "\S;" gets it
  // here.
  if (current.text.isEmpty()) current.runInText = true;
  flushFragment(fragments, current, false);
  // The flush leaves the stack fields alone, so without this reset the following text would be
  // marked as stacked too.
  current.isStacked = false;
  current.stackKind = current.stackAlignChar = 0;
  current.stackTopLength = current.stackBottomLength = 0;
  current.stackTopStart = current.stackBottomStart = 0;
  current.formatChanged = true;
}
