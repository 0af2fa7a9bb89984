// The base of the B-rep access classes: a small value that holds one B-rep access interface of
// the solid model (not owned) and the subentity path of the solid it was reached from, shared
// by every entity and traverser derived from the same owner. Copies share the path.
//
// Queries on an unbound entity (no interface) throw OdBrException 3021 unless they say
// otherwise.
#pragma once

#include <memory>
#include <vector>
#include "modeler/model/topology/OdIBr.h"
#include "modeler/render/OdBrException.h"
#include "modeler/render/OdSubentityPath.h"
#include "platform/kernel/OdTypes.h"

class OdBrBrep;

// The object ids of a subentity path, shared by the entities reached from one owner.
using OdBrSharedPath = std::shared_ptr<const std::vector<OdDbStub*>>;

class OdBrEntity {
 public:
  OdBrEntity() = default;
  OdBrEntity(const OdBrEntity&) = default;
  OdBrEntity& operator=(const OdBrEntity&) = default;
  virtual ~OdBrEntity() = default;

  // Two unbound entities are equal; a bound and an unbound one are not. Never throws.
  bool isEqualTo(const OdBrEntity* other) const;
  // No interface, or the interface says it is null. Never throws.
  bool isNull() const;
  // The whole model the entity belongs to.
  bool getBrep(OdBrBrep& brep) const;
  int getFlags() const;
  OdUInt64 getTag() const;
  // Binds the entity to the part of `brep` the path names and keeps the path's ids: type 0 the
  // model itself, 1 to 3 its face, edge or vertex of that index. 189 when there is none or the
  // type is another; the entity then stays as it was bound.
  OdBrErrorStatus setSubentPath(const OdBrBrep& brep, const OdSubentityPath& path);
  // The kept ids with the entity's own (type, index). 121 unbound or without ids, 39 when the
  // interface has no subentity identity. Never throws.
  OdBrErrorStatus getSubentPath(OdSubentityPath& path) const;

  // The interface behind the entity, null while unbound.
  OdIBrEntity* brInterface() const { return m_impl; }
  const OdBrSharedPath& sharedPath() const { return m_path; }
  // How traversers and queries bind the entities they hand out.
  void bindTo(OdIBrEntity* impl, const OdBrSharedPath& path) {
    m_impl = impl;
    m_path = path;
  }

 protected:
  // The interface as its kind T; OdBrException 3021 when unbound or of another kind.
  template <class T>
  T* checked() const {
    T* typed = odIBrAs<T>(m_impl);
    if (!typed) throw OdBrException(kBrErrUnbound);
    return typed;
  }

 private:
  OdIBrEntity* m_impl = nullptr;
  OdBrSharedPath m_path;
};
