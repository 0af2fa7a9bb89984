// Sending object and database events. Each pass works on a snapshot of the listener list (the
// arrays share their buffer, so the snapshot is one reference): a listener removed during the
// pass hears nothing more of it, one added during the pass hears nothing of it.
#pragma once

#include <functional>

#include "db/core/object/OdDbObject.h"

namespace OdDbNotify {
// Whether the object has a transient or persistent reactor; whether its database has a reactor.
bool objectHasListeners(const OdDbObject* object);
bool databaseHasListeners(const OdDbObject* object);

// The event to the object's transient reactors, then to its persistent reactors (each opened for
// notify, erased allowed; the object itself and ids that cannot be opened are skipped). Status
// bit 0x800 is set for the pass and cleared again also when a listener throws.
void sendObjectEvent(OdDbObject* object, const std::function<void(OdDbObjectReactor*)>& toTransient,
                     const std::function<void(OdDbObject*)>& toPersistent);
// The event to every database reactor of the object's database that is still registered.
void sendDatabaseEvent(
    const OdDbObject* object,
    const std::function<void(OdDbDatabaseReactor*, const OdDbDatabase*)>& toReactor);

// The same, sent only when someone listens: every object a drawing's read makes is closed
// with its events, and almost none has a listener, so the event costs one check then.
template <class ToTransient, class ToPersistent>
void objectEvent(OdDbObject* object, ToTransient&& toTransient, ToPersistent&& toPersistent) {
  if (objectHasListeners(object)) sendObjectEvent(object, toTransient, toPersistent);
}
template <class ToReactor>
void databaseEvent(const OdDbObject* object, ToReactor&& toReactor) {
  if (databaseHasListeners(object)) sendDatabaseEvent(object, toReactor);
}
}  // namespace OdDbNotify
