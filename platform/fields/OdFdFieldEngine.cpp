/*
 * Keeps a list of field evaluators, found by id without regard to case or by asking each whether
 * it takes a field code, and makes the text shown for a field in error. The engine itself is
 * published as a service: odFdFieldEngineInit registers the classes and puts it there,
 * odFdFieldEngine fetches it, and odFdFieldEngineUninit undoes both. The methods that touch the
 * list or the error format hold m_mutex while they do.
 */
#include "platform/fields/OdFdFieldEngine.h"
#include <algorithm>
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdFdFieldResult, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdFdFieldEvaluator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdFdFieldEngine, OdRxObject)

namespace {
// True only while the service is one that odFdFieldEngineInit put there, so that the uninit does
// not remove an engine published by other code.
bool g_publishedFieldEngine = false;
}  // namespace

void OdFdFieldEngine::registerEvaluator(OdFdFieldEvaluator* evaluator) {
  if (!evaluator) return;
  const OdString id = evaluator->evaluatorId();
  OdMutexAutoLock lock(m_mutex);
  for (OdFdFieldEvaluatorPtr& held : m_evaluators)
    if (held->evaluatorId().iCompare(id) == 0) {
      // The new evaluator takes the old one's place in the list. That order counts, as
      // findEvaluatorForCode returns the first that takes the code.
      held = evaluator;
      return;
    }
  m_evaluators.emplace_back(evaluator);
}

bool OdFdFieldEngine::unregisterEvaluator(const OdString& evaluatorId) {
  OdMutexAutoLock lock(m_mutex);
  const auto held = std::find_if(m_evaluators.begin(), m_evaluators.end(),
                                 [&](const OdFdFieldEvaluatorPtr& evaluator) {
                                   return evaluator->evaluatorId().iCompare(evaluatorId) == 0;
                                 });
  if (held == m_evaluators.end()) return false;
  m_evaluators.erase(held);
  return true;
}

int OdFdFieldEngine::evaluatorCount() const {
  OdMutexAutoLock lock(m_mutex);
  return int(m_evaluators.size());
}

OdFdFieldEvaluatorPtr OdFdFieldEngine::findEvaluator(const OdString& evaluatorId) const {
  if (evaluatorId.isEmpty()) return {};
  OdMutexAutoLock lock(m_mutex);
  for (const OdFdFieldEvaluatorPtr& evaluator : m_evaluators)
    if (evaluator->evaluatorId().iCompare(evaluatorId) == 0) return evaluator;
  return {};
}

// takesCode runs with m_mutex held. evaluatorId is written only on a match and otherwise keeps
// what the caller had in it.
OdFdFieldEvaluatorPtr OdFdFieldEngine::findEvaluatorForCode(const OdString& fieldCode,
                                                            OdString& evaluatorId) const {
  OdMutexAutoLock lock(m_mutex);
  for (const OdFdFieldEvaluatorPtr& evaluator : m_evaluators)
    if (evaluator->takesCode(fieldCode)) {
      evaluatorId = evaluator->evaluatorId();
      return evaluator;
    }
  return {};
}

OdString OdFdFieldEngine::errorFormat() const {
  OdMutexAutoLock lock(m_mutex);
  return m_errorFormat;
}

void OdFdFieldEngine::setErrorFormat(const OdString& format) {
  OdMutexAutoLock lock(m_mutex);
  m_errorFormat = format;
}

OdString OdFdFieldEngine::errorText(const OdString& previousValue) const {
  // The format is the user's: it is not handed to a printf-like formatter, so that its other
  // percent signs stay text.
  OdString text = errorFormat();
  const int at = text.find(OdString(u"%ls"));
  if (at < 0) return text;
  // Only the first marker is replaced, and 3 is its length: "Bad %ls, 50%" with the value "12"
  // gives "Bad 12, 50%". A format without the marker is returned as it is, without the value.
  return text.left(at) + previousValue + text.mid(at + 3);
}

OdFdFieldEnginePtr odFdFieldEngine() {
  return OdFdFieldEnginePtr::queryOrNull(odrxGetService(OdFdFieldEngine::kServiceName).get());
}

void odFdFieldEngineInit() {
  if (!OdFdFieldResult::desc()) OdFdFieldResult::rxInitClass();
  if (!OdFdFieldEvaluator::desc()) OdFdFieldEvaluator::rxInitClass();
  if (!OdFdFieldEngine::desc()) OdFdFieldEngine::rxInitClass();
  // A second call, or an engine already published, leaves the service and the flag as they are.
  if (!odrxGetService(OdFdFieldEngine::kServiceName).isNull()) return;
  OdFdFieldEnginePtr engine = OdRxObjectImpl<OdFdFieldEngine>::createObject();
  odrxPutService(OdFdFieldEngine::kServiceName, engine.get());
  g_publishedFieldEngine = true;
}

void odFdFieldEngineUninit() {
  if (g_publishedFieldEngine) {
    odrxRemoveService(OdFdFieldEngine::kServiceName);
    g_publishedFieldEngine = false;
  }
  // The classes go in the reverse of the order they were registered in, after the service is
  // removed. The desc() tests let this run when some of them are not registered.
  if (OdFdFieldEngine::desc()) OdFdFieldEngine::rxUninitClass();
  if (OdFdFieldEvaluator::desc()) OdFdFieldEvaluator::rxUninitClass();
  if (OdFdFieldResult::desc()) OdFdFieldResult::rxUninitClass();
}
