// OdEntityContainer: the entities a complex entity owns (the vertices of a polyline, the
// attributes of a block reference). An entity's common property setters pass a value on to them
// when asked to propagate.
#pragma once

#include <functional>

class OdDbAuditInfo;
class OdDbEntity;
class OdDbObject;

class OdEntityContainer {
 public:
  virtual ~OdEntityContainer() = default;
  // Calls `apply` on every owned entity that is not erased, in order, each open for write.
  virtual void forEachOwnedEntity(const std::function<void(OdDbEntity*)>& apply) const = 0;
  // True when it holds no entity at all: a value to pass on goes nowhere (a block reference
  // being read has its attributes only after it).
  virtual bool ownsNothing() const { return false; }
  // The owner's audit hands its list over (entries, the end marker); nothing by default.
  virtual void auditOwned(OdDbObject* /*owner*/, OdDbAuditInfo* /*auditInfo*/) {}
  // After the owner was read from a file of the given version code: what the list needs to be
  // complete. The owner may hand its identity to a replacement here (an old-style polyline
  // that becomes a lightweight one).
  virtual void finishLoad(OdDbObject* /*owner*/, int /*fileVersion*/) {}
  // True when finishLoad has nothing to do for this owner: the load then leaves it closed
  // (a block reference without attributes, the most common owner of a list).
  virtual bool nothingToFinish(const OdDbObject* /*owner*/) const { return false; }
};
