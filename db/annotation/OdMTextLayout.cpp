#include "db/annotation/OdMTextLayout.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include "db/annotation/OdMTextStacks.h"
#include "db/annotation/OdThreadScratch.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiTextServices.h"
#include "platform/ge/OdGeMathUtil.h"

namespace {
// The pitch of single-spaced lines as a multiple of the text height.
constexpr double kLinePitch = 5.0 / 3.0;

bool isFiniteValue(double v) { return std::isfinite(v); }

// Every fragment starts as a copy of the base formatting and keeps its fonts unless a font code
// changes them: fonts loaded into the base once serve all those fragments, where each measuring
// and drawing call would otherwise look them up again. Loading is what the text services do for
// a style that is not loaded yet, so what is measured and drawn stays the same.
void loadBaseFonts(OdGiContext* context, OdGiTextStyle& style) {
  if (!context || style.isLoaded()) return;
  const OdGiTextServicesPtr services = odGiTextServices();
  if (services.isNull()) return;
  services->loadStyleFonts(style, context->database());
  style.setLoadedFlag(true);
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
  if (context) context->textExtentsBox(style, chars, length, 0, minPoint, maxPoint, &end);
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
  double height = 0.0;  // tallest text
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
    columns.clear();
    spaces.clear();
    constexpr std::size_t kKeptItems = 1024;
    if (fragments.capacity() > kKeptItems) TextPropsList().swap(fragments);
    if (paragraphs.capacity() > kKeptItems) std::vector<ParagraphProps>().swap(paragraphs);
    if (lines.capacity() > kKeptItems) std::vector<Line>().swap(lines);
    if (inks.capacity() > kKeptItems) std::vector<double>().swap(inks);
    if (columns.capacity() > kKeptItems) std::vector<Column>().swap(columns);
  }
};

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
           !isFiniteValue(f.textStyle.textSize());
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
}  // namespace

double odMTextAdvance(OdGiContext* context, const OdGiTextStyle& style, const OdChar* chars,
                      int length) {
  return advanceOf(context, style, chars, length);
}

void odLayOutMText(OdGiContext* context, const OdString& contents,
                   const OdMTextLayoutParams& params, OdMTextLayout& layout) {
  // Cleared rather than replaced: a caller laying out text after text keeps the capacity.
  layout.placed.clear();
  layout.bars.clear();
  layout.columnHeights.clear();
  layout.columnWidths.clear();
  layout.actualWidth = layout.actualHeight = 0.0;
  layout.boxMin = layout.boxMax = layout.inkMin = layout.inkMax = OdGePoint3d();
  layout.lastColumn = 0;
  layout.lines.clear();
  layout.paragraphs.clear();
  const double baseHeight = params.base.textStyle.textSize();
  if (!isFiniteValue(baseHeight) || baseHeight <= 0.0) return;

  const OdThreadScratchLease<MTextLayoutScratch> lease;
  MTextLayoutScratch& scratch = *lease;
  TextPropsList& fragments = scratch.fragments;
  TextPropsStack& stack = scratch.stack;
  std::vector<ParagraphProps>& paragraphs = scratch.paragraphs;
  stack.push_back(params.base);
  loadBaseFonts(context, stack.back().textStyle);
  if (params.keepLines) layout.base = stack.back();
  // Most contents make a fragment of every few characters: room for them up front spares the
  // fragments' moves as the list grows.
  fragments.reserve(std::min<std::size_t>(std::size_t(contents.getLength()) / 4 + 4, 4096));
  OdMTextIterator iterator(contents.c_str(), contents.getLength());
  iterator.parseFragments(fragments, stack, paragraphs, false);
  if (params.vertical) {
    odLayOutMTextVertical(context, fragments, params, baseHeight, layout);
    dropNonFinite(layout);
    return;
  }
  // Every fragment but a stack makes at most one placed fragment, never ahead of itself: without
  // stacks the placed fragments take the parsed ones' own slots, so that a text of a million
  // words does not hold two lists of that size at once.
  const bool placedInPlace = std::none_of(fragments.begin(), fragments.end(),
                                          [](const TextProps& f) { return f.isStacked; });
  if (!placedInPlace) layout.placed.reserve(fragments.size());
  std::size_t placedCount = 0;
  auto place = [&](TextProps&& f, std::size_t parsedAt) -> TextProps& {
    if (!placedInPlace) {
      ++placedCount;
      return layout.placed.emplace_back(std::move(f));
    }
    TextProps& slot = fragments[placedCount++];
    if (placedCount - 1 != parsedAt) slot = std::move(f);
    return slot;
  };
  // The ink width of each placed fragment, for ending its line's decorations.
  std::vector<double>& inks = scratch.inks;
  inks.reserve(fragments.size());

  const bool columned = params.columnType == 1 || params.columnType == 2;
  double requestedWidth = params.referenceWidth;
  if (columned) {
    requestedWidth = params.columnWidth;
    // Dynamic columns of no width and no automatic height wrap at the text height.
    if (params.columnType == 2 && !params.autoHeight && OdGeMath::isNegligible(requestedWidth))
      requestedWidth = baseHeight;
  }
  const double wrapWidth =
      isFiniteValue(requestedWidth) && requestedWidth > 0.0 ? requestedWidth : 0.0;
  const double factor = isFiniteValue(params.lineSpacingFactor) && params.lineSpacingFactor > 0.0
                            ? std::clamp(params.lineSpacingFactor, 0.25, 4.0)
                            : 1.0;

  std::vector<Line>& lines = scratch.lines;
  lines.resize(1);
  size_t paragraphIndex = 0;
  auto paragraphAt = [&](size_t i) -> const ParagraphProps& {
    return paragraphs[std::min(i, paragraphs.size() - 1)];
  };
  bool firstLineOfParagraph = true;
  auto startLine = [&](bool newParagraph) {
    if (newParagraph) {
      ++paragraphIndex;
      firstLineOfParagraph = true;
    }
    const ParagraphProps& p = paragraphAt(paragraphIndex);
    Line line;
    line.paragraph = &p;
    line.paragraphIndex = std::min(paragraphIndex, paragraphs.size() - 1);
    line.firstOfParagraph = firstLineOfParagraph;
    line.indent = p.leftIndent + (firstLineOfParagraph ? p.firstIndent : 0.0);
    line.firstBar = line.endBar = layout.bars.size();
    line.firstItem = line.endItem = placedCount;
    firstLineOfParagraph = false;
    lines.push_back(line);
  };
  lines[0].paragraph = &paragraphAt(0);
  lines[0].firstOfParagraph = true;
  lines[0].indent = paragraphAt(0).leftIndent + paragraphAt(0).firstIndent;
  firstLineOfParagraph = false;
  SpaceWidths spaces(scratch.spaces);
  double x = 0.0;  // pen position on the current line, from its indent
  const bool keepLines = params.keepLines;
  // The line's first fragment fixes where its ink starts.
  auto keep = [&](Line& line, const TextProps& f, double at) {
    if (!keepLines) return;
    if (!line.started) {
      line.started = true;
      line.firstX = line.indent + at;
    }
    line.source.push_back(keptFragment(f));
  };

  for (std::size_t parsedAt = 0; parsedAt < fragments.size(); ++parsedAt) {
    TextProps& f = fragments[parsedAt];
    if (f.endsLine) {
      if (keepLines) {
        Line& ended = lines.back();
        ended.endsParagraph = f.endsParagraph;
        ended.endsColumn = f.endsColumn;
        ended.endsWithLineBreak = !f.endsParagraph && !f.endsColumn;
      }
      startLine(f.endsParagraph || f.endsColumn);
      lines.back().afterColumnBreak = f.endsColumn;
      x = 0.0;
      continue;
    }
    Line* line = &lines.back();
    const double height = f.textStyle.textSize();
    if (f.isTab) {
      TabStop stop;
      line->paragraph->nextTabStop(line->indent + x, line->indent + x, stop, false);
      const double from = x;
      x = std::max(x, stop.position - line->indent);
      keep(*line, f, from);
      if (keepLines) line->source.back().advance = x - from;
      line->height = std::max(line->height, height);
      continue;
    }
    if (f.isStacked) {
      const OdMTextStackMetrics metrics = odMeasureMTextStack(context, f);
      if (wrapWidth > 0.0 && line->hasItems() && line->indent + x + metrics.width > wrapWidth) {
        startLine(false);
        line = &lines.back();
        x = 0.0;
      }
      keep(*line, f, x);
      f.position.set(x, 0.0, 0.0);
      TextProps upper, lower;
      std::optional<OdMTextStackBar> bar;
      odSplitMTextStack(f, metrics, upper, lower, bar);
      double lowest = 0.0;
      for (TextProps* half : {&upper, &lower}) {
        if (half->runLength == 0) continue;
        lowest = std::min(lowest, half->position.y);
        place(std::move(*half), parsedAt);
        line->endItem = placedCount;
        inks.push_back(metrics.width);  // a stack ends a line's blanks like a word does
      }
      if (bar) {
        layout.bars.push_back(OdMTextBar{bar->start, bar->end, f.color});
        line->endBar = layout.bars.size();
      }
      x += metrics.width;
      line->width = std::max(line->width, x);
      line->height = std::max({line->height, height, metrics.stackHeight});
      line->below = std::min(line->below, lowest);
      continue;
    }
    if (!TextProps::hasText(f)) {
      line->height = std::max(line->height, line->hasItems() ? 0.0 : height);
      continue;
    }
    const Measured m = measure(context, f, spaces);
    if (wrapWidth > 0.0 && line->hasItems() &&
        line->indent + x + m.ink > wrapWidth - line->paragraph->rightIndent) {
      startLine(false);
      line = &lines.back();
      x = 0.0;
    }
    keep(*line, f, x);
    // The parsed fragment is not read again: it moves into the layout, with its own characters
    // unless the caller takes them from the contents.
    TextProps& placed = place(std::move(f), parsedAt);
    line->endItem = placedCount;
    if (!params.placedInContents || placed.runInText) {
      OdString characters = placed.runText();
      placed.text = std::move(characters);
      placed.runInText = true;
      placed.run = nullptr;
      placed.runLength = placed.text.getLength();
    }
    placed.position.set(x, 0.0, 0.0);
    placed.extMin = m.extMin;
    placed.extMax = m.extMax;
    placed.runBoxMeasured = m.wholeRun;
    placed.advance = m.advance;
    placeDecorations(placed, m.advance);
    line->height = std::max(line->height, TextProps::heightFor(placed, false));
    inks.push_back(m.ink);
    line->width = std::max(line->width, x + m.ink);
    line->below = std::min(line->below, m.below);
    x += m.advance;
  }

  if (placedInPlace) {
    fragments.resize(placedCount);
    layout.placed.swap(fragments);
  }
  for (const Line& line : lines) trimDecorations(layout.placed, inks, line.firstItem, line.endItem);

  // Line pitches: the first line of a column sits its own height below the column's top, every
  // further one a pitch below the previous; an empty line keeps the pitch of the base height.
  auto heightOf = [&](const Line& line) { return line.height > 0.0 ? line.height : baseHeight; };
  auto pitchOf = [&](const Line& line) {
    const double single =
        params.lineSpacingStyle == 2 ? baseHeight : std::max(heightOf(line), baseHeight);
    return kLinePitch * single * factor;
  };
  auto depthOf = [](const Line& line) { return -std::min(line.below, 0.0); };
  auto columnHeightAt = [&](double acc, const Line& last) {
    return columned && params.lineSpacingStyle == 2 ? acc + baseHeight / 3.0 : acc + depthOf(last);
  };

  // Where columns may break: at `limit` (none below 0) while the column index stays below
  // `lastAllowed`; a stored manual height below a fifth of the text height means no limit.
  const int requestedCount = std::clamp(params.columnCount, 0, kMaxMTextColumns);
  const std::vector<double>& manual = params.columnHeights;
  const bool manualHeights = params.columnType == 2 && !params.autoHeight;
  auto manualLimit = [&](size_t k) {
    if (k >= manual.size()) return -1.0;
    const double h = manual[k];
    return isFiniteValue(h) && h >= baseHeight / 5.0 ? h : -1.0;
  };
  double limit = -1.0;
  int lastAllowed = 0;
  if (params.columnType == 1) {
    limit = isFiniteValue(params.definedHeight) ? params.definedHeight : -1.0;
    lastAllowed = std::max(requestedCount, 1) - 1;
  } else if (manualHeights) {
    if (!manual.empty()) {
      limit = manualLimit(0);
      lastAllowed = requestedCount > 0 ? requestedCount - 1 : kMaxMTextColumns - 1;
    }
  } else if (params.columnType == 2) {
    limit = isFiniteValue(params.definedHeight) ? params.definedHeight : -1.0;
    lastAllowed = kMaxMTextColumns - 1;
  }
  double tallest = limit;

  std::vector<Column>& columns = scratch.columns;
  columns.resize(1);
  double acc = 0.0;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    double pitch = i == 0 ? heightOf(line) : pitchOf(line);
    const int c = int(columns.size()) - 1;
    if (columned && i > 0 && c < kMaxMTextColumns - 1) {
      const bool broken = line.afterColumnBreak && (params.columnType == 2 || c < lastAllowed);
      const bool full = limit >= -1e-10 && acc + pitch + depthOf(line) > limit && c < lastAllowed;
      if (broken || full) {
        Column& done = columns.back();
        done.endLine = i;
        done.height = columnHeightAt(acc, lines[i - 1]);
        columns.push_back(Column{i, i, 0.0, 0.0});
        pitch = heightOf(line);
        acc = 0.0;
        if (manualHeights && !manual.empty()) {
          limit = manualLimit(columns.size() - 1);
          tallest = std::max(tallest, limit);
        }
      }
    }
    acc += pitch;
    line.baseline = -acc;
    columns.back().widest = std::max(columns.back().widest, line.indent + line.width);
  }
  columns.back().endLine = lines.size();
  columns.back().height = columnHeightAt(acc, lines.back());
  // Static text always shows all its columns, empty or not.
  if (params.columnType == 1)
    while (int(columns.size()) - 1 < lastAllowed)
      columns.push_back(Column{lines.size(), lines.size(), 0.0, 0.0});

  if (keepLines) {
    layout.paragraphs = paragraphs;
    for (size_t k = 0; k < columns.size(); ++k)
      for (size_t i = columns[k].firstLine; i < columns[k].endLine; ++i) {
        Line& line = lines[i];
        OdMTextLaidLine laid;
        laid.fragments = std::move(line.source);
        laid.paragraph = line.paragraphIndex;
        laid.column = int(k);
        laid.firstOfParagraph = line.firstOfParagraph;
        laid.inkStart = line.firstX;
        laid.endsWithLineBreak = line.endsWithLineBreak;
        laid.endsParagraph = line.endsParagraph;
        laid.endsColumn = line.endsColumn;
        layout.lines.push_back(std::move(laid));
      }
  }

  const int lastColumn = int(columns.size()) - 1;
  const double gutter = columned && isFiniteValue(params.gutter) ? params.gutter : 0.0;
  layout.lastColumn = lastColumn;
  for (const Column& column : columns) {
    layout.columnHeights.push_back(column.height);
    layout.columnWidths.push_back(column.widest);
  }
  if (lastColumn == 0) {
    layout.actualWidth = columns[0].widest;
    layout.actualHeight = columns[0].height;
  } else {
    layout.actualWidth = lastColumn * gutter + (lastColumn + 1) * wrapWidth;
    // The column height, or the tallest column when the text runs past it.
    double highest = tallest;
    for (const Column& column : columns) highest = std::max(highest, column.height);
    layout.actualHeight = highest;
  }

  const int attachment = params.attachment >= 1 && params.attachment <= 9 ? params.attachment : 1;
  const int across = (attachment - 1) % 3;  // 0 left, 1 centre, 2 right
  const int row = (attachment - 1) / 3;     // 0 top, 1 middle, 2 bottom
  const double columnBoxWidth = wrapWidth > 0.0 ? wrapWidth : layout.actualWidth;
  const double totalWidth =
      lastColumn == 0 ? columnBoxWidth : (lastColumn + 1) * columnBoxWidth + lastColumn * gutter;
  const double firstLeft = across == 0 ? 0.0 : across == 1 ? -totalWidth / 2.0 : -totalWidth;

  bool anyInk = false;
  OdGePoint3d inkMin(0, 0, 0), inkMax(0, 0, 0);
  double boxTop = 0.0, boxBottom = 0.0;
  for (int k = 0; k <= lastColumn; ++k) {
    const Column& column = columns[size_t(k)];
    const double left = firstLeft + k * (columnBoxWidth + gutter);
    // A single column is placed by the text's measured height, each of several by its own.
    const double height = lastColumn == 0 ? layout.actualHeight : column.height;
    const double top = row == 0 ? 0.0 : row == 1 ? height / 2.0 : height;
    boxTop = k == 0 ? top : std::max(boxTop, top);
    boxBottom = k == 0 ? top - height : std::min(boxBottom, top - height);
    for (size_t i = column.firstLine; i < column.endLine; ++i) {
      const Line& line = lines[i];
      int align = across + 1;
      if (line.paragraph && line.paragraph->hasAlignment && line.paragraph->alignment <= 3)
        align = line.paragraph->alignment;
      const double room = columnBoxWidth - line.indent - line.width;
      const double lineX = left + line.indent + (align == 2 ? room / 2.0 : align == 3 ? room : 0.0);
      const OdGeVector3d offset(lineX, line.baseline + top, 0.0);
      for (size_t index = line.firstItem; index < line.endItem; ++index)
        shiftFragment(layout.placed[index], offset);
      for (size_t b = line.firstBar; b < line.endBar; ++b) {
        layout.bars[b].start += offset;
        layout.bars[b].end += offset;
      }
      if (!line.hasItems()) continue;
      const OdGePoint3d lineMin(lineX, line.baseline + top - depthOf(line), 0.0);
      const OdGePoint3d lineMax(lineX + line.width, line.baseline + top + heightOf(line), 0.0);
      if (!anyInk) {
        inkMin = lineMin;
        inkMax = lineMax;
        anyInk = true;
      }
      inkMin.set(std::min(inkMin.x, lineMin.x), std::min(inkMin.y, lineMin.y), 0.0);
      inkMax.set(std::max(inkMax.x, lineMax.x), std::max(inkMax.y, lineMax.y), 0.0);
    }
  }
  dropNonFinite(layout);
  layout.boxMin.set(firstLeft, boxBottom, 0.0);
  layout.boxMax.set(firstLeft + totalWidth, boxTop, 0.0);
  layout.inkMin = inkMin;
  layout.inkMax = inkMax;
}
