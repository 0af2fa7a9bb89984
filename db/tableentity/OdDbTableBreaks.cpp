// A table broken into pieces: which rows repeat as labels in every piece, which rows must stay
// together because merged cells span them, and the pieces themselves (`computeTableBreaks`):
// the rows each piece holds and where it starts.
#include <algorithm>
#include <cmath>
#include "db/tableentity/OdDbTable.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

bool tableBreakIsLabelRow(const OdDbTable* table, OdInt64 row) {
  if (row < 0 || row >= OdInt64(table->numRows())) return false;
  const int type = table->rowType(OdUInt32(row));
  return type == OdDbTable::kTitleRow || type == OdDbTable::kHeaderRow;
}

bool tableBreakIsHeaderRow(const OdDbTable* table, OdInt64 row) {
  return row >= 0 && row < OdInt64(table->numRows()) &&
         table->rowType(OdUInt32(row)) == OdDbTable::kHeaderRow;
}

// The height of a row as the layout uses it: a damaged value counts as 0.
double tableBreakRowHeight(const OdDbTable* table, OdUInt32 row) {
  const double height = table->rowHeight(row);
  return std::isfinite(height) && height > 0.0 ? height : 0.0;
}

}  // namespace

const OdDbTableBreakData& OdDbTable::breakData() const {
  assertReadEnabled();
  return tImpl()->m_breakData;
}

void OdDbTable::setBreakData(const OdDbTableBreakData& data) {
  assertWriteEnabled();
  tImpl()->m_breakData = data;
  tImpl()->m_tableBroken = (data.options & kBreakEnabled) ? 1 : 0;
}

void OdDbTable::labelRowCounts(OdUInt32& top, OdUInt32& bottom) const {
  assertReadEnabled();
  const OdInt32 options = tImpl()->m_breakData.options;
  const OdInt64 rows = numRows();
  top = bottom = 0;
  if ((options & kBreakRepeatTopLabels) && tableBreakIsLabelRow(this, 0)) {
    top = 1;
    if (tableBreakIsHeaderRow(this, 1)) top = 2;
  }
  if ((options & kBreakRepeatBottomLabels) && tableBreakIsLabelRow(this, rows - 1)) {
    bottom = 1;
    if (tableBreakIsHeaderRow(this, rows - 2)) bottom = 2;
  }
}

double OdDbTable::labelRowsHeight(OdUInt32& firstBodyRow, OdUInt32& bodyEnd) const {
  OdUInt32 top = 0, bottom = 0;
  labelRowCounts(top, bottom);
  const OdUInt32 rows = numRows();
  // Labels never take more rows than there are.
  top = std::min(top, rows);
  bottom = std::min(bottom, rows - top);
  firstBodyRow = top;
  bodyEnd = rows - bottom;
  double height = 0.0;
  for (OdUInt32 row = 0; row < top; ++row) height += tableBreakRowHeight(this, row);
  for (OdUInt32 row = bodyEnd; row < rows; ++row) height += tableBreakRowHeight(this, row);
  return height;
}

OdUInt32 OdDbTable::lastRowOfMergedBand(OdUInt32 row) const {
  assertReadEnabled();
  const OdUInt32 rows = numRows(), columns = numColumns();
  // Walked downwards without recursion: the band grows while a merge inside it reaches further.
  OdUInt32 last = row;
  for (OdUInt32 r = row; r <= last && r < rows; ++r)
    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdDbLegacyTableCell& target = cell(r, c);
      if (target.merged || target.mergedHeight <= 1) continue;
      const OdUInt64 reach = OdUInt64(r) + OdUInt64(target.mergedHeight) - 1;
      last = OdUInt32(std::min<OdUInt64>(std::max<OdUInt64>(last, reach), rows - 1));
    }
  return last;
}

double OdDbTable::sumRowHeights(OdUInt32 firstRow, OdUInt32 lastRow) const {
  assertReadEnabled();
  double sum = 0.0;
  for (OdUInt32 row = firstRow; row <= lastRow && row < numRows(); ++row)
    sum += tableBreakRowHeight(this, row);
  return sum;
}

double OdDbTable::breakHeight(OdUInt32 index) const {
  assertReadEnabled();
  const std::vector<OdDbTableBreakHeight>& heights = tImpl()->m_breakData.heights;
  return index < heights.size() ? heights[index].height : 0.0;
}

namespace {

// The pieces into `data.rowRanges`, from the other break data and the table's rows.
void tableBreakCompute(const OdDbTable* table, OdDbTableBreakData& data) {
  data.rowRanges.clear();
  // Offsets of the pieces in the table's plane: x along the rows, y the way the rows follow
  // each other (down for the usual flow, up for a table that flows upwards).
  const OdGeVector3d normal =
      table->normal().isZeroLength() ? OdGeVector3d::kZAxis : table->normal().normal();
  OdGeVector3d x = OdGeMatrix3d::worldToPlane(normal) * table->direction();
  x.z = 0.0;
  if (x.isZeroLength()) x = OdGeVector3d::kXAxis;
  x.normalize();
  OdGeVector3d y = table->flowDirection() == 1 ? OdGeVector3d::kZAxis.crossProduct(x)
                                               : x.crossProduct(OdGeVector3d::kZAxis);
  y.normalize();
  const double totalWidth = table->width();

  OdUInt32 firstBody = 0, bodyEnd = 0;
  const double labels = table->labelRowsHeight(firstBody, bodyEnd);
  bool forgive = std::fabs(labels) > 1e-10;
  double limit = data.heights.empty() ? 0.0 : data.heights.front().height;
  OdUInt32 start = firstBody;
  std::size_t piece = 0;
  OdGeVector3d position;
  double used = labels;
  for (OdUInt32 v = firstBody; v < bodyEnd;) {
    const OdUInt32 e = std::min(table->lastRowOfMergedBand(v), bodyEnd - 1);
    const double band = table->sumRowHeights(v, e);
    used += band;
    if (used - limit <= 1e-10) {
      v = e + 1;
      continue;
    }
    if (forgive) {
      // The first overflow of a table with labels is let through once.
      forgive = false;
      ++v;
      continue;
    }
    ++piece;
    if (v != 0 && v != start) {
      data.rowRanges.push_back({OdGePoint3d::kOrigin + position, OdInt32(start), OdInt32(v) - 1});
      start = v;
      const bool manual = (data.options & OdDbTable::kBreakManualPositions) &&
                          piece < data.heights.size() && (data.heights[piece].flags & 1);
      if (manual) {
        position = data.heights[piece].position.asVector();
      } else if (data.flowDirection == 1) {
        position += (totalWidth + data.spacing) * x;
      } else if (data.flowDirection == 4) {
        position -= (totalWidth + data.spacing) * x;
      } else if (data.flowDirection == 2) {
        used -= table->rowHeight(v);
        position += (used + data.spacing) * y;
      }
    }
    used = labels + band;
    limit = data.heights.empty() ? 0.0 : data.heights.front().height;
    if ((data.options & OdDbTable::kBreakManualHeights) && piece < data.heights.size() &&
        data.heights[piece].height != 0.0)
      limit = data.heights[piece].height;
    v = e + 1;
  }
  if (bodyEnd > 0)
    data.rowRanges.push_back(
        {OdGePoint3d::kOrigin + position, OdInt32(start), OdInt32(bodyEnd) - 1});
}

}  // namespace

void OdDbTableImpl::computeTableBreaks(const OdDbTable* table) {
  if (m_breakData.options & OdDbTable::kBreakEnabled) tableBreakCompute(table, m_breakData);
}

std::vector<OdDbTableBreakRowRange> OdDbTable::breakPieces() const {
  assertReadEnabled();
  OdDbTableBreakData data = tImpl()->m_breakData;
  if (!(data.options & kBreakEnabled)) return {};
  tableBreakCompute(this, data);
  return data.rowRanges;
}

void OdDbTable::computeBreaks() {
  assertWriteEnabled();
  tImpl()->computeTableBreaks(this);
}
