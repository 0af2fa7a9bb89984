/*
 * Works out what one content of a linked table cell answers, in stages: the stored value, then the
 * value of the field it refers to, then the plain-text form. When evaluation is asked for, the
 * field goes through a guard built on a list of ids and a mark that the caller owns, so a nested
 * query given the same list sees the evaluation under way. After a successful evaluation the
 * field's first child is asked before the field itself. Whatever stage yields nothing leaves the
 * earlier result standing.
 */
#include "db/tableentity/OdTableCellValue.h"
#include <algorithm>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdInt16 kCircularReferenceMark = 3;

bool valueBeginsWithExpression(const OdDbField* field) {
  const OdString prefix(u"\\AcExpr ");
  const OdString code = field->composeFieldCode(0x1000);
  return code.getLength() >= prefix.getLength() && code.left(prefix.getLength()) == prefix;
}

// Evaluates the field once, its id listed as being evaluated meanwhile; answers whether it
// evaluated. Throws OdError 5 on a circular reference, the id no longer listed.
bool cellValueEvaluateGuarded(const OdDbObjectId& fieldId, OdTableEvaluationGuard guard,
                              const OdTableFieldEvaluation& evaluate) {
  // The mark is used up by the query that meets it: this one throws, and the next may evaluate
  // again.
  if (guard.evaluationMark == kCircularReferenceMark) {
    guard.evaluationMark = 0;
    throw OdError(eInvalidInput);
  }
  // The guard is passed by value but holds references, so these changes reach the holder's own
  // list and mark.
  auto& list = guard.fieldsInEvaluation;
  if (std::find(list.begin(), list.end(), fieldId) != list.end()) {
    guard.evaluationMark = kCircularReferenceMark;
    throw OdError(eInvalidInput);
  }
  list.push_back(fieldId);
  OdResult result = eOk;
  try {
    result = evaluate ? evaluate(fieldId) : eNotApplicable;
  } catch (...) {
    // The id is searched for again because a nested query may have grown the vector and
    // invalidated any earlier iterator.
    list.erase(std::find(list.begin(), list.end(), fieldId));
    throw;
  }
  list.erase(std::find(list.begin(), list.end(), fieldId));
  // A nested query met this field again: the mark stays for the next query on the cell.
  if (guard.evaluationMark == kCircularReferenceMark) throw OdError(eInvalidInput);
  guard.evaluationMark = 0;
  return result == eOk;
}

// The value of child field 0 when it stands for the field's value: valid, and a number or an
// expression.
bool cellValueOfChild(const OdDbField* field, OdValue& out) {
  OdDbFieldPtr child = field->openChildAt(0, OdDb::kForRead);
  if (child.isNull()) return false;
  OdValue value;
  if (child->fetchValue(value) != eOk || !value.hasDataType()) return false;
  const bool numeric = value.dataType() == OdValue::kLong || value.dataType() == OdValue::kDouble;
  // A child holding, say, a string that is no expression is refused, and the caller falls back to
  // the field's own value.
  if (!numeric && !valueBeginsWithExpression(child.get())) return false;
  out = value;
  return true;
}

OdString cellValuePlainText(const OdString& text, OdDbDatabase* db) {
  OdDbMTextPtr mtext = OdDbMText::createObject();
  if (db) mtext->applyDatabaseCurrentProperties(db);
  mtext->setContents(text);
  OdString plain;
  mtext->fetchPlainText(plain);
  return plain;
}

}  // namespace

OdValue odTableCellValueAt(const OdTableLinkedCell* cell, OdInt32 index, OdInt32 options,
                           OdDbDatabase* db, OdTableEvaluationGuard guard,
                           const OdTableFieldEvaluation& evaluate) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (!cell || index < 0 || std::size_t(index) >= cell->contents.size()) return OdValue();
  const OdTableCellContent& content = cell->contents[std::size_t(index)];
  OdValue result = content.value;
  if (content.kind == OdTableCellContent::kContentField && !content.objectId.isNull()) {
    OdDbObjectPtr object = content.objectId.safeOpenObject(OdDb::kForRead);
    if (OdDbField::cast(object.get()).isNull()) throw OdError(eNotThatKindOfClass);
    bool childTaken = false;
    if (options & kTableValueEvaluateField) {
      object.release();  // the evaluation opens the field for write
      const bool evaluated = cellValueEvaluateGuarded(content.objectId, guard, evaluate);
      object = content.objectId.safeOpenObject(OdDb::kForRead);
      if (evaluated) childTaken = cellValueOfChild(OdDbField::cast(object.get()).get(), result);
    }
    OdValue own;
    // Without a valid field value the content's stored value stays the answer.
    if (!childTaken && OdDbField::cast(object.get())->fetchValue(own) == eOk && own.hasDataType())
      result = own;
  }
  OdString text;
  if ((options & kTableValuePlainText) && result.dataType() == OdValue::kString &&
      result.getString(text)) {
    bool changed = false;
    // Text with neither character needs no multiline text object to strip it.
    if (text.find(u'\\') >= 0 || text.find(u'{') >= 0)
      text = cellValuePlainText(text, db), changed = true;
    // Only the option bits and the string type count here, so a content without a field is changed
    // too: "1,5" becomes "1.5".
    if ((options & kTableValueEvaluateField) && text.replace(u',', u'.') > 0) changed = true;
    if (changed) result = OdValue(text);
  }
  return result;
}
