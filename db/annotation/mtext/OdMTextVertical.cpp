// Vertical multiline text: characters run downward in columns, and each line (a column of
// characters) stands to the right of the one before. Each character is drawn on its own,
// centred on its column's axis, so any font serves.
#include <algorithm>
#include <cmath>
#include "db/annotation/mtext/OdMTextLayout.h"
#include "gi/OdGiContext.h"

namespace {
// A character's cell along the column, and the distance between two columns, in its height.
constexpr double kCellPitch = 4.0 / 3.0;
constexpr double kColumnPitch = 2.0;
// Every character becomes a fragment of its own; contents beyond this many are not laid out.
constexpr size_t kMaxCharacters = 100000;

double inkWidthOf(OdGiContext* context, const OdGiTextStyle& style, const OdChar* c) {
  OdGePoint3d minPoint, maxPoint, end;
  if (context) context->textExtentsBox(style, c, 1, 0, minPoint, maxPoint, &end);
  const double width = context ? end.x : style.textSize() * style.xScale() * 0.8;
  return std::isfinite(width) && width > 0.0 ? width : 0.0;
}

struct VerticalColumn {
  size_t first = 0, end = 0;  // the placed characters of this column
  double length = 0.0;        // along the column, down from its top
  double height = 0.0;        // tallest character
};
}  // namespace

void odLayOutMTextVertical(OdGiContext* context, const TextPropsList& fragments,
                           const OdMTextLayoutParams& params, double baseHeight,
                           OdMTextLayout& layout) {
  // Lines wrap at the reference width when it is more than a tenth of the text height.
  const double wrap = std::isfinite(params.referenceWidth) &&
                              params.referenceWidth * 10.0 > baseHeight &&
                              params.referenceWidth > 0.0
                          ? params.referenceWidth
                          : 0.0;
  const double factor = std::isfinite(params.lineSpacingFactor) && params.lineSpacingFactor > 0.0
                            ? std::clamp(params.lineSpacingFactor, 0.25, 4.0)
                            : 1.0;
  std::vector<VerticalColumn> columns(1);
  auto place = [&](const TextProps& f, const OdChar* c) {
    if (layout.placed.size() >= kMaxCharacters) return;
    const double height = f.textStyle->textSize();
    VerticalColumn* column = &columns.back();
    const double cell = height * kCellPitch;
    if (wrap > 0.0 && column->end > column->first && column->length + cell > wrap) {
      columns.push_back(VerticalColumn{layout.placed.size(), layout.placed.size(), 0.0, 0.0});
      column = &columns.back();
    }
    TextProps placed = f;
    placed.isStacked = false;
    placed.text = OdString(c, 1);
    placed.runInText = true;
    placed.run = nullptr;
    placed.runLength = 1;
    // x: the character's half width left of the axis; y: its baseline below the cell's top.
    placed.position.set(-inkWidthOf(context, f.textStyle, c) / 2.0, -column->length - height, 0.0);
    layout.placed.push_back(std::move(placed));
    column->end = layout.placed.size();
    column->length += cell;
    column->height = std::max(column->height, height);
  };
  for (const TextProps& f : fragments) {
    if (f.endsLine) {
      columns.push_back(VerticalColumn{layout.placed.size(), layout.placed.size(), 0.0, 0.0});
      continue;
    }
    if (f.isTab) {
      columns.back().length += f.textStyle->textSize() * kCellPitch;
      continue;
    }
    const OdString text = f.isStacked ? f.stackTop() + f.stackBottom() : f.runText();
    for (int i = 0; i < text.getLength(); ++i) {
      if (text.c_str()[i] == u' ' && columns.back().end == columns.back().first) continue;
      place(f, text.c_str() + i);
    }
  }

  // Columns from left to right; each stands by the attachment's row on its own length.
  const int attachment = params.attachment >= 1 && params.attachment <= 9 ? params.attachment : 1;
  const int across = (attachment - 1) % 3, row = (attachment - 1) / 3;
  double width = 0.0, height = 0.0;
  std::vector<double> xs;
  for (size_t k = 0; k < columns.size(); ++k) {
    const double own = columns[k].height > 0.0 ? columns[k].height : baseHeight;
    const double pitch = kColumnPitch * (params.lineSpacingStyle == 2 ? baseHeight : own) * factor;
    xs.push_back(k == 0 ? own / 2.0 : xs.back() + pitch);
    height = std::max(height, columns[k].length);
  }
  width = xs.back() + (columns.back().height > 0.0 ? columns.back().height : baseHeight) / 2.0;
  const double shiftX = across == 1 ? -width / 2.0 : across == 2 ? -width : 0.0;
  for (size_t k = 0; k < columns.size(); ++k) {
    const double lift = row == 1 ? columns[k].length / 2.0 : row == 2 ? columns[k].length : 0.0;
    const OdGeVector3d offset(shiftX + xs[k], lift, 0.0);
    for (size_t i = columns[k].first; i < columns[k].end; ++i) layout.placed[i].position += offset;
  }
  layout.actualWidth = width;
  layout.actualHeight = height;
  const double top = row == 1 ? height / 2.0 : row == 2 ? height : 0.0;
  layout.boxMin.set(shiftX, top - height, 0.0);
  layout.boxMax.set(shiftX + width, top, 0.0);
  layout.inkMin = layout.boxMin;
  layout.inkMax = layout.boxMax;
  layout.columnHeights.push_back(height);
  layout.columnWidths.push_back(width);
}
