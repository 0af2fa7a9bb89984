// OdDbPolyFaceMeshVertex: a vertex of a polyface mesh.
#pragma once

#include "db/core/OdDbEntityImpl.h"
#include "db/entities/OdDbVertex.h"

class OdDbPolyFaceMeshVertexImpl : public OdDbEntityImpl {
 public:
};

class OdDbPolyFaceMeshVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

 protected:
  // The record is made before the object and passed down through OdDbVertex to the entity, which
  // is why no default constructor exists.
  explicit OdDbPolyFaceMeshVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
};
using OdDbPolyFaceMeshVertexPtr = OdSmartPtr<OdDbPolyFaceMeshVertex>;
