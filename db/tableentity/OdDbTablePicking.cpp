// Where a table's cells lie and which cell lies under a point: the corners of a cell, its extents
// in the drawing with or without its margins, the point its content attaches to, the cell hit
// by a pick ray (in whichever piece of a broken table), and stepping a selection from cell to
// cell. Cells are where the layout draws them (OdDbTableLayout), at the sizes it draws them with
// (grown where a cell needs it, for a table without a block of its own): the rows of each piece one
// below the other from the piece's corner, the repeated label rows included.
#include <algorithm>
#include <cmath>
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {

// The table's frame without the flip of the row direction: x along the rows, y the table's
// "up" in its plane (the rows go down it for flow direction 0 and up it otherwise).
OdGeMatrix3d tablePickFrame(const OdDbTable* table) {
  const OdGeMatrix3d toWorld = odDbTableToWorld(table);
  if (table->flowDirection() != 1) return toWorld;
  OdGeMatrix3d frame;
  frame.setCoordSystem(toWorld * OdGePoint3d::kOrigin, toWorld * OdGeVector3d::kXAxis,
                       -(toWorld * OdGeVector3d::kYAxis), toWorld * OdGeVector3d::kZAxis);
  return frame;
}

// The piece that draws `row` (the first that shows it) and the row's top within it, in layout
// coordinates (rows going down from 0).
bool tablePickRowPlace(const OdDbTable* table, const OdDbTableLayoutSizes& sizes, OdUInt32 row,
                       OdGeVector3d& offset, double& top) {
  for (const OdDbTableLayoutPiece& piece : odDbTableLayoutPieces(table)) {
    double y = 0.0;
    for (OdUInt32 shown : piece.rows) {
      if (shown == row) {
        offset = piece.offset;
        top = y;
        return true;
      }
      y -= sizes.rowHeights[shown];
    }
  }
  return false;
}

double tablePickSum(const std::vector<double>& sizes, OdUInt32 first, OdUInt32 last) {
  double sum = 0.0;
  for (OdUInt32 k = first; k <= last && k < sizes.size(); ++k) sum += sizes[k];
  return sum;
}

}  // namespace

bool OdDbTable::mergeOrigin(OdUInt32 row, OdUInt32 column, OdUInt32& originRow,
                            OdUInt32& originColumn) const {
  assertReadEnabled();
  if (row >= numRows() || column >= numColumns()) return false;
  // The nearest cell above and to the left whose merged range reaches this one.
  for (OdUInt32 r = row + 1; r-- > 0;)
    for (OdUInt32 c = column + 1; c-- > 0;) {
      const OdDbLegacyTableCell& candidate = cell(r, c);
      if (candidate.merged) continue;
      if (OdInt64(r) + std::max(candidate.mergedHeight, 1) > OdInt64(row) &&
          OdInt64(c) + std::max(candidate.mergedWidth, 1) > OdInt64(column)) {
        if (r == row && c == column && candidate.mergedHeight <= 1 && candidate.mergedWidth <= 1)
          return false;
        originRow = r;
        originColumn = c;
        return true;
      }
    }
  return false;
}

void OdDbTable::cellCorners(OdUInt32 row, OdUInt32 column, std::vector<OdGePoint3d>& points) const {
  assertReadEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  // Where the cell is drawn: at the sizes the table is drawn with, grown where a cell needs it.
  const OdDbTableLayoutSizes sizes = odDbTableDrawnSizes(this);
  OdGeVector3d offset;
  double top = 0.0;
  if (!tablePickRowPlace(this, sizes, row, offset, top))
    top = -tablePickSum(sizes.rowHeights, 0, row) + sizes.rowHeights[row];
  double left = offset.x;
  for (OdUInt32 c = 0; c < column; ++c) left += sizes.columnWidths[c];
  top += offset.y;
  const OdDbLegacyTableCell& target = cell(row, column);
  const OdUInt32 lastRow =
      std::min<OdUInt32>(numRows() - 1, row + OdUInt32(std::max(target.mergedHeight, 1)) - 1);
  const OdUInt32 lastColumn =
      std::min<OdUInt32>(numColumns() - 1, column + OdUInt32(std::max(target.mergedWidth, 1)) - 1);
  const double h =
      target.merged ? sizes.rowHeights[row] : tablePickSum(sizes.rowHeights, row, lastRow);
  double w = 0.0;
  for (OdUInt32 c = column; c <= (target.merged ? column : lastColumn); ++c)
    w += sizes.columnWidths[c];
  // Layout coordinates have the rows going down; a table flowing upwards has them going up, and
  // its cells' upper side is the one of the higher row.
  if (flowDirection() == 1) {
    const double upper = h - top, lower = -top;
    points.assign({OdGePoint3d(left, upper, 0), OdGePoint3d(left + w, upper, 0),
                   OdGePoint3d(left, lower, 0), OdGePoint3d(left + w, lower, 0)});
    return;
  }
  points.assign({OdGePoint3d(left, top, 0), OdGePoint3d(left + w, top, 0),
                 OdGePoint3d(left, top - h, 0), OdGePoint3d(left + w, top - h, 0)});
}

void OdDbTable::cellExtents(OdUInt32 row, OdUInt32 column, bool isOuterCell,
                            std::vector<OdGePoint3d>& points) const {
  cellCorners(row, column, points);
  if (!isOuterCell) {
    // Inset towards the cell's middle: the upper corners come first.
    const double m = horizontalCellMargin(), v = verticalCellMargin();
    points[0] += OdGeVector3d(m, -v, 0);
    points[1] += OdGeVector3d(-m, -v, 0);
    points[2] += OdGeVector3d(m, v, 0);
    points[3] += OdGeVector3d(-m, v, 0);
  }
  const OdGeMatrix3d frame = tablePickFrame(this);
  for (OdGePoint3d& point : points) point = frame * point;
}

OdGePoint3d OdDbTable::attachmentPoint(OdUInt32 row, OdUInt32 column) const {
  std::vector<OdGePoint3d> corners;
  cellCorners(row, column, corners);
  const OdGeMatrix3d frame = tablePickFrame(this);
  const int a = alignment(row, column);
  if (a < 1 || a > 9) return frame * OdGePoint3d::kOrigin;
  const double m = horizontalCellMargin(), v = verticalCellMargin();
  const double left = corners[0].x, right = corners[1].x, top = corners[0].y, bottom = corners[2].y;
  const int across = (a - 1) % 3, vertical = (a - 1) / 3;
  const double x = across == 0 ? left + m : across == 1 ? (left + right) / 2 : right - m;
  const double y = vertical == 0   ? top - v
                   : vertical == 1 ? (top + bottom) / 2
                                   : bottom + v;
  return frame * OdGePoint3d(x, y, 0);
}

bool OdDbTable::hitTestCell(const OdGePoint3d& point, const OdGeVector3d& direction,
                            double toleranceX, double toleranceY, OdInt32& row, OdInt32& column,
                            OdInt32& piece) const {
  assertReadEnabled();
  const OdGeVector3d normal =
      this->normal().isZeroLength() ? OdGeVector3d::kZAxis : this->normal().normal();
  OdGePoint3d onPlane;
  if (!OdGePlane(position(), normal).intersectWithLine(point, direction, onPlane)) return false;
  row = column = piece = -1;
  const OdGePoint3d local = odDbTableToWorld(this).inverse() * onPlane;
  const std::vector<OdDbTableLayoutPiece> pieces = odDbTableLayoutPieces(this);
  const OdDbTableLayoutSizes sizes = odDbTableDrawnSizes(this);
  const double tableWidth = tablePickSum(sizes.columnWidths, 0, numColumns());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const OdDbTableLayoutPiece& p = pieces[i];
    // Across the rows and down them from the piece's corner.
    const double px = local.x - p.offset.x, py = p.offset.y - local.y;
    double height = 0.0;
    for (OdUInt32 shown : p.rows) height += sizes.rowHeights[shown];
    if (px < -toleranceX || px > tableWidth + toleranceX || py < -toleranceY ||
        py > height + toleranceY)
      continue;
    double a = 0.0;
    for (OdUInt32 shown : p.rows) {
      const double h = sizes.rowHeights[shown];
      if (a - toleranceY <= py && py < a + h + toleranceY) {
        row = OdInt32(shown);
        break;
      }
      a += h;
    }
    a = 0.0;
    for (OdUInt32 c = 0; c < numColumns(); ++c) {
      const double w = sizes.columnWidths[c];
      if (a - toleranceX <= px && px < a + w + toleranceX) {
        column = OdInt32(c);
        break;
      }
      a += w;
    }
    if (pieces.size() > 1) piece = OdInt32(i);
    const_cast<OdDbTableImpl*>(tImpl())->m_pickPoint = OdGePoint3d(px, py, local.z);
    break;
  }
  if (row >= 0 && column >= 0) return true;
  row = column = piece = -1;
  return false;
}

bool OdDbTable::hitTest(const OdGePoint3d& point, const OdGeVector3d& viewDirection,
                        double xAperture, double yAperture, OdInt32& row, OdInt32& column) const {
  OdInt32 piece = -1;
  if (!hitTestCell(point, viewDirection, xAperture, yAperture, row, column, piece)) return false;
  OdUInt32 originRow = 0, originColumn = 0;
  if (mergeOrigin(OdUInt32(row), OdUInt32(column), originRow, originColumn)) {
    row = OdInt32(originRow);
    column = OdInt32(originColumn);
  }
  return true;
}

OdResult OdDbTable::setSubSelection(OdInt32 minRow, OdInt32 maxRow, OdInt32 minColumn,
                                    OdInt32 maxColumn) {
  assertWriteEnabled();
  const OdInt32 rows = OdInt32(numRows()), columns = OdInt32(numColumns());
  if (minRow < 0 || maxRow < 0 || minColumn < 0 || maxColumn < 0 || minRow >= rows ||
      maxRow >= rows || minColumn >= columns || maxColumn >= columns)
    return eInvalidInput;
  OdInt32 top = std::min(minRow, maxRow), bottom = std::max(minRow, maxRow);
  OdInt32 left = std::min(minColumn, maxColumn), right = std::max(minColumn, maxColumn);
  // A corner inside a merged range takes in the range; only the two corners are looked at.
  OdInt32 rangeTop = -1, rangeBottom = -1, rangeLeft = -1, rangeRight = -1;
  if (isMergedCell(OdUInt32(top), OdUInt32(left), &rangeTop, nullptr, &rangeLeft, nullptr)) {
    top = rangeTop;
    left = rangeLeft;
  }
  if (isMergedCell(OdUInt32(bottom), OdUInt32(right), nullptr, &rangeBottom, nullptr,
                   &rangeRight)) {
    bottom = rangeBottom;
    right = rangeRight;
  }
  OdDbTableImpl* record = tImpl();
  record->m_subSelection = {top, bottom, left, right};
  record->m_stateFlags |= 1;
  return eOk;
}

OdResult OdDbTable::subSelection(OdInt32& minRow, OdInt32& maxRow, OdInt32& minColumn,
                                 OdInt32& maxColumn) const {
  assertReadEnabled();
  minRow = maxRow = minColumn = maxColumn = -1;
  if (!hasSubSelection()) return eSubSelectionSetEmpty;
  const std::array<OdInt32, 4>& selection = tImpl()->m_subSelection;
  minRow = selection[0];
  maxRow = selection[1];
  minColumn = selection[2];
  maxColumn = selection[3];
  return eOk;
}

void OdDbTable::clearSubSelection() {
  assertWriteEnabled();
  tImpl()->m_subSelection = {-1, -1, -1, -1};
  tImpl()->m_stateFlags &= ~1;
}

bool OdDbTable::hasSubSelection() const {
  assertReadEnabled();
  return (tImpl()->m_stateFlags & 1) != 0;
}

OdResult OdDbTable::selectNextCell(int direction, OdInt32& row, OdInt32& column) const {
  assertReadEnabled();
  if (row < 0 || column < 0) return eInvalidInput;
  const OdInt32 rows = OdInt32(numRows()), columns = OdInt32(numColumns());
  const std::array<OdInt32, 4>& selection =
      tImpl()->m_subSelection;  // rows min, max; columns min, max
  // The merged range of the selection's first or last cell: its corners.
  const auto rangeOf = [this](OdInt32 r, OdInt32 c, OdInt32& top, OdInt32& leftColumn,
                              OdInt32& bottom, OdInt32& rightColumn) {
    OdUInt32 originRow = 0, originColumn = 0;
    if (r < 0 || c < 0 || !mergeOrigin(OdUInt32(r), OdUInt32(c), originRow, originColumn))
      return false;
    const OdDbLegacyTableCell& origin = cell(originRow, originColumn);
    top = OdInt32(originRow);
    leftColumn = OdInt32(originColumn);
    bottom = top + std::max(origin.mergedHeight, 1) - 1;
    rightColumn = leftColumn + std::max(origin.mergedWidth, 1) - 1;
    return true;
  };
  OdInt32 top = 0, left = 0, bottom = 0, right = 0;
  const bool firstMerged = rangeOf(selection[0], selection[2], top, left, bottom, right);
  OdInt32 r = row, c = column;
  bool moved = false;
  switch (direction) {
    case 3:  // left
      if (firstMerged) r = top, c = left;
      if (c > 0)
        c -= 1, moved = true;
      else if (r > 0)
        r -= 1, c = 0, moved = true;
      break;
    case 4: {  // down
      OdInt32 t = 0, l = 0, b = 0, rr = 0;
      if (rangeOf(selection[1], selection[3], t, l, b, rr)) r = b;
      if (r < rows - 1) r += 1, moved = true;
      break;
    }
    case 5:  // up
      if (firstMerged) r = top;
      if (r > 0) r -= 1, moved = true;
      break;
    default: {  // right
      OdInt32 t = 0, l = 0, b = 0, rr = 0;
      if (rangeOf(selection[1], selection[3], t, l, b, rr)) c = rr;
      if (c < columns - 1)
        c += 1, moved = true;
      else if (row < rows - 1)
        r = row + 1, c = 0, moved = true;
      break;
    }
  }
  if (!moved) return eInvalidInput;
  if (firstMerged) {
    // The selection's merged first cell moves the result to its range's corner, as picking does.
    OdUInt32 originRow = 0, originColumn = 0;
    if (mergeOrigin(OdUInt32(r), OdUInt32(c), originRow, originColumn)) {
      r = OdInt32(originRow);
      c = OdInt32(originColumn);
    }
  }
  row = r;
  column = c;
  return eOk;
}
