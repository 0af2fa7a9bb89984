// OdDbVertex: the base of the vertices of the old polylines and meshes.
#pragma once

#include "db/core/OdDbEntity.h"

class OdDbVertex : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVertex);

 protected:
  explicit OdDbVertex(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbVertexPtr = OdSmartPtr<OdDbVertex>;
