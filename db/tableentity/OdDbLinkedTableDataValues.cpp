// A cell's value as the table data answers it, its fields evaluated by the drawing.
#include "db/annotation/fields/OdDbField.h"
#include "db/tableentity/OdDbLinkedData.h"
#include "db/tableentity/OdTableCellValue.h"

OdValue OdDbLinkedTableData::cellValueAt(OdInt32 row, OdInt32 column, OdInt32 index,
                                         OdInt32 options) {
  assertReadEnabled();
  // Taken as a non-const reference although read access is enough, since the evaluation state
  // handed on below is kept in the record and in the cell.
  OdLinkedTableData& data = linkedData();
  OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) return OdValue();
  OdDbDatabase* db = hostDatabase();
  // Evaluates one field at a time, against the database this object belongs to.
  const auto evaluate = [db](const OdDbObjectId& fieldId) {
    constexpr OdInt32 kEveryEvaluationContext = 255;
    OdDbObjectIdArray ids;
    ids.append(fieldId);
    return odDbEvaluateFields(db, kEveryEvaluationContext, ids);
  };
  return odTableCellValueAt(cell, index, options, db,
                            {data.fieldsInEvaluation, cell->evaluationMark}, evaluate);
}
