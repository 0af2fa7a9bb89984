// OdDbObjectId: how database objects refer to one another. A value type holding one pointer to
// the stub of the object (null for the null id). Queries that only look at the stub are answered
// here; opening an object through its id is the database core's (db/core/OdDbObjectOpen.h).
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdDbDatabase;
class OdDbObject;
template <class T> class OdSmartPtr;
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;

namespace OdDb {
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };
}  // namespace OdDb

class OdDbObjectId {
 public:
  constexpr OdDbObjectId() = default;
  constexpr OdDbObjectId(OdDbStub* stub) : m_id(stub) {}

  // A process-wide null id, for functions that answer "no id" by reference.
  static const OdDbObjectId kNull;

  bool isNull() const { return m_id == nullptr; }
  void setNull() { m_id = nullptr; }
  OdDbStub* stub() const { return m_id; }

  // True for the null id, for an absent object that cannot be loaded, and for an erased or
  // permanently erased one.
  bool isNullOrErased() const;
  bool isErased() const { return isNullOrErased(); }
  bool isValid() const { return !isNullOrErased(); }
  bool isUnloaded() const;
  // The stub's own database, without following a redirection.
  OdDbDatabase* databaseOfStub() const;
  // The database after one redirection step; null for a redirection without target.
  OdDbDatabase* owningDatabase() const;
  // The handle of the final stub (one redirection step); a zero handle when there is none.
  OdUInt64 handleRef() const;
  OdUInt64 handle() const { return handleRef(); }
  // The stub's own handle, no redirection.
  OdUInt64 ownHandleRef() const;
  // Replaces this id by its redirection target (one step; null when the target is missing).
  void resolveRedirect();

  // Equality by stub; ids of different databases are compared after one redirection step.
  bool sameTarget(const OdDbObjectId& other) const {
    if (m_id == other.m_id) return true;
    return m_id && other.m_id && sameTargetAcrossStubs(other);
  }
  bool differentTarget(const OdDbObjectId& other) const { return !sameTarget(other); }
  // Orders by stub address: stable for the stubs' life, but not a visible order. Code that
  // shows or saves ids orders them by handle instead.
  bool lessThan(const OdDbObjectId& other) const;

  friend bool operator==(const OdDbObjectId& a, const OdDbObjectId& b) { return a.sameTarget(b); }
  friend bool operator<(const OdDbObjectId& a, const OdDbObjectId& b) { return a.lessThan(b); }

  // ---- defined in db/core (they need the object base) ----
  // True when the stub holds an object or the database reads objects on demand and the stub
  // is loadable.
  bool isLoadedOrLoadable() const;
  // Opens the object: result code; `out` holds the object on success, null otherwise.
  OdResult tryOpenReferenced(OdDbObjectPtr& out, OdDb::OpenMode mode = OdDb::kForRead,
                             bool openErased = false) const;
  // Opens the object or throws OdError_WithId with the code and this id.
  OdDbObjectPtr openReferencedOrThrow(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // The same as openReferencedOrThrow.
  OdDbObjectPtr safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // The object or null (any failure).
  OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // True when the id is null, its object absent, erased or not openable, else the answer for
  // its owner (false for an object without owner).
  bool isErasedInOwnerChain() const;

 private:
  // Two different stubs: the same target only through a redirection between databases.
  bool sameTargetAcrossStubs(const OdDbObjectId& other) const;

  OdDbStub* m_id = nullptr;
};
