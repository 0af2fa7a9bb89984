// OdDbPolygonMeshVertex: a vertex of a polygon mesh.
#pragma once

#include "db/core/OdDbEntityImpl.h"
#include "db/entities/OdDbVertex.h"

// Adds no fields to the common entity record; the type of its own lets the class registration name
// a record for this vertex.
class OdDbPolygonMeshVertexImpl : public OdDbEntityImpl {
 public:
};

class OdDbPolygonMeshVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);

 protected:
  explicit OdDbPolygonMeshVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
};
using OdDbPolygonMeshVertexPtr = OdSmartPtr<OdDbPolygonMeshVertex>;
