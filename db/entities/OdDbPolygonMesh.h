// OdDbPolygonMesh: an M by N mesh of vertices.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbPolygonMeshImpl : public OdDbEntityImpl {
 public:
  OdDbObjectIdArray m_vertices;
  // The two sizes are kept apart from the vertex list, and nothing in this record ties their
  // product to the length of m_vertices.
  OdInt16 m_mSize = 0;
  OdInt16 m_nSize = 0;
};

class OdDbPolygonMesh : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolygonMesh);

 protected:
  explicit OdDbPolygonMesh(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbPolygonMeshPtr = OdSmartPtr<OdDbPolygonMesh>;
