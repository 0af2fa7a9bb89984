// A table cell's value: the table's own formulas computed by the table, which alone knows the
// cells they refer to; other fields by the drawing.
#include "db/annotation/fields/OdDbField.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdTableCellValue.h"

OdValue OdDbTable::cellValueAt(OdUInt32 row, OdUInt32 column, OdUInt32 index, OdInt32 options) {
  assertReadEnabled();
  if (options & kTableValueEvaluateField) assertWriteEnabled();
  // The contents as the queries read them: the grid's cells with what the content holds beyond.
  OdLinkedTableData contents;
  tImpl()->contentForSave(this, contents);
  const OdTableLinkedCell* linked = contents.cellAt(OdInt32(row), OdInt32(column));
  if (!linked) return OdValue();
  // The guard stays with the table: the fields being evaluated in the content it keeps, the
  // mark in the grid's cell.
  std::vector<OdDbObjectId>& fieldsInEvaluation = tImpl()->content().fieldsInEvaluation;
  OdInt16& mark = tImpl()->m_cells[row][column].evaluationMark;
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId gridField = cell(row, column).contentId;
  const auto evaluate = [&](const OdDbObjectId& fieldId) -> OdResult {
    if (index == 0 && fieldId == gridField) {
      const OdResult own = evaluateCellFormula(row, column);
      if (own != eNotApplicable) return own;
    }
    constexpr OdInt32 kEveryEvaluationContext = 255;
    OdDbObjectIdArray ids;
    ids.append(fieldId);
    return odDbEvaluateFields(db, kEveryEvaluationContext, ids);
  };
  return odTableCellValueAt(linked, OdInt32(index), options, db, {fieldsInEvaluation, mark},
                            evaluate);
}
