// The drawing side of the field engine: the record an evaluator answers in (status, error and
// the value), and the base of the evaluators of this library, which see the field, its drawing
// and that record by their own kinds. The evaluators themselves: "AcVar" (the date, the
// drawing's creation and save dates, its file name) and "AcObjProp" (a property of an object
// of the drawing: length, area, radius, layer, text...).
#pragma once

#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/fields/OdValue.h"
#include "platform/fields/OdFdFieldEngine.h"

class OdFdFieldResultImpl : public OdFdFieldResult {
 public:
  OdValue value;
  OdInt32 status = kNotEvaluated;
  OdInt32 errorCode = 0;
  OdString errorMessage;

  // Copies the value, or clears it for null.
  void storeResultValue(const OdValue* newValue) { value = newValue ? *newValue : OdValue(); }
  void storeResultStatus(OdInt32 newStatus, OdInt32 newErrorCode,
                         const OdString& message) override {
    status = newStatus;
    errorCode = newErrorCode;
    errorMessage = message;
  }
};

// An evaluator of drawing fields: the engine's calls with the field, its drawing and the result
// record as they are. A field or record of another kind fails the call (eNotThatKindOfClass).
class OdDbFieldEvaluator : public OdFdFieldEvaluator {
 public:
  virtual void initializeField(OdDbField* /*field*/) {}
  virtual OdResult compileField(OdDbField* /*field*/, OdDbDatabase* /*database*/,
                                OdFdFieldResultImpl& result) {
    result.storeResultStatus(OdFdFieldResult::kSuccess, 0, OdString());
    return eOk;
  }
  virtual OdResult evaluateField(OdDbField* field, OdInt32 context, OdDbDatabase* database,
                                 OdFdFieldResultImpl& result) = 0;
  // By default the field's value in its format with the drawing's precision.
  virtual OdResult formatField(OdDbField* field, OdString& valueString);

  void initialize(OdRxObject* field) final;
  OdInt32 compile(OdRxObject* field, OdRxObject* database, OdFdFieldResult* result) final;
  OdInt32 evaluate(OdRxObject* field, OdInt32 context, OdRxObject* database,
                   OdFdFieldResult* result) final;
  OdInt32 format(OdRxObject* field, OdString& valueString) final;
};

// Registers this library's evaluators with the published engine, and takes them away again.
void odDbRegisterFieldEvaluators();
void odDbUnregisterFieldEvaluators();
