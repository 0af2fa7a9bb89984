// A field asks the field engine for its evaluator, which compiles its code when the code is
// assigned and evaluates it when a caller asks (a table bringing its cells up to date). Texts
// never ask: they show the value the field last stored.
#include "db/annotation/fields/OdDbFieldEvaluator.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// compileField looks up the referred object's id in the field's data under this key.
// assignFieldCode spares this one entry when it drops the rest of the data, so it is still there
// for the compile that follows.
const OdChar* const kObjectPropertyKey = u"ObjectPropertyId";

// The field's evaluator: by its evaluator id, or the first that takes its code (which then
// names it). Null without an engine or an evaluator.
OdFdFieldEvaluatorPtr evaluatorOfField(const OdFdFieldEnginePtr& engine, OdDbField* field) {
  if (engine.isNull()) return {};
  const OdString id = field->evaluatorId();
  // An id the field already has decides alone: when the engine does not know it the answer is
  // null, and the code is not tried against other evaluators.
  if (!id.isEmpty()) return engine->findEvaluator(id);
  OdString found;
  OdFdFieldEvaluatorPtr evaluator = engine->findEvaluatorForCode(field->fieldCode(), found);
  if (!evaluator.isNull()) field->setEvaluatorId(found);
  return evaluator;
}

// The quoted format after "\f" in a code (a quote preceded by a backslash does not end it);
// empty when the code has none.
bool fieldFormatOptionOf(const OdString& code, OdString& format) {
  // For \AcVar Date \f "M/d/yyyy" the result is M/d/yyyy without its quotes. On false `format`
  // keeps what it held, so the callers ask only while theirs is empty.
  const int option = code.find(OdString(u"\\f"));
  if (option < 0) return false;
  const int open = code.find(u'"', option);
  if (open < 0) return false;
  for (int close = open + 1; close < code.getLength(); ++close) {
    if (code[close] != u'"' || code[close - 1] == u'\\') continue;
    format = code.mid(open + 1, close - open - 1);
    return true;
  }
  return false;
}

// The object the compiled code refers to as the object list's first entry: the first
// "%<\_ObjId n>%" marker with a number becomes "%<\_ObjIdx 0>%".
OdString codeWithFirstObjectIndexed(const OdString& code) {
  const OdString marker(u"%<\\_ObjId ");
  const int at = code.find(marker);
  if (at < 0) return code;
  const int number = at + marker.getLength();
  const int end = code.find(OdString(u">%"), number);
  if (end <= number) return code;
  // The cut falls before the blank: from %<\_ObjId 52>% it keeps %<\_ObjId, adds x 0 and continues
  // at >%, which gives %<\_ObjIdx 0>%.
  const int idText = at + OdString(u"%<\\_ObjId").getLength();
  return code.left(idText) + OdString(u"x 0") + code.mid(end);
}
}  // namespace

OdInt32 OdDbField::evaluationStatus() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_evaluationStatus;
}
OdInt32 OdDbField::evaluationErrorCode() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_evaluationErrorCode;
}
OdString OdDbField::evaluationErrorMessage() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_evaluationErrorMessage;
}
OdInt32 OdDbField::fieldState() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_fieldState;
}

// Builds the format to show the value with and leaves the stored one alone. A double with format
// %lu2 in a drawing whose luprec is 4 gives %lu2%pr4. Other kinds of value, a field outside a
// drawing and a format that already has %pr get nothing added.
OdString OdDbField::formatWithDefaultPrecision() const {
  assertReadEnabled();
  const OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  OdString format = field->m_formatString;
  if (format.isEmpty()) fieldFormatOptionOf(field->m_fieldCode, format);
  const OdInt32 type = field->m_value.dataType();
  const OdDbDatabase* database = hostDatabase();
  const bool measured =
      type == OdValue::kDouble || type == OdValue::kPoint || type == OdValue::k3dPoint;
  if (!measured || !database || format.find(OdString(u"%pr")) >= 0) return format;
  const OdDbDatabaseImpl* drawing = OdDbDatabaseImpl::getImpl(database);
  const int precision = field->m_value.unitType() == OdValue::kAngle ? drawing->m_header.auprec
                                                                     : drawing->m_header.luprec;
  OdString suffix;
  suffix.format(u"%%pr%d", precision);
  return format + suffix;
}

void OdDbField::applyDefaultPrecision() {
  assertWriteEnabled();
  OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  // The field's own format is stored without the added precision and only the value's copy gets
  // it, so the next call reads the drawing's setting afresh.
  if (field->m_formatString.isEmpty())
    fieldFormatOptionOf(field->m_fieldCode, field->m_formatString);
  field->m_value.setFormatString(formatWithDefaultPrecision());
}

// The field state becomes 1 once the evaluator has initialized the field and 2 only after a
// successful compile, so a failed one stays at 1 with its error kept. Without an evaluator the
// status becomes 4, for which composeFieldCode(2) gives the stored text as it is.
void OdDbFieldImpl::compileField(OdDbField* field) {
  OdDbFieldImpl* impl = OdDbFieldImpl::getImpl(field);
  const OdFdFieldEvaluatorPtr evaluator = evaluatorOfField(odFdFieldEngine(), field);
  if (evaluator.isNull()) {
    impl->m_evaluationStatus = 4;
    return;
  }
  evaluator->initialize(field);
  impl->m_fieldState = 1;
  OdSmartPtr<OdFdFieldResultImpl> result = OdRxObjectImpl<OdFdFieldResultImpl>::createObject();
  const OdInt32 code = evaluator->compile(field, field->hostDatabase(), result.get());
  // Both answers must agree: the record starts as not evaluated, so an evaluator that returns 0
  // without filling it in counts as failed.
  if (code != 0 || result->status != OdFdFieldResult::kSuccess) {
    impl->m_evaluationErrorCode = result->errorCode;
    impl->m_evaluationErrorMessage = result->errorMessage;
  } else {
    impl->m_fieldState = 2;
    OdDbObjectId referred;
    if (field->fetchData(kObjectPropertyKey).getObjectId(referred) && !referred.isNull()) {
      // The object list and the code change together: the rewritten marker says entry 0, so the id
      // has to be there. Later entries keep their places.
      if (impl->m_objectIds.isEmpty())
        impl->m_objectIds.append(referred);
      else
        impl->m_objectIds[0] = referred;
      impl->m_fieldCode = codeWithFirstObjectIndexed(impl->m_fieldCode);
    }
  }
  impl->m_evaluationStatus = result->status;
}

OdResult OdDbField::evaluate(OdInt32 context, OdDbDatabase* database, int* foundCount,
                             int* evaluatedCount) {
  assertWriteEnabled();
  if (foundCount) ++*foundCount;
  OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  // A context of 0 evaluates regardless of the options; otherwise one shared bit is enough.
  // Context 4 with options 3 shares none, so the field is counted as found, not as evaluated, and
  // keeps its text.
  if (context != 0 && !(context & field->m_evaluationOptions)) return eOk;
  if (!database) database = hostDatabase();
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  const OdFdFieldEvaluatorPtr evaluator = evaluatorOfField(engine, this);
  if (evaluator.isNull()) {
    field->m_evaluationStatus = 4;
    return eOk;
  }
  OdSmartPtr<OdFdFieldResultImpl> result = OdRxObjectImpl<OdFdFieldResultImpl>::createObject();
  const OdInt32 code = evaluator->evaluate(this, context, database, result.get());
  field->m_evaluationStatus = result->status;
  field->m_evaluationErrorCode = result->errorCode;
  field->m_evaluationErrorMessage = result->errorMessage;
  if (code != 0 || result->status != OdFdFieldResult::kSuccess) {
    // A failure replaces the shown text but leaves the stored value and the field state. `engine`
    // is not null here, since the evaluator came from it.
    field->m_valueString = engine->errorText(field->m_valueString);
    return code != 0 ? OdResult(code) : eInvalidInput;
  }
  if (evaluatedCount) ++*evaluatedCount;
  field->m_fieldState = 8;
  if (field->m_formatString.isEmpty())
    fieldFormatOptionOf(field->m_fieldCode, field->m_formatString);
  // Value and format have to be in place before format() runs, because the default formatField
  // reads both back from the field. Should it fail, the stored text is empty and
  // composeFieldCode(2) formats the value instead.
  field->m_value = result->value;
  field->m_value.setFormatString(field->m_formatString);
  OdString shown;
  evaluator->format(this, shown);
  field->m_valueString = shown;
  // The object showing the field takes the new text when it closes.
  if (const OdDbObjectId owner = owningObjectId(); !owner.isNull()) {
    OdDbObjectPtr holder;
    if (owner.tryOpenReferenced(holder, OdDb::kForWrite) == eOk) holder->assertWriteEnabled();
  }
  return eOk;
}

// A failing field does not stop the rest, and the first failure is what the caller gets: eOk,
// eInvalidInput, eOk return eInvalidInput. Ids that are null, do not open for write or are not
// fields are passed over uncounted.
OdResult odDbEvaluateFields(OdDbDatabase* database, OdInt32 context,
                            const OdDbObjectIdArray& fieldIds, int* foundCount,
                            int* evaluatedCount) {
  OdResult first = eOk;
  for (const OdDbObjectId& id : fieldIds) {
    OdDbObjectPtr object;
    if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForWrite) != eOk) continue;
    OdDbField* field = OdDbField::cast(object.get()).get();
    if (!field) continue;
    const OdResult result = field->evaluate(context, database, foundCount, evaluatedCount);
    if (first == eOk) first = result;
  }
  return first;
}

// ---- the evaluators' calls as the engine makes them ------------------------------------------

namespace {
OdDbField* drawingFieldOf(OdRxObject* object) {
  OdDbField* field = dynamic_cast<OdDbField*>(object);
  if (!field) throw OdError(eNotThatKindOfClass);
  return field;
}
OdFdFieldResultImpl& drawingResultOf(OdFdFieldResult* result) {
  OdFdFieldResultImpl* record = dynamic_cast<OdFdFieldResultImpl*>(result);
  if (!record) throw OdError(eNotThatKindOfClass);
  return *record;
}
}  // namespace

void OdDbFieldEvaluator::initialize(OdRxObject* field) { initializeField(drawingFieldOf(field)); }

// A database that is null or of another kind reaches the evaluator as null instead of throwing, so
// an evaluator has to test it, as AcVar does before it reads the drawing's dates.
OdInt32 OdDbFieldEvaluator::compile(OdRxObject* field, OdRxObject* database,
                                    OdFdFieldResult* result) {
  return compileField(drawingFieldOf(field), dynamic_cast<OdDbDatabase*>(database),
                      drawingResultOf(result));
}

OdInt32 OdDbFieldEvaluator::evaluate(OdRxObject* field, OdInt32 context, OdRxObject* database,
                                     OdFdFieldResult* result) {
  return evaluateField(drawingFieldOf(field), context, dynamic_cast<OdDbDatabase*>(database),
                       drawingResultOf(result));
}

OdInt32 OdDbFieldEvaluator::format(OdRxObject* field, OdString& valueString) {
  return formatField(drawingFieldOf(field), valueString);
}

OdResult OdDbFieldEvaluator::formatField(OdDbField* field, OdString& valueString) {
  OdValue value;
  if (field->fetchValue(value) != eOk) return eNotApplicable;
  valueString = value.format(field->formatWithDefaultPrecision(), 0, field->hostDatabase());
  return eOk;
}
