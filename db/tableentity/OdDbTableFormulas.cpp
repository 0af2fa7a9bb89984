// A cell's formula: a text field over one expression field, both of the drawing, the cell's
// content naming the text field.
#include "db/annotation/fields/OdDbField.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

// Evaluated in every context: on demand, at open, save, plot, regeneration and by the program.
constexpr OdInt32 kFormulaEvaluationOptions = 63;

// The text field "%<\_FldIdx 0>%" owning the expression field of `formula` (its "=" left off),
// the pair resident in `db`; answers the text field's id.
OdDbObjectId formulaMakeFields(OdDbDatabase* db, const OdString& formula) {
  OdDbFieldPtr parent = OdDbField::createObject();
  parent->assignFieldCode(u"%<\\_FldIdx 0>%", 0x100);
  parent->storeEvaluationOptions(kFormulaEvaluationOptions);
  const OdDbObjectId parentId = db->addObjectWithOwner(parent.get());
  OdDbFieldPtr child = OdDbField::createObject();
  child->assignFieldCode(OdString(u"\\AcExpr (") + formula.mid(1) + OdString(u")"), 0);
  child->storeEvaluationOptions(kFormulaEvaluationOptions);
  parent->setField(OdString(), child.get());
  return parentId;
}

}  // namespace

void OdDbTable::setFormulaAt(OdUInt32 row, OdUInt32 column, OdUInt32 index,
                             const OdString& formula) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  OdDbDatabase* db = hostDatabase();
  const bool isFormula = formula.getLength() > 0 && formula[0] == u'=';
  if (isFormula && !db) throw OdError(eNoDatabase);
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    OdTableLinkedCell* cell = content.cellAt(OdInt32(row), OdInt32(column));
    if (!cell || index >= cell->contents.size()) throw OdError(eInvalidInput);
    OdTableCellContent& target = cell->contents[index];
    if (!isFormula) {
      target.kind = OdTableCellContent::kContentValue;
      target.objectId = OdDbObjectId();
      target.value = OdValue(formula);
      return;
    }
    // The value, format and attribute texts the content had stay.
    target.kind = OdTableCellContent::kContentField;
    target.objectId = formulaMakeFields(db, formula);
  });
}
