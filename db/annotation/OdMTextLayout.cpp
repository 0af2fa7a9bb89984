#include "db/annotation/OdMTextLayout.h"
#include <algorithm>
#include <cmath>
#include "gi/OdGiContext.h"

namespace {
// The pitch of single-spaced lines as a multiple of the text height.
constexpr double kLinePitch = 5.0 / 3.0;
// Stacked parts are drawn at this share of the surrounding height.
constexpr double kStackScale = 0.7;

bool isFiniteValue(double v) { return std::isfinite(v); }

struct Measured {
  double advance = 0.0;  // where the next fragment starts
  double ink = 0.0;      // the width without trailing spaces
  double below = 0.0;    // depth below the baseline (not above 0)
};

double advanceOf(OdGiContext* context, const OdGiTextStyle& style, const OdChar* chars, int length,
                 double* below = nullptr) {
  if (length <= 0) return 0.0;
  OdGePoint3d minPoint, maxPoint, end;
  if (context) context->textExtentsBox(style, chars, length, 0, minPoint, maxPoint, &end);
  double advance = end.x;
  // A context that cannot measure gives a plain estimate rather than stacking every word on top
  // of each other.
  if (!context || (advance == 0.0 && maxPoint.x == 0.0))
    advance = length * style.textSize() * style.xScale() * 0.8;
  if (below) *below = std::min(0.0, minPoint.y);
  return isFiniteValue(advance) ? advance : 0.0;
}

// The advance of one space per formatting met in one layout: words carry their trailing spaces,
// and measuring the word alone then adding the spaces halves the calls into the fonts.
class SpaceWidths {
 public:
  double of(OdGiContext* context, const OdGiTextStyle& style) {
    for (const auto& [known, width] : m_known)
      if (sameFont(known, style)) return width;
    static constexpr OdChar kSpace[] = u" ";
    const double width = advanceOf(context, style, kSpace, 1);
    if (m_known.size() < 64) m_known.emplace_back(style, width);
    return width;
  }

 private:
  static bool sameFont(const OdGiTextStyle& a, const OdGiTextStyle& b) {
    return a.textSize() == b.textSize() && a.xScale() == b.xScale() &&
           a.trackingPercent() == b.trackingPercent() && a.fontFileName() == b.fontFileName() &&
           a.bigFontFileName() == b.bigFontFileName() && a.typeface() == b.typeface() &&
           a.typefaceDescriptor() == b.typefaceDescriptor();
  }
  std::vector<std::pair<OdGiTextStyle, double>> m_known;
};

Measured measure(OdGiContext* context, const TextProps& f, SpaceWidths& spaces) {
  Measured m;
  const OdChar* chars = f.runChars();
  int length = f.runLength;
  while (length > 0 && chars[length - 1] == u' ') --length;
  m.ink = advanceOf(context, f.textStyle, chars, length, &m.below);
  m.advance = m.ink;
  if (length < f.runLength) m.advance += (f.runLength - length) * spaces.of(context, f.textStyle);
  return m;
}

struct Line {
  std::vector<size_t> items;  // indices into the placed fragments
  size_t firstBar = 0, endBar = 0;
  double width = 0.0;   // ink width, from the line start
  double height = 0.0;  // tallest text
  double below = 0.0;
  double indent = 0.0;
  const ParagraphProps* paragraph = nullptr;
  double baseline = 0.0;
};
}  // namespace

void odLayOutMText(OdGiContext* context, const OdString& contents,
                   const OdMTextLayoutParams& params, OdMTextLayout& layout) {
  layout = OdMTextLayout();
  const double baseHeight = params.base.textStyle.textSize();
  if (!isFiniteValue(baseHeight) || baseHeight <= 0.0) return;

  TextPropsList fragments;
  TextPropsStack stack;
  std::vector<ParagraphProps> paragraphs;
  stack.push_back(params.base);
  OdMTextIterator iterator(contents.c_str(), contents.getLength());
  iterator.parseFragments(fragments, stack, paragraphs, false);

  const double wrapWidth = isFiniteValue(params.referenceWidth) && params.referenceWidth > 0.0
                               ? params.referenceWidth
                               : 0.0;
  const double factor = isFiniteValue(params.lineSpacingFactor) && params.lineSpacingFactor > 0.0
                            ? std::clamp(params.lineSpacingFactor, 0.25, 4.0)
                            : 1.0;

  std::vector<Line> lines(1);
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
    line.indent = p.leftIndent + (firstLineOfParagraph ? p.firstIndent : 0.0);
    line.firstBar = line.endBar = layout.bars.size();
    firstLineOfParagraph = false;
    lines.push_back(line);
  };
  lines[0].paragraph = &paragraphAt(0);
  lines[0].indent = paragraphAt(0).leftIndent + paragraphAt(0).firstIndent;
  firstLineOfParagraph = false;
  SpaceWidths spaces;
  double x = 0.0;  // pen position on the current line, from its indent

  for (TextProps& f : fragments) {
    if (f.endsLine) {
      startLine(f.endsParagraph || f.endsColumn);
      x = 0.0;
      continue;
    }
    Line* line = &lines.back();
    const double height = f.textStyle.textSize();
    if (f.isTab) {
      TabStop stop;
      line->paragraph->nextTabStop(line->indent + x, line->indent + x, stop, false);
      x = std::max(x, stop.position - line->indent);
      line->height = std::max(line->height, height);
      continue;
    }
    if (f.isStacked) {
      TextProps top = f, bottom = f;
      top.isStacked = bottom.isStacked = false;
      top.text = f.stackTop();
      bottom.text = f.stackBottom();
      for (TextProps* part : {&top, &bottom}) {
        part->textStyle.setTextSize(height * kStackScale);
        part->runInText = true;
        part->run = nullptr;
        part->runLength = part->text.getLength();
      }
      const double topWidth = advanceOf(context, top.textStyle, top.runChars(), top.runLength);
      const double bottomWidth =
          advanceOf(context, bottom.textStyle, bottom.runChars(), bottom.runLength);
      const double width = std::max(topWidth, bottomWidth);
      if (wrapWidth > 0.0 && !line->items.empty() && line->indent + x + width > wrapWidth) {
        startLine(false);
        line = &lines.back();
        x = 0.0;
      }
      const bool tolerance = f.stackKind == u'^';
      top.position.set(x + (width - topWidth) / 2.0, height * (tolerance ? 0.5 : 0.6), 0.0);
      bottom.position.set(x + (width - bottomWidth) / 2.0, tolerance ? 0.0 : -height * 0.4, 0.0);
      for (TextProps* part : {&top, &bottom}) {
        if (part->runLength == 0) continue;
        line->items.push_back(layout.placed.size());
        layout.placed.push_back(*part);
      }
      if (f.stackKind == u'/' || f.stackKind == u'#') {
        layout.bars.push_back(OdMTextBar{OdGePoint3d(x, height * 0.45, 0.0),
                                         OdGePoint3d(x + width, height * 0.45, 0.0), f.color});
        line->endBar = layout.bars.size();
      }
      x += width;
      line->width = std::max(line->width, x);
      line->height = std::max(line->height, height);
      line->below = std::min(line->below, -height * 0.5);
      continue;
    }
    if (f.runLength <= 0) {
      line->height = std::max(line->height, line->items.empty() ? height : 0.0);
      continue;
    }
    const Measured m = measure(context, f, spaces);
    if (wrapWidth > 0.0 && !line->items.empty() &&
        line->indent + x + m.ink > wrapWidth - line->paragraph->rightIndent) {
      startLine(false);
      line = &lines.back();
      x = 0.0;
    }
    TextProps placed = f;
    placed.text = f.runText();
    placed.runInText = true;
    placed.run = nullptr;
    placed.runLength = placed.text.getLength();
    placed.position.set(x, 0.0, 0.0);
    line->items.push_back(layout.placed.size());
    layout.placed.push_back(placed);
    line->width = std::max(line->width, x + m.ink);
    line->height = std::max(line->height, height);
    line->below = std::min(line->below, m.below);
    x += m.advance;
  }

  // Baselines from the top down; an empty line keeps the pitch of the base height.
  double top = 0.0;
  double baseline = 0.0;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    const double height = line.height > 0.0 ? line.height : baseHeight;
    if (i == 0) {
      baseline = -height;
    } else {
      const double single =
          params.lineSpacingStyle == 2 ? baseHeight : std::max(height, baseHeight);
      baseline -= kLinePitch * single * factor;
    }
    line.baseline = baseline;
  }
  const Line& last = lines.back();
  const double bottom = last.baseline + std::min(last.below, 0.0);
  layout.actualHeight = top - bottom;
  double widest = 0.0;
  for (const Line& line : lines) widest = std::max(widest, line.indent + line.width);
  layout.actualWidth = widest;

  const double boxWidth = wrapWidth > 0.0 ? wrapWidth : widest;
  const int attachment = params.attachment >= 1 && params.attachment <= 9 ? params.attachment : 1;
  const int column = (attachment - 1) % 3;  // 0 left, 1 centre, 2 right
  const int row = (attachment - 1) / 3;     // 0 top, 1 middle, 2 bottom
  const double boxLeft = column == 0 ? 0.0 : column == 1 ? -boxWidth / 2.0 : -boxWidth;
  const double shiftY = row == 0 ? 0.0 : row == 1 ? layout.actualHeight / 2.0 : layout.actualHeight;

  for (const Line& line : lines) {
    int align = column + 1;
    if (line.paragraph && line.paragraph->hasAlignment && line.paragraph->alignment <= 3)
      align = line.paragraph->alignment;
    const double room = boxWidth - line.indent - line.width;
    const double lineX = boxLeft + line.indent +
                         (align == 2   ? room / 2.0
                          : align == 3 ? room
                                       : 0.0);
    const OdGeVector3d offset(lineX, line.baseline + shiftY, 0.0);
    for (size_t index : line.items) layout.placed[index].position += offset;
    for (size_t b = line.firstBar; b < line.endBar; ++b) {
      layout.bars[b].start += offset;
      layout.bars[b].end += offset;
    }
  }
  // Whatever an absurd height pushed beyond the finite range is left out.
  std::erase_if(layout.placed, [](const TextProps& f) {
    return !isFiniteValue(f.position.x) || !isFiniteValue(f.position.y) ||
           !isFiniteValue(f.textStyle.textSize());
  });
  std::erase_if(layout.bars, [](const OdMTextBar& b) {
    return !isFiniteValue(b.start.x) || !isFiniteValue(b.start.y) || !isFiniteValue(b.end.x) ||
           !isFiniteValue(b.end.y);
  });
  layout.boxMin.set(boxLeft, shiftY - layout.actualHeight, 0.0);
  layout.boxMax.set(boxLeft + boxWidth, shiftY, 0.0);
}
