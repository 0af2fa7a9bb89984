// What a cell holds and how it is turned: its kind by its contents, its rotation in quarter
// turns, and the removal of its contents.
#include <cmath>
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kQuarterTurns[4] = {0.0, 1.5707963267948966, 3.141592653589793, 4.71238898038469};

}  // namespace

int OdDbTable::cellType(OdUInt32 row, OdUInt32 column) const {
  const OdInt32 count = cellContentCount(OdInt32(row), OdInt32(column));
  if (count > 1) return 3;
  // A single content is the grid's cell.
  return count == 1 && cell(row, column).cellType == OdDbLegacyTableCell::kBlockCell
             ? OdDbLegacyTableCell::kBlockCell
             : OdDbLegacyTableCell::kTextCell;
}

int OdDbTable::cellRotationQuarter(OdUInt32 row, OdUInt32 column) const {
  assertReadEnabled();
  const double rotation = cell(row, column).rotation;
  for (int quarter = 1; quarter < 4; ++quarter)
    if (std::fabs(rotation - kQuarterTurns[quarter]) <= 1e-10) return quarter;
  if (std::fabs(rotation + kQuarterTurns[2]) <= 1e-10) return 2;
  return 0;
}

void OdDbTable::setCellRotationQuarter(OdUInt32 row, OdUInt32 column, int quarter) {
  assertWriteEnabled();
  tImpl()->cellAt(row, column).rotation =
      quarter >= 1 && quarter <= 3 ? kQuarterTurns[quarter] : 0.0;
}

void OdDbTable::deleteCellContent(OdUInt32 row, OdUInt32 column) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  if (!isCellContentEditable(OdInt32(row), OdInt32(column))) throw OdError(eIsWriteProtected);
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    if (OdTableLinkedCell* target = content.cellAt(OdInt32(row), OdInt32(column)))
      target->contents.clear();
  });
}
