// A cell's formula: a text field over one expression field, both of the drawing, the cell's
// content naming the text field; and the questions whether a content is one and what it says.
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

// The cell's contents as the queries read them: the grid's cells with what the content holds
// beyond them.
OdLinkedTableData formulaContentOf(const OdDbTable* table) {
  OdLinkedTableData content;
  OdDbTableImpl::getImpl(table)->contentForSave(table, content);
  return content;
}

// The field of a field content that is a formula: its code with the child fields filled in
// begins with "\AcExpr ". Null for any other content.
OdDbFieldPtr formulaFieldOf(const OdTableCellContent& content) {
  if (content.kind != OdTableCellContent::kContentField || content.objectId.isNull()) return {};
  OdDbObjectPtr object;
  if (content.objectId.tryOpenReferenced(object, OdDb::kForRead) != eOk) return {};
  OdDbFieldPtr field = OdDbField::cast(object.get());
  if (field.isNull()) return {};
  const OdString prefix(u"\\AcExpr ");
  const OdString code = field->composeFieldCode(0x1000);
  if (code.getLength() < prefix.getLength() || code.left(prefix.getLength()) != prefix) return {};
  return field;
}

}  // namespace

bool OdDbTable::hasFormula(OdUInt32 row, OdUInt32 column, OdUInt32 index) const {
  assertReadEnabled();
  const OdLinkedTableData content = formulaContentOf(this);
  const OdTableLinkedCell* cell = content.cellAt(OdInt32(row), OdInt32(column));
  if (!cell || index >= cell->contents.size()) return false;
  return !formulaFieldOf(cell->contents[index]).isNull();
}

OdString OdDbTable::formulaAt(OdUInt32 row, OdUInt32 column, OdUInt32 index) const {
  assertReadEnabled();
  const OdLinkedTableData content = formulaContentOf(this);
  const OdTableLinkedCell* cell = content.cellAt(OdInt32(row), OdInt32(column));
  if (!cell || index >= cell->contents.size()) throw OdError(eInvalidInput);
  const OdDbFieldPtr field = formulaFieldOf(cell->contents[index]);
  return field.isNull() ? OdString() : field->composeFieldCode(0x40);
}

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
