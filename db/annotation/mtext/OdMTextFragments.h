// Multiline text contents with their format codes, read once into fragments (runs of characters
// sharing one formatting, or markers for breaks, tabs and stacks) and one record per paragraph.
// Contents come from strangers' drawings: every reader stops at the end of the string, a stray
// "}" never removes the base formatting, and unknown codes stay in the text.
#pragma once

#include <deque>
#include <vector>
#include "gi/traits/TextProps.h"
#include "platform/kernel/OdString.h"

struct TabStop {
  double position = 0.0;
  // 0 left, 1 centre, 2 right, 3 decimal '.', 4 decimal ',', 5 decimal ' '.
  OdInt32 kind = 0;
  // False for a default stop made up by nextTabStop.
  bool isExplicit = false;
};

struct ParagraphProps {
  double firstIndent = 0.0;
  double leftIndent = 0.0;
  double rightIndent = 0.0;
  double defaultTabInterval = 0.0;
  std::vector<TabStop> tabStops;
  bool relativeValues = false;
  // 1 left, 2 centre, 3 right, 4 justified, 5 distributed.
  OdInt32 alignment = 0;
  double spaceBefore = 0.0;
  double spaceAfter = 0.0;
  // 1 exactly, 2 at least, 3 multiple.
  OdInt32 lineSpacingKind = 0;
  double lineSpacingFactor = 0.0;
  bool hasAlignment = false, hasSpaceBefore = false, hasSpaceAfter = false, hasLineSpacing = false,
       hasIndents = false;

  // The stop a tab at `position` jumps to, `reference` being where the line's text stands.
  bool nextTabStop(double position, double reference, TabStop& stop, bool ignoreExplicit) const;
};

using TextPropsList = std::vector<TextProps>;
using TextPropsStack = std::deque<TextProps>;

class OdMTextIterator {
 public:
  // `length` -1: up to the terminating 0. The contents must outlive the fragments.
  OdMTextIterator(const OdChar* contents, int length);

  bool keepCodeFragments = false;
  bool recogniseFields = false;
  bool applyWordBreaks = true;
  double baseHeight = 0.0;
  OdInt32 rememberedSpacingKind = 0;

  // Appends the fragments and paragraph records; `stack` holds at least the base formatting.
  // True when a column stop was met (never for a plain string).
  bool parseFragments(TextPropsList& fragments, TextPropsStack& stack,
                      std::vector<ParagraphProps>& paragraphs, bool plainText);

 private:
  OdChar rawChar();
  OdChar peek(int ahead = 0) const;
  bool atEnd() const { return m_cursor >= m_end; }

  void flushFragment(TextPropsList& fragments, TextProps& current, bool force);
  void pushMarker(TextPropsList& fragments, TextProps& current, bool line, bool tab, bool paragraph,
                  bool column);
  void pushBreak(TextPropsList& fragments, TextProps& current,
                 std::vector<ParagraphProps>& paragraphs, bool column);
  void startRun(TextProps& current, const OdChar* at);
  void parseCodeMode(TextPropsList& fragments, TextPropsStack& stack,
                     std::vector<ParagraphProps>& paragraphs);
  void parsePlainMode(TextPropsList& fragments, TextPropsStack& stack);
  // The format code behind a backslash; false when the backslash stays text.
  void parseFormatCode(TextPropsList& fragments, TextPropsStack& stack,
                       std::vector<ParagraphProps>& paragraphs);
  bool tryField(TextPropsList& fragments, TextProps& current);
  bool tryPercentCode(TextProps& current);

  OdString readCodeArgument();
  double readReal();
  OdUInt32 readDigits();
  void applyAlignmentCode(TextProps& current);
  void applyHeightCode(TextProps& current);
  void applyWidthCode(TextProps& current);
  void parseFontCode(TextProps& current, bool byFileName);
  void parseParagraphCode(TextProps& current, ParagraphProps& paragraph);
  void parseParagraphOptions(ParagraphProps& paragraph);
  double readNumber();
  void parseStack(TextPropsList& fragments, TextProps& current);

  const OdChar* m_begin;
  const OdChar* m_end;
  const OdChar* m_cursor;
  // Where the character last read starts.
  const OdChar* m_charStart;
  bool m_inField = false;
  int m_noBreakGuard = 0;
  // Opening braces met beyond the deepest group kept.
  size_t m_groupsBeyondLimit = 0;
};

// True for characters the word-break rule treats one by one (ideographs, kana, hangul).
bool odIsIdeographic(OdChar c);
