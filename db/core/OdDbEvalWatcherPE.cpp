/*
 * Looks up the extension attached to a watcher's class and passes the two notifications on to it;
 * a null watcher, or a class without the extension, makes the call do nothing.
 */
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEvalWatcherPE, OdRxObject)

namespace {
OdDbEvalWatcherPEPtr evalWatcherOf(const OdDbObject* object) {
  // desc() is null while the class is not registered, so it is tested before getX is asked for it.
  if (!object || !OdDbEvalWatcherPE::desc()) return OdDbEvalWatcherPEPtr();
  return OdDbEvalWatcherPE::cast(object->isA()->getX(OdDbEvalWatcherPE::desc()).get());
}
}  // namespace

void odNotifyEvalWatcherModified(OdDbObject* watcher, const OdDbObject* changed) {
  if (OdDbEvalWatcherPEPtr pe = evalWatcherOf(watcher)) pe->watchedObjectModified(watcher, changed);
}

void odNotifyEvalWatcherAux(OdDbObject* watcher, int flag) {
  if (OdDbEvalWatcherPEPtr pe = evalWatcherOf(watcher)) pe->auxiliaryNotify(watcher, flag);
}

void odDbRegisterEvalWatcherClass() {
  // The desc() test lets a repeated call pass without registering twice.
  if (!OdDbEvalWatcherPE::desc()) OdDbEvalWatcherPE::rxInitClass();
}

void odDbUnregisterEvalWatcherClass() {
  if (OdDbEvalWatcherPE::desc()) OdDbEvalWatcherPE::rxUninitClass();
}
