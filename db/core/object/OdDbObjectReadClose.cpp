// The close of an object a drawing's reader has just filled (OdDbObject::releaseAfterRead).
// Every object of a drawing is closed this way once made and once read: the ordinary close
// spends most of its work on events nobody can listen to yet and on opening the owner for write.
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbNotify.h"
#include "db/core/object/OdDbObject.h"

using namespace OdDbStatus;

namespace {

// The opens and flags that ask for the ordinary close.
constexpr OdUInt32 kReadCloseRefusingFlags = kOpenForNotify | kOpenForUndo | kNotifying;

// The object's own part of the condition: the reader holds the only reference beside the
// stub, the object is open for write without a notify or undo open, and no reactor listens
// (the owner dictionary of a dictionary entry, its persistent reactor, hears none of its
// events when it is a plain dictionary).
bool readObjectClosesPlainly(const OdDbObject* object) {
  const OdDbObjectImpl* impl = object->impl();
  if (impl->m_nRefCounter.load() != 2 || !impl->isSet(kOpenForWrite) ||
      impl->isSet(kReadCloseRefusingFlags))
    return false;
  const OdDbObjectRareFields* rare = impl->rareIfAny();
  if (!rare || (rare->m_transientReactors.isEmpty() && rare->m_persistentReactors.isEmpty()))
    return true;
  return !OdDbNotify::objectHasListeners(object);
}

// What flushCloseNotifications leaves in the flags when nobody listens. The owner is not told
// (subObjectModified): the owners that follow their sub-objects, old-style polylines with a
// vertex cache, make that cache only once the load is over.
void settleFlagsAfterRead(OdDbObjectImpl* impl, OdDbStub* stub) {
  if (!impl->isSet(kModified | kGraphicsModified)) return;
  const bool erasedNow = stub->hasFlag(OdDbStubFlags::kErasedMask);
  if (erasedNow != impl->isSet(kErasedAtOpen)) impl->setFlags(kErasedAtOpen, erasedNow);
  if (impl->isSet(kModified)) stub->setFlags(OdDbStubFlags::kModified, true);
  impl->setFlags(kNewObject, false);
  impl->setModified(false);
  stub->setFlags(OdDbStubFlags::kLoadedUnchanged, false);
}

}  // namespace

void OdDbObject::releaseAfterRead() {
  OdDbObjectImpl* impl = m_pImpl;
  OdDbStub* stub = impl->m_pStub;
  const OdDbDatabaseLink* link = stub ? stub->link() : nullptr;
  if (!link || stub->hasFlag(OdDbStubFlags::kDatabaseStub) || !readObjectClosesPlainly(this) ||
      !link->closesReadObjectsPlainly()) {
    dropReference();
    return;
  }
  runCloseHook();
  // A hook that made someone listen, or kept the object, gets the ordinary notifications.
  if (readObjectClosesPlainly(this))
    settleFlagsAfterRead(impl, stub);
  else if (impl->isSet(kOpenForWrite)) flushCloseNotifications();
  impl->setFlags(kOpenForWrite | kNewObject, false);
  // The hook may have taken a reference of its own: the object then stays open for it.
  if (impl->m_nRefCounter.load(std::memory_order_relaxed) == 2) {
    impl->applyOpenMode(-1);
    // The reader's reference and the stub's alone, in a database that is being read in no
    // multi-threaded mode: no other thread can reach the object, and its count goes down as a
    // plain store (as its binding to the stub raised it), without a locked instruction for
    // each object of the drawing.
    impl->m_nRefCounter.store(1, std::memory_order_relaxed);
    return;
  }
  impl->m_nRefCounter.fetch_sub(1);
}
