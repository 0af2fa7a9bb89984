// The value a cell's content answers, as every holder of table data asks it: the content's
// value, or its field's, the field evaluated first when asked (guarded against a field reaching
// itself again through a nested query), and written as plain text when asked.
#pragma once

#include <functional>
#include "db/annotation/fields/OdValue.h"
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/kernel/OdResult.h"

class OdDbDatabase;

// Bits of the options of a value query: evaluate the field first; give a string as plain text.
enum OdTableCellValueOption : OdInt32 {
  kTableValueEvaluateField = 0x2,
  kTableValuePlainText = 0x8,
};

// How the holder evaluates one field: the drawing's field evaluation, or, for a table, the
// table's own formula evaluation. Answers eOk when the field evaluated.
using OdTableFieldEvaluation = std::function<OdResult(const OdDbObjectId& fieldId)>;

// Where the guard against circular evaluation lives: the list of the holder's fields being
// evaluated and the mark of the cell asked.
struct OdTableEvaluationGuard {
  std::vector<OdDbObjectId>& fieldsInEvaluation;
  OdInt16& evaluationMark;
};

// The value of content `index` of `cell` (an empty value for a null cell or an index past its
// contents). For a field content with option 0x2: OdError 5 when the cell's mark is 3 (the mark
// reset to 0), when the field is already being evaluated (the mark set to 3), or when a nested
// query marked the cell while this one evaluated (the mark stays 3); else the child field 0's
// value when it is valid and a number or the child is an expression ("\AcExpr "), or the
// field's own valid value. With option 0x8 a string holding "\" or "{" becomes the plain text
// of that multiline text (with `db`'s current properties when given), and with 0x2 as well
// every "," of a string becomes ".". Other bits change nothing.
OdValue odTableCellValueAt(const OdTableLinkedCell* cell, OdInt32 index, OdInt32 options,
                           OdDbDatabase* db, OdTableEvaluationGuard guard,
                           const OdTableFieldEvaluation& evaluate);
