// OdDbPolyFaceMesh: a mesh of vertices and face records.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbPolyFaceMeshImpl : public OdDbEntityImpl {
 public:
  // Holds ids, not the entities themselves: an id has to be opened before its vertex can be read
  // or changed.
  OdDbObjectIdArray m_vertices;
};

class OdDbPolyFaceMesh : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh);

 protected:
  explicit OdDbPolyFaceMesh(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbPolyFaceMeshPtr = OdSmartPtr<OdDbPolyFaceMesh>;
