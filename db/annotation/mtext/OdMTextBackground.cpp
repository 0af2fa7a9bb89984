/*
 * Builds the rectangles behind or around a laid-out text, and joins column rectangles into one
 * outline for a frame. The scale factor is first turned into a margin and a box style, then
 * horizontal column text gets a box per column and other text a single box. Column boxes run top
 * left, bottom left, bottom right, top right, and the joining step relies on that order. Boxes
 * with a coordinate that is not finite are left out.
 */
#include "db/annotation/mtext/OdMTextBackground.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeMathUtil.h"

namespace {
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

bool allFinite(const std::vector<OdGePoint3d>& points) {
  return std::all_of(points.begin(), points.end(), [](const OdGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
}

// Where the lines a->b and c->d cross, in the plane; false for parallel lines.
bool crossing(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
              const OdGePoint3d& d, OdGePoint3d& at) {
  // Solved with cross products. For a line from (0,0) to (10,0) and one from (4,-5) to (4,5) the
  // denominator is 100 and t is 0.4, which gives (4,0). t is not held to 0..1, so the crossing may
  // lie beyond the ends of either segment, as it does across a gutter.
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double denominator = rx * sy - ry * sx;
  if (std::fabs(denominator) <= 1e-10 * std::max(1.0, std::hypot(rx, ry) * std::hypot(sx, sy)))
    return false;
  const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
  at.set(a.x + rx * t, a.y + ry * t, a.z);
  return true;
}

// The left side of a column box, top left to bottom left, so this is its height with the margins
// included.
double sideLength(const std::vector<OdGePoint3d>& box) { return box[0].distanceTo(box[1]); }

// The margin factor with the box style a negative factor selects.
struct Margin {
  double factor = 1.5;
  bool extendLeft = false, extendUp = false;
};
// Positive factors are held to 1..5, so 0.5 counts as 1 and 7 as 5; a factor that is not finite
// keeps the default 1.5. Of the negative ones, -1.1 gives 1.1 extended to the left and -2.5 gives
// 1.25 extended upward, while an unlisted value such as -3 gives 1.25 with no extension.
Margin marginOf(double s) {
  Margin m;
  if (!std::isfinite(s)) return m;
  if (s >= 0.0) {
    m.factor = std::clamp(s, 1.0, 5.0);
    return m;
  }
  const auto near = [s](double v) { return std::fabs(s - v) <= 1e-10; };
  if (near(-1.1) || near(-1.25))
    m.extendLeft = true;
  else if (near(-2.2) || near(-2.5))
    m.extendUp = true;
  m.factor = near(-1.1) || near(-2.2) ? 1.1 : 1.25;
  return m;
}

void columnBoxes(const OdMTextBackgroundInput& style, const OdMTextLayoutParams& in,
                 const OdMTextLayout& layout, double margin, OdMTextBackgroundBoxes& out) {
  const double textHeight = in.base.textStyle->textSize();
  const double gutter = finiteOr(in.gutter, 0.0);
  double columnWidth = finiteOr(in.columnWidth, 0.0);
  if (OdGeMath::isNegligible(columnWidth)) columnWidth = layout.actualWidth;
  // As many columns as the layout placed, which is the stored count for static columns.
  const int count = layout.lastColumn + 1;
  // Three columns of 10 with gutters of 2 make 34: centred they start at -17, -5 and 7,
  // right-attached the first starts at -34.
  const double total = columnWidth * count + gutter * (count - 1);
  const int across = (in.attachment - 1) % 3, row = (in.attachment - 1) / 3;
  const bool centred = in.attachment >= 1 && in.attachment <= 9 && across == 1;
  const bool right = in.attachment >= 1 && in.attachment <= 9 && across == 2;
  const bool middle = in.attachment >= 4 && in.attachment <= 6;
  const bool bottom = in.attachment >= 7 && in.attachment <= 9;
  (void)row;
  double left = centred ? -total / 2.0 : right ? -total : 0.0;
  // Declared outside the loop on purpose of its use there: unless heights are manual, it carries
  // over, so a column is at least as high as the one before it. From 10, measured heights of 12
  // and 8 give boxes of 12 and 12.
  double height = std::max(finiteOr(in.definedHeight, 0.0), layout.actualHeight);
  const bool manual = in.columnType == 2 && !in.autoHeight;
  for (int k = 0; k <= layout.lastColumn; ++k) {
    const size_t index = size_t(k);
    double x = left, w = columnWidth;
    if (manual) {
      // Manual heights start afresh for each column; a missing one counts as 0 and the measured
      // height then decides.
      height = index < in.columnHeights.size() ? finiteOr(in.columnHeights[index], 0.0) : 0.0;
      if (k == layout.lastColumn && std::fabs(height) <= textHeight * 0.01 &&
          index < layout.columnHeights.size())
        height = layout.columnHeights[index];
    }
    if (index < layout.columnHeights.size()) height = std::max(height, layout.columnHeights[index]);
    // Text wider than its column widens the box away from the attached side: 14 in a column of 10
    // moves the left edge by 2 when centred and by 4 when right-attached. The next column's start
    // still follows the nominal width.
    if (index < layout.columnWidths.size() && layout.columnWidths[index] > columnWidth) {
      w = layout.columnWidths[index];
      x -= centred ? (w - columnWidth) / 2.0 : right ? w - columnWidth : 0.0;
    }
    const double top = middle ? height / 2.0 : bottom ? height : 0.0;
    std::vector<OdGePoint3d> box = {OdGePoint3d(x - margin, top + margin, 0.0),
                                    OdGePoint3d(x - margin, top - height - margin, 0.0),
                                    OdGePoint3d(x + w + margin, top - height - margin, 0.0),
                                    OdGePoint3d(x + w + margin, top + margin, 0.0),
                                    OdGePoint3d(x - margin, top + margin, 0.0)};
    if (allFinite(box)) out.boxes.push_back(std::move(box));
    left += columnWidth + gutter;
  }
  if (style.flags & 0x10) odMTextJoinColumnBoxes(out.boxes, out.outline);
}

void singleBox(bool isVertical, const OdMTextLayoutParams& in, const OdMTextLayout& layout,
               const Margin& style, OdMTextBackgroundBoxes& out) {
  const double textHeight = finiteOr(in.base.textStyle->textSize(), 0.0);
  const double margin = (style.factor - 1.0) * textHeight;
  const double width = finiteOr(in.referenceWidth, 0.0);
  const double defined = finiteOr(in.definedHeight, 0.0);
  double w, h;
  // For vertical text the two limits change places: the defined height bounds the box across and
  // the reference width bounds it downward.
  if (isVertical) {
    w = std::max(defined, layout.actualWidth);
    h = std::max(width, layout.actualHeight);
  } else {
    w = std::max(width, layout.actualWidth);
    h = std::max(defined, layout.actualHeight);
  }
  OdGePoint3d corners[4];  // top left, top right, bottom left, bottom right
  // With text height 2.5, no defined height and a layout 4 high, a width of 0.2 counts as
  // unwrapped and the ink is boxed; a width of 0.3 already gives the box placed by the attachment.
  if (isVertical || width * 10.0 > textHeight || layout.actualHeight <= defined) {
    odMTextBoxCornersAtAttachment(w, h, in.attachment, corners);
  } else {
    // Unwrapped text taller than its box: around the ink.
    corners[0].set(layout.inkMin.x, layout.inkMax.y, 0.0);
    corners[1].set(layout.inkMax.x, layout.inkMax.y, 0.0);
    corners[2].set(layout.inkMin.x, layout.inkMin.y, 0.0);
    corners[3].set(layout.inkMax.x, layout.inkMin.y, 0.0);
  }
  corners[0] += OdGeVector3d(-margin, margin, 0.0);
  corners[1] += OdGeVector3d(margin, margin, 0.0);
  corners[2] += OdGeVector3d(-margin, -margin, 0.0);
  corners[3] += OdGeVector3d(margin, -margin, 0.0);
  if (style.extendLeft) {
    corners[0].x -= 1.8 * textHeight;
    corners[2].x -= 1.8 * textHeight;
  } else if (style.extendUp) {
    corners[0].y += 0.8 * textHeight;
    corners[1].y += 0.8 * textHeight;
  }
  // The corners are held row by row, so the last two change places to make a ring. It runs the
  // opposite way round from the column boxes.
  std::vector<OdGePoint3d> box = {corners[0], corners[1], corners[3], corners[2], corners[0]};
  if (allFinite(box)) out.boxes.push_back(std::move(box));
}
}  // namespace

void odMTextBoxCornersAtAttachment(double width, double height, int attachment,
                                   OdGePoint3d corners[4]) {
  double left = 0.0, top = 0.0;
  // Attachment 1 and values out of range hang the box down and right from the origin. For 5, a box
  // of 10 x 4 has its top left at (-5, 2).
  if (attachment >= 2 && attachment <= 9) {
    const int across = (attachment - 1) % 3, row = (attachment - 1) / 3;
    left = across == 1 ? -width / 2.0 : across == 2 ? -width : 0.0;
    top = row == 1 ? height / 2.0 : row == 2 ? height : 0.0;
  }
  corners[0].set(left, top, 0.0);
  corners[1].set(left + width, top, 0.0);
  corners[2].set(left, top - height, 0.0);
  corners[3].set(left + width, top - height, 0.0);
}

// Walks along the lower edge from left to right, then closes over the top. Boxes 4 and then 6
// high, at x 0..10 and 12..22 with their tops at 0, give (0,0), (0,-4), (12,-4), (12,-6), (22,-6),
// (22,0) and back to (0,0).
bool odMTextJoinColumnBoxes(const std::vector<std::vector<OdGePoint3d>>& boxes,
                            std::vector<OdGePoint3d>& outline) {
  outline.clear();
  if (boxes.empty()) return false;
  auto add = [&](const OdGePoint3d& p) {
    if (outline.empty() || !outline.back().isEqualTo(p)) outline.push_back(p);
  };
  add(boxes[0][0]);
  add(boxes[0][1]);
  size_t last = 0;
  bool stepDown = false;
  for (size_t j = 1; j < boxes.size(); ++j) {
    const std::vector<OdGePoint3d>& before = boxes[j - 1];
    const std::vector<OdGePoint3d>& box = boxes[j];
    OdGePoint3d at;
    if (sideLength(box) > sideLength(before)) {
      // Taller: along the bottom of the one before to this one's left side, then down it.
      if (!crossing(before[1], before[2], box[0], box[1], at)) break;
      add(at);
      add(box[1]);
      stepDown = true;
    } else {
      // Not taller: down the right side of the one before to this one's bottom line.
      if (!crossing(before[2], before[3], box[1], box[2], at)) break;
      add(before[2]);
      add(at);
      stepDown = false;
    }
    last = j;
  }
  // Just the first left side was added: there is a single box, or the first pair did not cross.
  // The caller then has an empty outline and the boxes themselves.
  if (outline.size() == 2) {
    outline.clear();
    return false;
  }
  // After a break the outline ends at the last column that was joined.
  const std::vector<OdGePoint3d>& end = boxes[last];
  if (stepDown) add(end[1]);
  add(end[2]);
  add(end[3]);
  outline.push_back(boxes[0][0]);
  return true;
}

void odMTextBackgroundBoxes(const OdMTextBackgroundInput& input, const OdMTextLayoutParams& params,
                            const OdMTextLayout& layout, OdMTextBackgroundBoxes& out) {
  out.boxes.clear();
  out.outline.clear();
  // Both branches read the text style, so it must be set. A factor of 1.5 with text height 2 gives
  // a margin of 1; columns take only this margin, not the extension to the left or upward.
  const Margin style = marginOf(input.scaleFactor);
  const double textHeight = finiteOr(params.base.textStyle->textSize(), 0.0);
  if (params.columnType != 0 && !input.isVertical)
    columnBoxes(input, params, layout, (style.factor - 1.0) * textHeight, out);
  else
    singleBox(input.isVertical, params, layout, style, out);
}
