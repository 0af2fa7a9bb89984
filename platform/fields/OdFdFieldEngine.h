// The field engine: the service ("FieldEngine") that holds the evaluators which give fields
// their values, each known by its evaluator id ("AcVar", "AcObjProp", ...), and the text a
// failed evaluation shows. The engine knows nothing of drawings: a field, its database and the
// record an evaluator answers in pass through it as kernel objects, and the evaluators, which
// live with the fields, know their kinds. A field calls its evaluator in this order:
// initialize, compile, evaluate, format; an evaluator reports success by returning 0 and giving
// the result the status 2.
#pragma once

#include <vector>
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// What an evaluator answers besides its return code: the evaluation status (1 not evaluated,
// 2 success, other values failures of the evaluator's own), an error code and a message. The
// value travels in the record the field layer derives from this one.
class OdFdFieldResult : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdFdFieldResult);
  enum Status { kNotEvaluated = 1, kSuccess = 2 };
  virtual void storeResultStatus(OdInt32 status, OdInt32 errorCode, const OdString& message) = 0;
};
using OdFdFieldResultPtr = OdSmartPtr<OdFdFieldResult>;

class OdFdFieldEvaluator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdFdFieldEvaluator);
  // The id codes name the evaluator by: the word after the code's leading backslash.
  virtual OdString evaluatorId() const = 0;
  // Whether the evaluator takes a code that names no evaluator; none does unless it says so.
  virtual bool takesCode(const OdString& /*fieldCode*/) const { return false; }
  // `field` is the field being evaluated, `database` its drawing (may be null).
  virtual void initialize(OdRxObject* field) = 0;
  virtual OdInt32 compile(OdRxObject* field, OdRxObject* database, OdFdFieldResult* result) = 0;
  virtual OdInt32 evaluate(OdRxObject* field, OdInt32 context, OdRxObject* database,
                           OdFdFieldResult* result) = 0;
  // The text of the field's value as the field shows it.
  virtual OdInt32 format(OdRxObject* field, OdString& valueString) = 0;
};
using OdFdFieldEvaluatorPtr = OdSmartPtr<OdFdFieldEvaluator>;

class OdFdFieldEngine : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdFdFieldEngine);
  static constexpr const OdChar* kServiceName = u"FieldEngine";

  // An evaluator of an id already held replaces the one held.
  void registerEvaluator(OdFdFieldEvaluator* evaluator);
  // False when no evaluator has the id.
  bool unregisterEvaluator(const OdString& evaluatorId);
  int evaluatorCount() const;
  // The evaluator of an id (compared without case), null when none has it.
  OdFdFieldEvaluatorPtr findEvaluator(const OdString& evaluatorId) const;
  // For a code that names no evaluator: the first evaluator that takes it, its id into
  // `evaluatorId`; null when none does.
  OdFdFieldEvaluatorPtr findEvaluatorForCode(const OdString& fieldCode,
                                             OdString& evaluatorId) const;

  // The text a failed evaluation leaves as the field's value: the error format, in which "%ls"
  // stands for the value shown before (at most once; the rest is taken as it stands).
  OdString errorFormat() const;
  void setErrorFormat(const OdString& format);
  OdString errorText(const OdString& previousValue) const;

 private:
  mutable OdMutex m_mutex;
  std::vector<OdFdFieldEvaluatorPtr> m_evaluators;
  OdString m_errorFormat = OdString(u"####");
};
using OdFdFieldEnginePtr = OdSmartPtr<OdFdFieldEngine>;

// The published engine, null when no module has published one.
OdFdFieldEnginePtr odFdFieldEngine();

// Registers the field classes and publishes a new engine as "FieldEngine" (once: a second start
// keeps the engine there); the stop takes it away again and unregisters the classes.
void odFdFieldEngineInit();
void odFdFieldEngineUninit();
