#include "db/annotation/mtext/OdMTextLayout.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include "db/annotation/mtext/OdMTextNoBreakSpaces.h"
#include "db/annotation/mtext/OdMTextStacks.h"
#include "db/annotation/mtext/OdThreadScratch.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiTextServices.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMathUtil.h"

namespace {
// The pitch of single-spaced lines as a multiple of the text height.
constexpr double kLinePitch = 5.0 / 3.0;

bool isFiniteValue(double v) { return std::isfinite(v); }

// Every fragment starts as a copy of the base formatting and keeps its fonts unless a font code
// changes them: fonts loaded into the base once serve all those fragments, where each measuring
// and drawing call would otherwise look them up again. Loading is what the text services do for
// a style that is not loaded yet, so what is measured and drawn stays the same.
void loadBaseFonts(OdGiContext* context, SharedTextStyle& base) {
  if (!context || base->isLoaded()) return;
  const OdGiTextServicesPtr services = odGiTextServices();
  if (services.isNull()) return;
  OdGiTextStyle& style = base.edit();
  services->loadStyleFonts(style, context->database());
  style.setLoadedFlag(true);
}

// A multiline text takes its style's fonts and factors, not its style's orientation: the layout
// places every fragment, so a backward or upside-down style would mirror each fragment in its
// place, and a vertical one would stand each fragment on end where the text is laid across. The
// layout's own choice of flow decides which way it runs.
void clearStyleOrientation(SharedTextStyle& base, bool laidOutVertically) {
  const bool vertical = !laidOutVertically && base->isVertical();
  if (!vertical && !base->isBackward() && !base->isUpsideDown()) return;
  OdGiTextStyle& style = base.edit();
  style.markBackward(false);
  style.markUpsideDown(false);
  if (vertical) style.markVertical(false);
}

struct Measured {
  double advance = 0.0;  // where the next fragment starts
  double ink = 0.0;      // the width without trailing spaces
  double below = 0.0;    // depth below the baseline (not above 0)
  OdGePoint3d extMin, extMax;
  // The extents are those of the whole run, trailing blanks included.
  bool wholeRun = false;
};

double advanceOf(OdGiContext* context, const OdGiTextStyle& style, const OdChar* chars, int length,
                 Measured* extents = nullptr) {
  if (length <= 0) return 0.0;
  OdGePoint3d minPoint, maxPoint, end;
  if (context)
    context->textExtentsBox(style, chars, length, OdGiTextServices::kRecurringText, minPoint,
                            maxPoint, &end);
  double advance = end.x;
  // A context that cannot measure gives a plain estimate rather than stacking every word on top
  // of each other.
  if (!context || (advance == 0.0 && maxPoint.x == 0.0))
    advance = length * style.textSize() * style.xScale() * 0.8;
  if (extents) {
    extents->below = std::min(0.0, minPoint.y);
    extents->extMin = minPoint;
    extents->extMax = maxPoint;
  }
  return isFiniteValue(advance) ? advance : 0.0;
}

// The advance of one space per formatting met in one layout: words carry their trailing spaces,
// and measuring the word alone then adding the spaces halves the calls into the fonts.
struct SpaceWidth {
  double width = 0.0;
  // Measures as nothing: blanks after a word leave its box as it is.
  bool inkless = false;
};
using KnownSpaceWidths = std::vector<std::pair<OdGiTextStyle, SpaceWidth>>;

class SpaceWidths {
 public:
  using Space = SpaceWidth;
  // `known` starts empty and holds the formattings measured while this lives.
  explicit SpaceWidths(KnownSpaceWidths& known) : m_known(known) {}
  double of(OdGiContext* context, const OdGiTextStyle& style) {
    return spaceOf(context, style).width;
  }
  Space spaceOf(OdGiContext* context, const OdGiTextStyle& style) {
    for (const auto& [known, space] : m_known)
      if (sameFont(known, style)) return space;
    static constexpr OdChar kSpace[] = u" ";
    Measured box;
    Space space;
    space.width = advanceOf(context, style, kSpace, 1, &box);
    space.inkless = context && box.extMin.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(0.0)) &&
                    box.extMax.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(0.0));
    if (m_known.size() < 64) m_known.emplace_back(style, space);
    return space;
  }

 private:
  // Fragments copied from one formatting share their names' storage: the pointer settles most.
  static bool sameName(const OdString& a, const OdString& b) {
    return a.c_str() == b.c_str() || a == b;
  }
  static bool sameFont(const OdGiTextStyle& a, const OdGiTextStyle& b) {
    // One stamp: the same values (the fragments of one formatting share their style).
    if (a.contentStamp() == b.contentStamp()) return true;
    return a.textSize() == b.textSize() && a.xScale() == b.xScale() &&
           a.trackingPercent() == b.trackingPercent() &&
           a.typefaceDescriptor() == b.typefaceDescriptor() &&
           sameName(a.fontFileName(), b.fontFileName()) &&
           sameName(a.bigFontFileName(), b.bigFontFileName()) &&
           sameName(a.typeface(), b.typeface());
  }
  KnownSpaceWidths& m_known;
};

// Codes the fonts read in drawn text; cutting the blanks off after one could change how it reads.
bool holdsTextCodes(const OdChar* chars, int length) {
  for (int i = 0; i < length; ++i)
    if (chars[i] == u'%' || chars[i] == u'\\') return true;
  return false;
}

// Decorations are drawn as lines of their own, the run with a style without them: another box.
bool decorated(const OdGiTextStyle& style) {
  return style.isUnderlined() || style.isOverlined() || style.isStriked();
}

Measured measure(OdGiContext* context, const TextProps& f, SpaceWidths& spaces) {
  Measured m;
  const OdChar* chars = f.runChars();
  int length = f.runLength;
  while (length > 0 && chars[length - 1] == u' ') --length;
  m.ink = advanceOf(context, f.textStyle, chars, length, &m);
  m.advance = m.ink;
  m.wholeRun = context && length > 0 && !decorated(f.textStyle);
  if (length < f.runLength) {
    const SpaceWidths::Space space = spaces.spaceOf(context, f.textStyle);
    m.advance += (f.runLength - length) * space.width;
    m.wholeRun = m.wholeRun && space.inkless && !holdsTextCodes(chars, length);
  }
  return m;
}

struct Line {
  // The line's placed fragments, [firstItem, endItem): each line's follow the previous line's.
  size_t firstItem = 0, endItem = 0;
  bool hasItems() const { return endItem > firstItem; }
  size_t firstBar = 0, endBar = 0;
  double width = 0.0;   // ink width, from the line start
  double height = 0.0;  // tallest text (a stack by its text size)
  double stackHeight = 0.0;  // tallest stack
  // What the next line's pitch adds below this line's baseline under paragraph line spacing.
  double belowSpace = 0.0;
  double below = 0.0;
  double indent = 0.0;
  const ParagraphProps* paragraph = nullptr;
  double baseline = 0.0;  // from the top of its column
  bool afterColumnBreak = false;
  // Kept only when the caller asks for the lines (OdMTextLayoutParams::keepLines).
  size_t paragraphIndex = 0;
  bool firstOfParagraph = false;
  double firstX = 0.0;
  bool started = false;
  bool endsWithLineBreak = false, endsParagraph = false, endsColumn = false;
  std::vector<TextProps> source;
  // The room after each character of a distributed line (see MTextLayoutSteps::distribute).
  double distributedGap = 0.0;
};

// The fragment as a line keeps it: its characters its own, not pointing into the contents.
TextProps keptFragment(const TextProps& f) {
  TextProps kept = f;
  if (f.isStacked) {
    // A stack's halves live in its text; its run would point into the contents.
    kept.run = nullptr;
    kept.runInText = false;
    kept.runLength = 0;
  } else if (f.hasRun()) {
    kept.text = f.runText();
    kept.runInText = true;
    kept.run = nullptr;
    kept.runLength = kept.text.getLength();
  }
  kept.source = nullptr;
  kept.sourceLength = 0;
  return kept;
}

// How a stack's bar stands in its line: the stack's \A alignment and height, and the index its
// stack's first half was placed at (where its line's blanks spread it to).
struct BarStand {
  OdInt32 alignment = 0;
  double height = 0.0;
  size_t item = 0;
};

// One column of laid-out lines.
struct Column {
  size_t firstLine = 0, endLine = 0;
  double height = 0.0;
  double widest = 0.0;
};

// The working lists of one layout, kept by each thread from one layout to the next (see
// OdThreadScratchLease).
struct MTextLayoutScratch {
  TextPropsList fragments;
  TextPropsStack stack;
  std::vector<ParagraphProps> paragraphs;
  std::vector<Line> lines;
  std::vector<double> inks;
  std::vector<double> heights;
  std::vector<BarStand> barStands;
  std::vector<int> blanks;
  std::vector<Column> columns;
  KnownSpaceWidths spaces;

  // Empties every list: no fragment, font or contents pointer outlives the layout. Storage beyond
  // what ordinary texts need is given back, so a text of a million fragments leaves no lists of
  // that size behind.
  void endUse() {
    fragments.clear();
    stack.clear();
    paragraphs.clear();
    lines.clear();
    inks.clear();
    heights.clear();
    barStands.clear();
    blanks.clear();
    columns.clear();
    spaces.clear();
    constexpr std::size_t kKeptItems = 1024;
    if (fragments.capacity() > kKeptItems) TextPropsList().swap(fragments);
    if (paragraphs.capacity() > kKeptItems) std::vector<ParagraphProps>().swap(paragraphs);
    if (lines.capacity() > kKeptItems) std::vector<Line>().swap(lines);
    if (inks.capacity() > kKeptItems) std::vector<double>().swap(inks);
    if (heights.capacity() > kKeptItems) std::vector<double>().swap(heights);
    if (blanks.capacity() > kKeptItems) std::vector<int>().swap(blanks);
    if (columns.capacity() > kKeptItems) std::vector<Column>().swap(columns);
  }
};

// What a stack's halves hold in the trailing blanks of placed fragments.
constexpr int kStackStart = -1, kStackRest = -2;

// Underline, overline and strike-through heights as shares of the text height.
constexpr double kUnderlineAt = -0.2, kOverlineAt = 1.2, kStrikeAt = 0.5;

// Lines for the decorations the fragment's formatting asks for, from its position over `width`.
void placeDecorations(TextProps& f, double width) {
  const OdGiTextStyle& style = f.textStyle;
  const double h = style.textSize();
  auto place = [&](bool on, double share, bool& has, OdGePoint3d& start, OdGePoint3d& end) {
    has = on;
    if (!on) return;
    start = f.position + OdGeVector3d(0.0, share * h, 0.0);
    end = start + OdGeVector3d(width, 0.0, 0.0);
  };
  place(style.isUnderlined(), kUnderlineAt, f.hasUnderline, f.underlineStart, f.underlineEnd);
  place(style.isOverlined(), kOverlineAt, f.hasOverline, f.overlineStart, f.overlineEnd);
  place(style.isStriked(), kStrikeAt, f.hasStrike, f.strikeStart, f.strikeEnd);
  f.underlineFromX = 0.0;
  f.underlineToX = width;
}

// Lines end with the line's ink: trailing blanks carry no decoration, and the last word's lines
// stop where its last character does.
void trimDecorations(std::vector<TextProps>& placed, const std::vector<double>& inks,
                     size_t firstItem, size_t endItem) {
  for (size_t item = endItem; item-- > firstItem;) {
    TextProps& f = placed[item];
    const double ink = inks[item];
    if (ink > 0.0) {
      auto shorten = [&](OdGePoint3d& start, OdGePoint3d& end) { end.x = start.x + ink; };
      if (f.hasUnderline) shorten(f.underlineStart, f.underlineEnd);
      if (f.hasOverline) shorten(f.overlineStart, f.overlineEnd);
      if (f.hasStrike) shorten(f.strikeStart, f.strikeEnd);
      f.underlineToX = ink;
      return;
    }
    f.hasUnderline = f.hasOverline = f.hasStrike = false;
  }
}

// A fragment and its decoration lines moved by `offset`: the sums a translation matrix makes,
// without the matrix. (A coordinate that is not finite gives another non-finite value than the
// matrix would; such fragments and lines are left out either way.)
void shiftFragment(TextProps& f, const OdGeVector3d& offset) {
  f.position += offset;
  auto shift = [&](bool has, OdGePoint3d& start, OdGePoint3d& end) {
    if (!has) return;
    start += offset;
    end += offset;
  };
  shift(f.hasUnderline, f.underlineStart, f.underlineEnd);
  shift(f.hasOverline, f.overlineStart, f.overlineEnd);
  shift(f.hasStrike, f.strikeStart, f.strikeEnd);
}

bool finitePoint(const OdGePoint3d& p) { return isFiniteValue(p.x) && isFiniteValue(p.y); }

// Whatever an absurd height pushed beyond the finite range is left out.
void dropNonFinite(OdMTextLayout& layout) {
  std::erase_if(layout.placed, [](const TextProps& f) {
    return !isFiniteValue(f.position.x) || !isFiniteValue(f.position.y) ||
           !isFiniteValue(f.textStyle->textSize());
  });
  for (TextProps& f : layout.placed) {
    if (f.hasUnderline && !(finitePoint(f.underlineStart) && finitePoint(f.underlineEnd)))
      f.hasUnderline = false;
    if (f.hasOverline && !(finitePoint(f.overlineStart) && finitePoint(f.overlineEnd)))
      f.hasOverline = false;
    if (f.hasStrike && !(finitePoint(f.strikeStart) && finitePoint(f.strikeEnd)))
      f.hasStrike = false;
  }
  std::erase_if(layout.bars, [](const OdMTextBar& b) {
    return !isFiniteValue(b.start.x) || !isFiniteValue(b.start.y) || !isFiniteValue(b.end.x) ||
           !isFiniteValue(b.end.y);
  });
}
// The steps of one horizontal layout, over the working lists and what each step hands on: the
// fragments broken into lines, the lines stacked into columns, the text's size, and every line
// placed by the attachment.
class MTextLayoutSteps {
 public:
  MTextLayoutSteps(OdGiContext* context, const OdMTextLayoutParams& params, OdMTextLayout& layout,
                   MTextLayoutScratch& scratch, double baseHeight)
      : m_context(context),
        m_params(params),
        m_layout(layout),
        m_fragments(scratch.fragments),
        m_paragraphs(scratch.paragraphs),
        m_lines(scratch.lines),
        m_inks(scratch.inks),
        m_heights(scratch.heights),
        m_barStands(scratch.barStands),
        m_blanks(scratch.blanks),
        m_columns(scratch.columns),
        m_spaces(scratch.spaces),
        m_baseHeight(baseHeight),
        m_keepLines(params.keepLines) {}

  void breakIntoLines();
  void stackLinesIntoColumns();
  void keepLaidLines();
  void measureText();
  void placeByAttachment();

 private:
  TextProps& place(TextProps&& f, std::size_t parsedAt);
  void startLine(bool newParagraph);
  void keep(Line& line, const TextProps& f, double at);
  // The current line, after starting a new one when `ink` more would pass the wrap width.
  Line& lineWithRoomFor(double ink, double rightIndent);
  void endLine(const TextProps& f);
  void addTab(const TextProps& f, std::size_t parsedAt);
  // How far before a centre, right or decimal tab stop the text that follows the tab at
  // `parsedAt` starts: its width, half of it, or its width up to the decimal separator.
  double widthBeforeStop(std::size_t parsedAt, int kind);
  void addStack(TextProps& f, std::size_t parsedAt);
  // Onto the current line: the caller found the word's room.
  void addWord(TextProps& f, std::size_t parsedAt, const Measured& m);
  // The ink width of the word that starts with the fragment at `at` (measured as `first`) and
  // the index of its last fragment.
  double wordInkFrom(std::size_t at, const Measured& first, std::size_t& last);
  void alignInLine(const Line& line);
  // Spreads a line of a justified paragraph over the width `across` by widening its blanks;
  // returns how much wider the line became (0 when it is not justified or cannot be).
  double justify(const Line& line, double across);
  int blanksOf(size_t item) const { return std::max(0, m_blanks[item]); }
  // The characters a distributed line spreads from the placed fragment at `item` (a stack is
  // one), the blanks that end the line left out.
  int distributedUnits(const Line& line, size_t item) const;
  // Spreads a line of a distributed paragraph over the width `across`, a gap after each of its
  // characters but the last; returns the gap (0 when the line is not distributed or cannot be
  // spread). The fragments move to where their first characters go; splitIntoCharacters then
  // places the others.
  double distribute(Line& line, double across);
  void splitIntoCharacters();

  // The line's tallest text; an empty line stands by the base height.
  double heightOf(const Line& line) const { return line.height > 0.0 ? line.height : m_baseHeight; }
  // How far the line reaches above its baseline: its tallest text or stack.
  double ascentOf(const Line& line) const { return std::max(heightOf(line), line.stackHeight); }
  // The distance from the previous line's baseline (`previous` null: from the column's top) to
  // the line's baseline; also sets the line's `belowSpace`.
  double pitchOf(const Line* previous, Line& line) const;
  static double depthOf(const Line& line) { return -std::min(line.below, 0.0); }
  double columnHeightAt(double acc, const Line& last) const {
    if (last.paragraph && last.paragraph->hasLineSpacing && last.paragraph->lineSpacingKind == 1)
      return acc + last.belowSpace;
    // "Exactly" spacing ends a third of the text height below the last baseline, in columns
    // and in one block alike.
    return m_params.lineSpacingStyle == 2 ? acc + m_baseHeight / 3.0 : acc + depthOf(last);
  }
  // A stored manual column height below a fifth of the text height means no limit.
  double manualLimit(size_t k) const {
    const std::vector<double>& manual = m_params.columnHeights;
    if (k >= manual.size()) return -1.0;
    const double h = manual[k];
    return isFiniteValue(h) && h >= m_baseHeight / 5.0 ? h : -1.0;
  }

  OdGiContext* m_context;
  const OdMTextLayoutParams& m_params;
  OdMTextLayout& m_layout;
  TextPropsList& m_fragments;
  std::vector<ParagraphProps>& m_paragraphs;
  std::vector<Line>& m_lines;
  // The ink width of each placed fragment, for ending its line's decorations.
  std::vector<double>& m_inks;
  // The height each placed fragment stands in its line by: its text height, or for a stack's
  // halves the stack's.
  std::vector<double>& m_heights;
  // For each bar, the same of its stack.
  std::vector<BarStand>& m_barStands;
  // The trailing blanks of each placed fragment, which a justified line widens; a stack's halves
  // hold kStackStart (its first placed half) or kStackRest instead.
  std::vector<int>& m_blanks;
  std::vector<Column>& m_columns;
  SpaceWidths m_spaces;
  const double m_baseHeight;
  const bool m_keepLines;
  bool m_columned = false;
  double m_wrapWidth = 0.0;
  double m_factor = 1.0;
  bool m_placedInPlace = true;
  std::size_t m_placedCount = 0;
  size_t m_paragraphIndex = 0;
  bool m_firstLineOfParagraph = true;
  double m_x = 0.0;  // pen position on the current line, from its indent
  // The columns' limit: the tallest a column may be and the last column text may break into.
  double m_tallest = -1.0;
  int m_lastAllowed = 0;
};

// Every fragment but a stack makes at most one placed fragment, never ahead of itself: without
// stacks the placed fragments take the parsed ones' own slots, so that a text of a million
// words does not hold two lists of that size at once.
TextProps& MTextLayoutSteps::place(TextProps&& f, std::size_t parsedAt) {
  if (!m_placedInPlace) {
    ++m_placedCount;
    return m_layout.placed.emplace_back(std::move(f));
  }
  TextProps& slot = m_fragments[m_placedCount++];
  if (m_placedCount - 1 != parsedAt) slot = std::move(f);
  return slot;
}

void MTextLayoutSteps::startLine(bool newParagraph) {
  if (newParagraph) {
    ++m_paragraphIndex;
    m_firstLineOfParagraph = true;
  }
  const ParagraphProps& p = m_paragraphs[std::min(m_paragraphIndex, m_paragraphs.size() - 1)];
  Line line;
  line.paragraph = &p;
  line.paragraphIndex = std::min(m_paragraphIndex, m_paragraphs.size() - 1);
  line.firstOfParagraph = m_firstLineOfParagraph;
  line.indent = p.leftIndent + (m_firstLineOfParagraph ? p.firstIndent : 0.0);
  line.firstBar = line.endBar = m_layout.bars.size();
  line.firstItem = line.endItem = m_placedCount;
  m_firstLineOfParagraph = false;
  m_lines.push_back(line);
}

// The line's first fragment fixes where its ink starts.
void MTextLayoutSteps::keep(Line& line, const TextProps& f, double at) {
  if (!m_keepLines) return;
  if (!line.started) {
    line.started = true;
    line.firstX = line.indent + at;
  }
  line.source.push_back(keptFragment(f));
}

Line& MTextLayoutSteps::lineWithRoomFor(double ink, double rightIndent) {
  const Line& line = m_lines.back();
  if (m_wrapWidth > 0.0 && line.hasItems() && line.indent + m_x + ink > m_wrapWidth - rightIndent) {
    startLine(false);
    m_x = 0.0;
  }
  return m_lines.back();
}

void MTextLayoutSteps::endLine(const TextProps& f) {
  if (m_keepLines) {
    Line& ended = m_lines.back();
    ended.endsParagraph = f.endsParagraph;
    ended.endsColumn = f.endsColumn;
    ended.endsWithLineBreak = !f.endsParagraph && !f.endsColumn;
  }
  startLine(f.endsParagraph || f.endsColumn);
  m_lines.back().afterColumnBreak = f.endsColumn;
  m_x = 0.0;
}

void MTextLayoutSteps::addTab(const TextProps& f, std::size_t parsedAt) {
  Line& line = m_lines.back();
  TabStop stop;
  line.paragraph->nextTabStop(line.indent + m_x, line.indent + m_x, stop, false);
  const double from = m_x;
  const double before =
      stop.kind >= 1 && stop.kind <= 5 ? widthBeforeStop(parsedAt, stop.kind) : 0.0;
  m_x = std::max(m_x, stop.position - before - line.indent);
  keep(line, f, from);
  if (m_keepLines) line.source.back().advance = m_x - from;
  line.height = std::max(line.height, f.textStyle->textSize());
}

double MTextLayoutSteps::widthBeforeStop(std::size_t parsedAt, int kind) {
  const OdChar separator = kind == 3 ? u'.' : kind == 4 ? u',' : u' ';
  double pen = 0.0, ink = 0.0;
  // The text up to the next tab or break; a stack ends it too.
  for (std::size_t j = parsedAt + 1; j < m_fragments.size(); ++j) {
    const TextProps& next = m_fragments[j];
    if (next.endsLine || next.isTab || next.isStacked) break;
    if (!TextProps::hasText(next)) continue;
    const OdChar* chars = next.runChars();
    if (kind >= 3) {
      // A blank separator is looked for behind the text's leading blanks.
      int at = 0;
      if (kind == 5 && pen == 0.0)
        while (at < next.runLength && chars[at] == u' ') ++at;
      for (; at < next.runLength; ++at)
        if (chars[at] == separator) return pen + advanceOf(m_context, next.textStyle, chars, at);
    }
    const Measured m = measure(m_context, next, m_spaces);
    ink = pen + m.ink;
    pen += m.advance;
  }
  // Decimal text without its separator ends at the stop, as right-aligned text does.
  return kind == 1 ? ink / 2.0 : ink;
}

void MTextLayoutSteps::addStack(TextProps& f, std::size_t parsedAt) {
  const double height = f.textStyle->textSize();
  const OdMTextStackMetrics metrics = odMeasureMTextStack(m_context, f);
  Line& line = lineWithRoomFor(metrics.width, 0.0);
  keep(line, f, m_x);
  f.position.set(m_x, 0.0, 0.0);
  TextProps upper, lower;
  std::optional<OdMTextStackBar> bar;
  odSplitMTextStack(f, metrics, upper, lower, bar);
  double lowest = 0.0;
  const size_t firstHalf = m_placedCount;
  bool firstPlaced = true;
  for (TextProps* half : {&upper, &lower}) {
    if (half->runLength == 0) continue;
    lowest = std::min(lowest, half->position.y);
    place(std::move(*half), parsedAt);
    line.endItem = m_placedCount;
    m_inks.push_back(metrics.width);  // a stack ends a line's blanks like a word does
    m_heights.push_back(std::max(height, metrics.stackHeight));
    m_blanks.push_back(firstPlaced ? kStackStart : kStackRest);
    firstPlaced = false;
  }
  if (bar) {
    m_layout.bars.push_back(OdMTextBar{bar->start, bar->end, f.color});
    m_barStands.push_back(BarStand{f.alignment, std::max(height, metrics.stackHeight), firstHalf});
    line.endBar = m_layout.bars.size();
  }
  m_x += metrics.width;
  line.width = std::max(line.width, m_x);
  line.height = std::max(line.height, height);
  line.stackHeight = std::max(line.stackHeight, metrics.stackHeight);
  line.below = std::min(line.below, lowest);
}

// A fragment the word goes on into: text that a format code split from the fragment before,
// without a blank between them. Ideographs stand as words of their own.
bool continuesWord(const TextProps& before, const TextProps& next) {
  if (before.cjkRun || next.cjkRun || next.endsLine || next.isTab || next.isStacked) return false;
  const OdChar* chars = next.runChars();
  return next.runLength > 0 && chars[0] != u' ';
}

bool endsWithBlank(const TextProps& f) {
  return f.runLength > 0 && f.runChars()[f.runLength - 1] == u' ';
}

double MTextLayoutSteps::wordInkFrom(std::size_t at, const Measured& first, std::size_t& last) {
  last = at;
  double ink = first.ink, pen = first.advance;
  for (std::size_t j = at + 1; j < m_fragments.size() && !endsWithBlank(m_fragments[last]); ++j) {
    const TextProps& next = m_fragments[j];
    // Fragments without characters (what a lone code leaves) stand inside the word.
    if (!next.endsLine && !next.isTab && !next.isStacked && !TextProps::hasText(next)) continue;
    if (!continuesWord(m_fragments[last], next)) break;
    const Measured m = measure(m_context, next, m_spaces);
    ink = pen + m.ink;
    pen += m.advance;
    last = j;
  }
  return ink;
}

void MTextLayoutSteps::addWord(TextProps& f, std::size_t parsedAt, const Measured& m) {
  Line& line = m_lines.back();
  keep(line, f, m_x);
  // The parsed fragment is not read again: it moves into the layout, with its own characters
  // unless the caller takes them from the contents.
  TextProps& placed = place(std::move(f), parsedAt);
  line.endItem = m_placedCount;
  if (!m_params.placedInContents || placed.runInText) {
    OdString characters = placed.runText();
    placed.text = std::move(characters);
    placed.runInText = true;
    placed.run = nullptr;
    placed.runLength = placed.text.getLength();
  }
  placed.position.set(m_x, 0.0, 0.0);
  placed.extMin = m.extMin;
  placed.extMax = m.extMax;
  placed.runBoxMeasured = m.wholeRun;
  placed.advance = m.advance;
  placeDecorations(placed, m.advance);
  line.height = std::max(line.height, TextProps::heightFor(placed, false));
  m_inks.push_back(m.ink);
  m_heights.push_back(TextProps::heightFor(placed, false));
  const OdChar* chars = placed.runChars();
  int blanks = 0;
  while (blanks < placed.runLength && chars[placed.runLength - 1 - blanks] == u' ') ++blanks;
  m_blanks.push_back(blanks);
  line.width = std::max(line.width, m_x + m.ink);
  line.below = std::min(line.below, m.below);
  m_x += m.advance;
}

// The wrap width and line spacing, then every fragment onto its line; the placed fragments end
// up in the layout.
void MTextLayoutSteps::breakIntoLines() {
  m_placedInPlace = std::none_of(m_fragments.begin(), m_fragments.end(),
                                 [](const TextProps& f) { return f.isStacked; });
  if (!m_placedInPlace) m_layout.placed.reserve(m_fragments.size());
  m_inks.reserve(m_fragments.size());
  m_heights.reserve(m_fragments.size());
  m_blanks.reserve(m_fragments.size());

  m_columned = m_params.columnType == 1 || m_params.columnType == 2;
  double requestedWidth = m_params.referenceWidth;
  if (m_columned) {
    requestedWidth = m_params.columnWidth;
    // Dynamic columns of no width and no automatic height wrap at the text height.
    if (m_params.columnType == 2 && !m_params.autoHeight && OdGeMath::isNegligible(requestedWidth))
      requestedWidth = m_baseHeight;
  }
  m_wrapWidth = isFiniteValue(requestedWidth) && requestedWidth > 0.0 ? requestedWidth : 0.0;
  // A reference width of a tenth of the text height or less is no width to wrap at: such text
  // keeps its paragraphs on one line each, as a width of 0 does.
  if (!m_columned && m_wrapWidth * 10.0 <= m_baseHeight) m_wrapWidth = 0.0;
  m_factor = isFiniteValue(m_params.lineSpacingFactor) && m_params.lineSpacingFactor > 0.0
                 ? std::clamp(m_params.lineSpacingFactor, 0.25, 4.0)
                 : 1.0;

  m_lines.resize(1);
  const ParagraphProps& first = m_paragraphs[0];
  m_lines[0].paragraph = &first;
  m_lines[0].firstOfParagraph = true;
  m_lines[0].indent = first.leftIndent + first.firstIndent;
  m_firstLineOfParagraph = false;

  // The last fragment of the word whose room on the line was found: a word that format codes
  // split into fragments moves to the next line as a whole.
  std::optional<std::size_t> wordEnd;
  for (std::size_t parsedAt = 0; parsedAt < m_fragments.size(); ++parsedAt) {
    TextProps& f = m_fragments[parsedAt];
    if (f.endsLine) {
      endLine(f);
    } else if (f.isTab) {
      addTab(f, parsedAt);
    } else if (f.isStacked) {
      addStack(f, parsedAt);
    } else if (!TextProps::hasText(f)) {
      Line& line = m_lines.back();
      line.height = std::max(line.height, line.hasItems() ? 0.0 : f.textStyle->textSize());
    } else {
      const Measured m = measure(m_context, f, m_spaces);
      if (!wordEnd || parsedAt > *wordEnd) {
        std::size_t last = parsedAt;
        const double ink = endsWithBlank(f) ? m.ink : wordInkFrom(parsedAt, m, last);
        lineWithRoomFor(ink, m_lines.back().paragraph->rightIndent);
        wordEnd = last;
      }
      addWord(f, parsedAt, m);
    }
  }

  if (m_placedInPlace) {
    m_fragments.resize(m_placedCount);
    m_layout.placed.swap(m_fragments);
  }
  for (const Line& line : m_lines) {
    trimDecorations(m_layout.placed, m_inks, line.firstItem, line.endItem);
    alignInLine(line);
  }
}

// Text under \A1 or \A2 stands centred in or hung from the top of its line's height instead of
// on the baseline; a stack moves with both halves by its own height.
void MTextLayoutSteps::alignInLine(const Line& line) {
  for (size_t item = line.firstItem; item < line.endItem; ++item) {
    TextProps& f = m_layout.placed[item];
    if (f.alignment != 1 && f.alignment != 2) continue;
    const double room = ascentOf(line) - m_heights[item];
    if (room > 0.0) shiftFragment(f, OdGeVector3d(0.0, f.alignment == 1 ? room / 2.0 : room, 0.0));
  }
  for (size_t b = line.firstBar; b < line.endBar; ++b) {
    const BarStand& stand = m_barStands[b];
    const double room = ascentOf(line) - stand.height;
    if ((stand.alignment != 1 && stand.alignment != 2) || !(room > 0.0)) continue;
    const OdGeVector3d rise(0.0, stand.alignment == 1 ? room / 2.0 : room, 0.0);
    m_layout.bars[b].start += rise;
    m_layout.bars[b].end += rise;
  }
}

double MTextLayoutSteps::justify(const Line& line, double across) {
  const ParagraphProps* p = line.paragraph;
  if (!p || !p->hasAlignment || p->alignment != 4 || m_wrapWidth <= 0.0 || !line.hasItems())
    return 0.0;
  // The blanks behind the line's last fragment end the line and stay as they are.
  int blanks = 0;
  for (size_t item = line.firstItem; item + 1 < line.endItem; ++item) blanks += blanksOf(item);
  const double room = across - p->rightIndent - line.indent - line.width;
  if (blanks == 0 || !(room / blanks > 1e-10)) return 0.0;
  const double gap = room / blanks;
  int before = 0;
  for (size_t item = line.firstItem; item < line.endItem; ++item) {
    TextProps& f = m_layout.placed[item];
    if (before > 0) shiftFragment(f, OdGeVector3d(gap * before, 0.0, 0.0));
    const int own = item + 1 < line.endItem ? blanksOf(item) : 0;
    // The fragment's lines run on under its widened blanks, up to the next word.
    if (own > 0) {
      const double wider = gap * own;
      if (f.hasUnderline) f.underlineEnd.x += wider;
      if (f.hasOverline) f.overlineEnd.x += wider;
      if (f.hasStrike) f.strikeEnd.x += wider;
    }
    before += own;
  }
  for (size_t b = line.firstBar; b < line.endBar; ++b) {
    int blanksBefore = 0;
    for (size_t item = line.firstItem; item < m_barStands[b].item && item < line.endItem; ++item)
      blanksBefore += blanksOf(item);
    const OdGeVector3d along(gap * blanksBefore, 0.0, 0.0);
    m_layout.bars[b].start += along;
    m_layout.bars[b].end += along;
  }
  return room;
}

// A character beyond the basic plane is two code units: one character to spread.
bool startsSurrogatePair(const OdChar* chars, int at, int length) {
  return at + 1 < length && chars[at] >= 0xD800 && chars[at] <= 0xDBFF && chars[at + 1] >= 0xDC00 &&
         chars[at + 1] <= 0xDFFF;
}

int MTextLayoutSteps::distributedUnits(const Line& line, size_t item) const {
  if (m_blanks[item] < 0) return m_blanks[item] == kStackStart ? 1 : 0;
  const TextProps& f = m_layout.placed[item];
  const OdChar* chars = f.runChars();
  const int length = item + 1 < line.endItem ? f.runLength : f.runLength - m_blanks[item];
  int units = 0;
  for (int at = 0; at < length; ++at, ++units)
    if (startsSurrogatePair(chars, at, length)) ++at;
  return units;
}

double MTextLayoutSteps::distribute(Line& line, double across) {
  const ParagraphProps* p = line.paragraph;
  if (m_wrapWidth <= 0.0 || !line.hasItems()) return 0.0;
  int units = 0;
  for (size_t item = line.firstItem; item < line.endItem; ++item)
    units += distributedUnits(line, item);
  if (units < 2) return 0.0;
  const double gap = (across - p->rightIndent - line.indent - line.width) / (units - 1);
  if (!(gap > 1e-10)) return 0.0;
  int before = 0;
  size_t bar = line.firstBar;
  for (size_t item = line.firstItem; item < line.endItem; ++item) {
    for (; bar < line.endBar && m_barStands[bar].item == item; ++bar) {
      const OdGeVector3d along(gap * before, 0.0, 0.0);
      m_layout.bars[bar].start += along;
      m_layout.bars[bar].end += along;
    }
    // A stack's later half moves with its first.
    const int shiftUnits = m_blanks[item] == kStackRest ? before - 1 : before;
    if (shiftUnits > 0) shiftFragment(m_layout.placed[item], OdGeVector3d(gap * shiftUnits, 0, 0));
    before += distributedUnits(line, item);
  }
  line.distributedGap = gap;
  return gap * (units - 1);
}

// Each fragment of a distributed line becomes one placed fragment a character, the gap after
// each; its decoration lines run on under the gaps up to the next character.
void MTextLayoutSteps::splitIntoCharacters() {
  std::vector<TextProps> placed;
  placed.reserve(m_layout.placed.size());
  for (const Line& line : m_lines) {
    const double gap = line.distributedGap;
    for (size_t item = line.firstItem; item < line.endItem; ++item) {
      TextProps& f = m_layout.placed[item];
      const int units = distributedUnits(line, item);
      if (gap <= 0.0 || m_blanks[item] < 0 || units == 0) {
        placed.push_back(std::move(f));
        continue;
      }
      const OdString characters = f.runText();
      const bool lastOfLine = item + 1 == line.endItem;
      double from = 0.0;
      for (int k = 0, at = 0; k < units; ++k) {
        const bool lastPiece = k + 1 == units;
        // The line's last character keeps the blanks that end the line.
        const int length = lastPiece ? characters.getLength() - at
                           : startsSurrogatePair(characters.c_str(), at, characters.getLength())
                               ? 2
                               : 1;
        const double to = lastPiece
                              ? f.advance
                              : advanceOf(m_context, f.textStyle, characters.c_str(), at + length);
        TextProps piece = f;
        piece.text = characters.mid(at, length);
        at += length;
        piece.runInText = true;
        piece.run = nullptr;
        piece.runLength = length;
        piece.runBoxMeasured = false;
        piece.advance = to - from;
        const double x = from + k * gap;
        piece.position.x = f.position.x + x;
        auto cut = [&](bool has, OdGePoint3d& start, OdGePoint3d& end, const OdGePoint3d& whole) {
          if (!has) return;
          start.x = piece.position.x;
          end.x = !lastPiece   ? f.position.x + to + (k + 1) * gap
                  : lastOfLine ? whole.x + k * gap
                               : whole.x + (k + 1) * gap;
        };
        cut(f.hasUnderline, piece.underlineStart, piece.underlineEnd, f.underlineEnd);
        cut(f.hasOverline, piece.overlineStart, piece.overlineEnd, f.overlineEnd);
        cut(f.hasStrike, piece.strikeStart, piece.strikeEnd, f.strikeEnd);
        piece.underlineFromX = 0.0;
        piece.underlineToX = piece.underlineEnd.x - piece.underlineStart.x;
        placed.push_back(std::move(piece));
        from = to;
      }
    }
  }
  m_layout.placed.swap(placed);
}

// A paragraph's space before (or after) its lines: none unless given; a value of 0 given stands
// for a sixteenth of the default tab interval (a quarter of the base height).
double paragraphSpace(const ParagraphProps& p, bool before) {
  if (!(before ? p.hasSpaceBefore : p.hasSpaceAfter)) return 0.0;
  const double space = before ? p.spaceBefore : p.spaceAfter;
  return std::fabs(space) > 1e-10 ? space : p.defaultTabInterval * 0.0625;
}

double MTextLayoutSteps::pitchOf(const Line* previous, Line& line) const {
  const double h = m_baseHeight;
  const double ascent = ascentOf(line), tallest = heightOf(line);
  const ParagraphProps* p = line.paragraph;
  if (p && p->hasLineSpacing && p->lineSpacingKind >= 1 && p->lineSpacingKind <= 3) {
    // The paragraph's own spacing: a pitch made of the room above this line and the room the
    // previous line left below its baseline.
    const double v = p->lineSpacingFactor;
    const double carried = previous ? previous->belowSpace : 0.0;
    if (p->lineSpacingKind == 1) {  // exactly
      line.belowSpace = 2.0 / 3.0 * v * h;
      return h * v + carried;
    }
    if (p->lineSpacingKind == 3) {  // multiple
      line.belowSpace = (v - 1.0) * ascent + 2.0 / 3.0 * tallest * v;
      return ascent + carried;
    }
    // At least: the factor's pitch, stretched where this or the previous line is taller.
    const double hv = h * v;
    line.belowSpace = h / 3.0 * (v + 1.0);
    if (!previous)
      return hv <= tallest  ? tallest
             : tallest <= h ? h + (v - 1.0) * 4.0 / 3.0 * h
                            : tallest + (hv - tallest) * 4.0 / 3.0;
    const double before = heightOf(*previous);
    const double above = hv <= before  ? before * 0.6666666666666666
                         : before <= h ? h / 3.0 * (v + 1.0)
                                       : 5.0 / 3.0 * h * v - before - (hv - before) * 4.0 / 3.0;
    const double stretch = tallest >= hv  ? 0.0
                           : tallest <= h ? (v - 1.0) * 4.0 / 3.0 * h
                                          : (hv - tallest) * 4.0 / 3.0;
    return ascent + above + stretch;
  }
  line.belowSpace = tallest / 3.0 + h / 3.0 + (m_factor - 1.0) * (tallest / 2.0 + h / 2.0);
  // The first line of a column sits its own height below the column's top.
  if (!previous) return ascent;
  if (m_params.lineSpacingStyle == 2) return kLinePitch * h * m_factor;
  // At least: a third of the base height, the room the previous line keeps below its baseline
  // (a third of its text height, and what the factor adds to its height), and this line's
  // height. A tall line thus pushes the line after it down, not only itself. Written as the
  // single pitch and what taller or shorter lines change, so that lines of the base height
  // keep exactly the single pitch, however the sum would round.
  const double carryOver =
      (m_factor - 1.0) * (ascentOf(*previous) - h) + (heightOf(*previous) - h) / 3.0 * m_factor;
  return kLinePitch * h * m_factor + carryOver + (ascent - h);
}

// Each line's baseline from the top of its column, the lines broken into columns: at `limit`
// (none below 0) while the column index stays below the last allowed one.
void MTextLayoutSteps::stackLinesIntoColumns() {
  const int requestedCount = std::clamp(m_params.columnCount, 0, kMaxMTextColumns);
  const std::vector<double>& manual = m_params.columnHeights;
  const bool manualHeights = m_params.columnType == 2 && !m_params.autoHeight;
  double limit = -1.0;
  m_lastAllowed = 0;
  if (m_params.columnType == 1) {
    limit = isFiniteValue(m_params.definedHeight) ? m_params.definedHeight : -1.0;
    m_lastAllowed = std::max(requestedCount, 1) - 1;
  } else if (manualHeights) {
    if (!manual.empty()) {
      limit = manualLimit(0);
      m_lastAllowed = requestedCount > 0 ? requestedCount - 1 : kMaxMTextColumns - 1;
    }
  } else if (m_params.columnType == 2) {
    limit = isFiniteValue(m_params.definedHeight) ? m_params.definedHeight : -1.0;
    m_lastAllowed = kMaxMTextColumns - 1;
  }
  m_tallest = limit;

  m_columns.resize(1);
  double acc = 0.0;
  // The paragraphs' space before and after, which lowers the lines but adds nothing to the
  // column's height.
  double spaced = 0.0;
  double lastPitch = 0.0;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    Line& line = m_lines[i];
    double pitch = pitchOf(i == 0 ? nullptr : &m_lines[i - 1], line);
    const int c = int(m_columns.size()) - 1;
    if (m_columned && i > 0 && c < kMaxMTextColumns - 1) {
      const bool broken = line.afterColumnBreak && (m_params.columnType == 2 || c < m_lastAllowed);
      const bool full = limit >= -1e-10 && acc + pitch + depthOf(line) > limit && c < m_lastAllowed;
      if (broken || full) {
        Column& done = m_columns.back();
        done.endLine = i;
        done.height = columnHeightAt(acc, m_lines[i - 1]);
        m_columns.push_back(Column{i, i, 0.0, 0.0});
        pitch = pitchOf(nullptr, line);
        acc = 0.0;
        spaced = 0.0;
        if (manualHeights && !manual.empty()) {
          limit = manualLimit(m_columns.size() - 1);
          m_tallest = std::max(m_tallest, limit);
        }
      }
    }
    if (line.firstOfParagraph && line.paragraph) {
      if (i > 0 && m_lines[i - 1].paragraph)
        spaced += paragraphSpace(*m_lines[i - 1].paragraph, false);
      spaced += paragraphSpace(*line.paragraph, true);
    }
    acc += pitch;
    lastPitch = pitch;
    line.baseline = -acc - spaced;
    m_columns.back().widest = std::max(m_columns.back().widest, line.indent + line.width);
  }
  m_columns.back().endLine = m_lines.size();
  // The empty line that a closing paragraph or line break leaves adds no height: the text ends
  // with its last line of ink, as it would without the break.
  if (!m_columned && m_lines.size() > 1 && !m_lines.back().hasItems())
    m_columns.back().height = columnHeightAt(acc - lastPitch, m_lines[m_lines.size() - 2]);
  else
    m_columns.back().height = columnHeightAt(acc, m_lines.back());
  // Static text always shows all its columns, empty or not.
  if (m_params.columnType == 1)
    while (int(m_columns.size()) - 1 < m_lastAllowed)
      m_columns.push_back(Column{m_lines.size(), m_lines.size(), 0.0, 0.0});
}

// The lines as the caller keeps them, when it asks for them.
void MTextLayoutSteps::keepLaidLines() {
  if (!m_keepLines) return;
  m_layout.paragraphs = m_paragraphs;
  for (size_t k = 0; k < m_columns.size(); ++k)
    for (size_t i = m_columns[k].firstLine; i < m_columns[k].endLine; ++i) {
      Line& line = m_lines[i];
      OdMTextLaidLine laid;
      laid.fragments = std::move(line.source);
      laid.paragraph = line.paragraphIndex;
      laid.column = int(k);
      laid.firstOfParagraph = line.firstOfParagraph;
      laid.inkStart = line.firstX;
      laid.endsWithLineBreak = line.endsWithLineBreak;
      laid.endsParagraph = line.endsParagraph;
      laid.endsColumn = line.endsColumn;
      m_layout.lines.push_back(std::move(laid));
    }
}

// The columns' sizes and the text's whole width and height.
void MTextLayoutSteps::measureText() {
  const int lastColumn = int(m_columns.size()) - 1;
  const double gutter = m_columned && isFiniteValue(m_params.gutter) ? m_params.gutter : 0.0;
  m_layout.lastColumn = lastColumn;
  for (const Column& column : m_columns) {
    m_layout.columnHeights.push_back(column.height);
    m_layout.columnWidths.push_back(column.widest);
  }
  if (lastColumn == 0) {
    m_layout.actualWidth = m_columns[0].widest;
    m_layout.actualHeight = m_columns[0].height;
  } else {
    m_layout.actualWidth = lastColumn * gutter + (lastColumn + 1) * m_wrapWidth;
    // The column height, or the tallest column when the text runs past it.
    double highest = m_tallest;
    for (const Column& column : m_columns) highest = std::max(highest, column.height);
    m_layout.actualHeight = highest;
  }
}

// Every line moved to its place by the attachment and its paragraph's alignment; the box and
// the ink's extents.
void MTextLayoutSteps::placeByAttachment() {
  const int lastColumn = int(m_columns.size()) - 1;
  const double gutter = m_columned && isFiniteValue(m_params.gutter) ? m_params.gutter : 0.0;
  const int attachment =
      m_params.attachment >= 1 && m_params.attachment <= 9 ? m_params.attachment : 1;
  const int across = (attachment - 1) % 3;  // 0 left, 1 centre, 2 right
  const int row = (attachment - 1) / 3;     // 0 top, 1 middle, 2 bottom
  const double columnBoxWidth = m_wrapWidth > 0.0 ? m_wrapWidth : m_layout.actualWidth;
  const double totalWidth =
      lastColumn == 0 ? columnBoxWidth : (lastColumn + 1) * columnBoxWidth + lastColumn * gutter;
  const double firstLeft = across == 0 ? 0.0 : across == 1 ? -totalWidth / 2.0 : -totalWidth;

  bool anyInk = false, anyDistributed = false;
  OdGePoint3d inkMin(0, 0, 0), inkMax(0, 0, 0);
  double boxTop = 0.0, boxBottom = 0.0;
  for (int k = 0; k <= lastColumn; ++k) {
    const Column& column = m_columns[size_t(k)];
    const double left = firstLeft + k * (columnBoxWidth + gutter);
    // A single column is placed by the text's measured height, each of several by its own.
    const double height = lastColumn == 0 ? m_layout.actualHeight : column.height;
    const double top = row == 0 ? 0.0 : row == 1 ? height / 2.0 : height;
    boxTop = k == 0 ? top : std::max(boxTop, top);
    boxBottom = k == 0 ? top - height : std::min(boxBottom, top - height);
    for (size_t i = column.firstLine; i < column.endLine; ++i) {
      Line& line = m_lines[i];
      int align = across + 1;
      if (line.paragraph && line.paragraph->hasAlignment && line.paragraph->alignment <= 3)
        align = line.paragraph->alignment;
      const bool distributed =
          line.paragraph && line.paragraph->hasAlignment && line.paragraph->alignment == 5;
      // The right indent narrows what a line is set in, as it narrows what it wraps in.
      const double rightIndent =
          line.paragraph && (distributed || m_wrapWidth > 0.0) ? line.paragraph->rightIndent : 0.0;
      double room = columnBoxWidth - rightIndent - line.indent - line.width;
      const bool lastOfParagraph = i + 1 == m_lines.size() || m_lines[i + 1].firstOfParagraph;
      double spread = 0.0;
      if (distributed) {
        spread = distribute(line, columnBoxWidth);
        anyDistributed = anyDistributed || spread > 0.0;
        // A line that cannot be spread stands in the middle, between its indents.
        align = spread > 0.0 ? 1 : 2;
      } else if (!lastOfParagraph) {
        spread = justify(line, columnBoxWidth);
        if (spread > 0.0) align = 1;
      }
      const double lineX = left + line.indent + (align == 2 ? room / 2.0 : align == 3 ? room : 0.0);
      const OdGeVector3d offset(lineX, line.baseline + top, 0.0);
      for (size_t index = line.firstItem; index < line.endItem; ++index)
        shiftFragment(m_layout.placed[index], offset);
      for (size_t b = line.firstBar; b < line.endBar; ++b) {
        m_layout.bars[b].start += offset;
        m_layout.bars[b].end += offset;
      }
      if (!line.hasItems()) continue;
      const OdGePoint3d lineMin(lineX, line.baseline + top - depthOf(line), 0.0);
      const OdGePoint3d lineMax(lineX + line.width + spread, line.baseline + top + ascentOf(line),
                                0.0);
      if (!anyInk) {
        inkMin = lineMin;
        inkMax = lineMax;
        anyInk = true;
      }
      inkMin.set(std::min(inkMin.x, lineMin.x), std::min(inkMin.y, lineMin.y), 0.0);
      inkMax.set(std::max(inkMax.x, lineMax.x), std::max(inkMax.y, lineMax.y), 0.0);
    }
  }
  if (anyDistributed) splitIntoCharacters();
  dropNonFinite(m_layout);
  m_layout.boxMin.set(firstLeft, boxBottom, 0.0);
  m_layout.boxMax.set(firstLeft + totalWidth, boxTop, 0.0);
  m_layout.inkMin = inkMin;
  m_layout.inkMax = inkMax;
}

// Oblique angles within 85 degrees of upright slant the field boxes with their text.
constexpr double kFieldBoxObliqueLimit = 1.4835298641951802;

double fieldBoxSlant(double oblique) {
  if (!isFiniteValue(oblique) || std::fabs(oblique) <= OdGeDefaultTol) return 0.0;
  if (oblique < kFieldBoxObliqueLimit || oblique > Oda2PI - kFieldBoxObliqueLimit)
    return std::tan(oblique);
  return 0.0;
}

// The box behind each field's value: measured without the trailing blanks, as high as "Ay/" in
// the fragment's formatting reaches, slanted with the text and placed at the fragment.
void buildFieldBoxes(OdGiContext* context, OdMTextLayout& layout) {
  static constexpr OdChar kReference[] = u"Ay/";
  for (std::size_t i = 0; i < layout.placed.size(); ++i) {
    const TextProps& f = layout.placed[i];
    if (!f.isField || f.isTab || f.isStacked || !TextProps::hasText(f)) continue;
    const OdChar* chars = f.runChars();
    int length = f.runLength;
    while (length > 0 && (chars[length - 1] == u' ' || chars[length - 1] == u'\t')) --length;
    if (length == 0) continue;
    Measured value, reference;
    const double right = advanceOf(context, f.textStyle, chars, length, &value);
    advanceOf(context, f.textStyle, kReference, 3, &reference);
    const double left = std::min(0.0, value.extMin.x);
    const double bottom = reference.extMin.y, top = reference.extMax.y;
    const double slant = fieldBoxSlant(f.textStyle->obliquingAngle());
    OdMTextFieldBox box;
    box.fragment = i;
    const double xs[4] = {left, left, right, right}, ys[4] = {bottom, top, top, bottom};
    for (int k = 0; k < 4; ++k)
      box.corners[k] = f.position + OdGeVector3d(xs[k] + ys[k] * slant, ys[k], 0.0);
    if (finitePoint(box.corners[0]) && finitePoint(box.corners[2]))
      layout.fieldBoxes.push_back(box);
  }
}
}  // namespace

void odLoadMTextBaseFonts(OdGiContext* context, SharedTextStyle& base) {
  loadBaseFonts(context, base);
}

double odMTextAdvance(OdGiContext* context, const OdGiTextStyle& style, const OdChar* chars,
                      int length) {
  return advanceOf(context, style, chars, length);
}

void odLayOutMText(OdGiContext* context, const OdString& codes, const OdMTextLayoutParams& params,
                   OdMTextLayout& layout) {
  layout.laidOutContents = odMTextWithNoBreakSpaces(codes);
  const OdString& contents = layout.laidOutContents;
  // Cleared rather than replaced: a caller laying out text after text keeps the capacity.
  layout.placed.clear();
  layout.bars.clear();
  layout.fieldBoxes.clear();
  layout.columnHeights.clear();
  layout.columnWidths.clear();
  layout.actualWidth = layout.actualHeight = 0.0;
  layout.boxMin = layout.boxMax = layout.inkMin = layout.inkMax = OdGePoint3d();
  layout.lastColumn = 0;
  layout.lines.clear();
  layout.paragraphs.clear();
  const double baseHeight = params.base.textStyle->textSize();
  if (!isFiniteValue(baseHeight) || baseHeight <= 0.0) return;

  const OdThreadScratchLease<MTextLayoutScratch> lease;
  MTextLayoutScratch& scratch = *lease;
  TextPropsList& fragments = scratch.fragments;
  TextPropsStack& stack = scratch.stack;
  stack.push_back(params.base);
  clearStyleOrientation(stack.back().textStyle, params.vertical);
  loadBaseFonts(context, stack.back().textStyle);
  if (params.keepLines) layout.base = stack.back();
  // Most contents make a fragment of every few characters: room for them up front spares the
  // fragments' moves as the list grows.
  fragments.reserve(std::min<std::size_t>(std::size_t(contents.getLength()) / 4 + 4, 4096));
  OdMTextIterator iterator(contents.c_str(), contents.getLength());
  iterator.recogniseFields = params.hasTextField;
  iterator.parseFragments(fragments, stack, scratch.paragraphs, false);
  if (params.vertical) {
    odLayOutMTextVertical(context, fragments, params, baseHeight, layout);
    dropNonFinite(layout);
    return;
  }
  MTextLayoutSteps steps(context, params, layout, scratch, baseHeight);
  steps.breakIntoLines();
  steps.stackLinesIntoColumns();
  steps.keepLaidLines();
  steps.measureText();
  steps.placeByAttachment();
  // Measured boxes need the fonts: a layout without a context only estimates.
  if (params.hasTextField && context) buildFieldBoxes(context, layout);
}
