// Laid-out multiline text reduced to what drawing it needs, and its drawing: every run through
// the text primitive with its decoration lines, then the stack bars, in the text's plane.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include "db/annotation/mtext/OdMTextLayout.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiUnsetSlots.h"

namespace {
// The storage of a formatting's names. Fragments copied from one formatting share it: the same
// storage settles that two formattings name the same fonts without reading the names.
struct RunStyleNames {
  explicit RunStyleNames(const OdGiTextStyle& style)
      : names{style.fontFileName().c_str(),
              style.bigFontFileName().c_str(),
              style.typeface().c_str(),
              style.resolvedFontPath().c_str(),
              style.resolvedBigFontPath().c_str(),
              style.styleName().c_str()} {}
  RunStyleNames() = default;
  bool operator==(const RunStyleNames&) const = default;
  const OdChar* names[6] = {};
};

// Every property of a formatting, so a run drawn with the kept one draws as with its own.
bool sameRunStyle(const OdGiTextStyle& a, const RunStyleNames& aNames, const OdGiTextStyle& b,
                  const RunStyleNames& bNames) {
  if (!(a.textSize() == b.textSize() && a.xScale() == b.xScale() &&
        a.obliquingAngle() == b.obliquingAngle() && a.trackingPercent() == b.trackingPercent() &&
        a.fixedPitch() == b.fixedPitch() && a.flags() == b.flags() &&
        a.codePage() == b.codePage() && a.typefaceDescriptor() == b.typefaceDescriptor() &&
        a.font().get() == b.font().get() && a.bigFont().get() == b.bigFont().get()))
    return false;
  return aNames == bNames ||
         (a.fontFileName() == b.fontFileName() && a.bigFontFileName() == b.bigFontFileName() &&
          a.typeface() == b.typeface() && a.resolvedFontPath() == b.resolvedFontPath() &&
          a.resolvedBigFontPath() == b.resolvedBigFontPath() && a.styleName() == b.styleName());
}

// Zero of a positive sign, as a flat box keeps its corners' z.
bool isPlusZero(double z) { return std::bit_cast<std::uint64_t>(z) == 0; }

// A text switches among a few formattings; looking further back than this for one already kept
// would make a text of thousands of formattings cost their square.
constexpr std::size_t kRunStylesLookedBack = 8;

// The most measured runs handed to the geometry in one call.
constexpr OdUInt32 kRunsDrawnTogether = 32;
}  // namespace

std::size_t OdMTextDrawRuns::bytes() const {
  return sizeof(*this) + styles.capacity() * sizeof(OdGiTextStyle) +
         chars.capacity() * sizeof(OdChar) + runs.capacity() * sizeof(Run) +
         lines.capacity() * sizeof(lines[0]) + bars.capacity() * sizeof(OdMTextBar) +
         fieldBoxes.capacity() * sizeof(FieldBox) +
         measuredBoxes.capacity() * sizeof(measuredBoxes[0]);
}

void odCollectMTextRuns(const OdMTextLayout& layout, OdMTextDrawRuns& out) {
  out.styles.clear();
  out.chars.clear();
  out.runs.clear();
  out.lines.clear();
  out.measuredBoxes.clear();
  out.fieldBoxes.clear();
  out.bars.assign(layout.bars.begin(), layout.bars.end());
  // Every placed fragment makes one run: a fragment's index is its run's.
  for (const OdMTextFieldBox& box : layout.fieldBoxes) {
    OdMTextDrawRuns::FieldBox& kept = out.fieldBoxes.emplace_back();
    kept.run = OdUInt32(box.fragment);
    std::copy(std::begin(box.corners), std::end(box.corners), std::begin(kept.corners));
  }
  std::size_t characters = 0;
  for (const TextProps& f : layout.placed) characters += std::size_t(std::max(0, f.runLength));
  out.chars.reserve(characters);
  out.runs.reserve(layout.placed.size());
  out.measuredBoxes.reserve(layout.placed.size());
  // The names of the styles looked back at, by style index modulo their number.
  RunStyleNames keptNames[kRunStylesLookedBack];
  // The fragment before and the style it was drawn with: fragments of one formatting share
  // their style, and most follow one of their own formatting.
  const TextProps* previous = nullptr;
  std::size_t previousStyle = 0;
  for (const TextProps& f : layout.placed) {
    OdMTextDrawRuns::Run run;
    run.position = f.position;
    run.color = f.color;
    std::size_t style = previousStyle;
    if (!previous || !f.textStyle.sharesWith(previous->textStyle)) {
      const RunStyleNames names(f.textStyle);
      const std::size_t count = out.styles.size();
      style = count;
      for (std::size_t k = count; k > 0 && count - k < kRunStylesLookedBack; --k)
        if (sameRunStyle(out.styles[k - 1], keptNames[(k - 1) % kRunStylesLookedBack], f.textStyle,
                         names)) {
          style = k - 1;
          break;
        }
      if (style == count) {
        out.styles.push_back(f.textStyle);
        keptNames[count % kRunStylesLookedBack] = names;
      }
    }
    previous = &f;
    previousStyle = style;
    run.style = OdUInt32(style);
    run.firstChar = OdUInt32(out.chars.size());
    const OdChar* chars = f.runChars();
    if (chars && f.runLength > 0) {
      out.chars.insert(out.chars.end(), chars, chars + f.runLength);
      run.length = f.runLength;
    }
    run.firstLine = OdUInt32(out.lines.size());
    if (f.hasUnderline) out.lines.emplace_back(f.underlineStart, f.underlineEnd);
    if (f.hasOverline) out.lines.emplace_back(f.overlineStart, f.overlineEnd);
    if (f.hasStrike) out.lines.emplace_back(f.strikeStart, f.strikeEnd);
    run.endLine = OdUInt32(out.lines.size());
    if (f.runBoxMeasured && run.length > 0 && isPlusZero(f.extMin.z) && isPlusZero(f.extMax.z)) {
      run.box = OdUInt32(out.measuredBoxes.size());
      out.measuredBoxes.push_back({f.extMin.x, f.extMin.y, f.extMax.x, f.extMax.y});
    }
    out.runs.push_back(run);
  }
}

void odDrawMTextRuns(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                     const OdMTextDrawRuns& runs, const OdCmEntityColor& baseColor,
                     const OdGePoint3d& location, const OdGeVector3d& xAxis,
                     const OdGeVector3d& normal, bool fieldBoxes) {
  const OdGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  auto toWorld = [&](const OdGePoint3d& p) {
    return location + xAxis * p.x + yAxis * p.y + normal * p.z;
  };
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();
  OdCmEntityColor current = ownColor;
  auto useColor = [&](const OdCmEntityColor& color) {
    const OdCmEntityColor wanted = color == baseColor ? ownColor : color;
    if (wanted == current) return;
    traits.assignTrueColor(wanted);
    current = wanted;
  };
  // An exploded text hands its lines over as the codes of its pieces; drawn text draws them as
  // lines, so the fonts must not draw them again.
  const bool exploding = draw->regenerationKind() == kOdGiForExplode;
  // Made only for a text with decorations.
  std::optional<OdGiTextStyle> plain;
  std::size_t plainFrom = runs.styles.size();
  // Measured runs of one style and colour one after another (the words of a paragraph) go to
  // the geometry together, in their order; anything else drawn hands them on first.
  OdGiUnsetSlots<OdGiMeasuredText, kRunsDrawnTogether> pending;
  OdUInt32 pendingCount = 0;
  const OdGiTextStyle* pendingStyle = nullptr;
  auto drawPending = [&] {
    if (pendingCount == 0) return;
    geometry.drawMeasuredTexts(normal, xAxis, false, pendingStyle, pending.data(), pendingCount);
    pendingCount = 0;
  };
  // The field boxes in their runs' order: the next one to draw.
  std::size_t nextBox = fieldBoxes ? 0 : runs.fieldBoxes.size();
  auto drawFieldBox = [&](const OdMTextDrawRuns::FieldBox& box) {
    drawPending();
    const OdGiFillType fill = traits.currentFillType();
    const OdCmEntityColor grey(192, 192, 192);
    traits.assignTrueColor(grey);
    current = grey;
    traits.assignFillType(kOdGiFillAlways);
    OdGePoint3d corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = toWorld(box.corners[k]);
    geometry.drawPolygon(4, corners);
    traits.assignFillType(fill);
  };
  for (std::size_t index = 0; index < runs.runs.size(); ++index) {
    const OdMTextDrawRuns::Run& run = runs.runs[index];
    while (nextBox < runs.fieldBoxes.size() && runs.fieldBoxes[nextBox].run <= index)
      drawFieldBox(runs.fieldBoxes[nextBox++]);
    const OdCmEntityColor wanted = run.color == baseColor ? ownColor : run.color;
    if (wanted != current) drawPending();
    useColor(run.color);
    const OdGiTextStyle* style = &runs.styles[run.style];
    if (!exploding && (style->isUnderlined() || style->isOverlined() || style->isStriked())) {
      if (plainFrom != run.style) {
        drawPending();
        plain = *style;
        plain->markUnderline(false);
        plain->markOverline(false);
        plain->markStrikeThrough(false);
        plainFrom = run.style;
      }
      style = &*plain;
    }
    const OdChar* chars = run.length > 0 ? runs.chars.data() + run.firstChar : u"";
    const bool hasLines = !exploding && run.firstLine < run.endLine;
    if (run.box < runs.measuredBoxes.size() && !hasLines) {
      if (style != pendingStyle || pendingCount == kRunsDrawnTogether) drawPending();
      const OdMTextDrawRuns::MeasuredBox& kept = runs.measuredBoxes[run.box];
      pending.make(pendingCount++, toWorld(run.position), chars, run.length,
                   OdGePoint3d(kept.minX, kept.minY, 0.0), OdGePoint3d(kept.maxX, kept.maxY, 0.0));
      pendingStyle = style;
      continue;
    }
    drawPending();
    if (run.box < runs.measuredBoxes.size()) {
      const OdMTextDrawRuns::MeasuredBox& kept = runs.measuredBoxes[run.box];
      const OdGePoint3d box[2] = {OdGePoint3d(kept.minX, kept.minY, 0.0),
                                  OdGePoint3d(kept.maxX, kept.maxY, 0.0)};
      geometry.drawMeasuredText(toWorld(run.position), normal, xAxis, chars, run.length, false,
                                style, box);
    } else {
      geometry.drawText(toWorld(run.position), normal, xAxis, chars, run.length, false, style);
    }
    if (exploding) continue;
    for (OdUInt32 k = run.firstLine; k < run.endLine; ++k) {
      const OdGePoint3d points[2] = {toWorld(runs.lines[k].first), toWorld(runs.lines[k].second)};
      geometry.drawPolyline(2, points);
    }
  }
  drawPending();
  for (const OdMTextBar& bar : runs.bars) {
    useColor(bar.color);
    const OdGePoint3d points[2] = {toWorld(bar.start), toWorld(bar.end)};
    geometry.drawPolyline(2, points);
  }
  if (current != ownColor) traits.assignTrueColor(ownColor);
}
