// OdDb3dPolylineVertex: a vertex of a 3D polyline.
#pragma once

#include "db/core/OdDbEntityImpl.h"
#include "db/entities/OdDbVertex.h"

class OdDb3dPolylineVertexImpl : public OdDbEntityImpl {
 public:
};

class OdDb3dPolylineVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);

 protected:
  // Protected, so outside code can't construct a vertex directly; the record given is passed on
  // unchanged to OdDbVertex.
  explicit OdDb3dPolylineVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
};
using OdDb3dPolylineVertexPtr = OdSmartPtr<OdDb3dPolylineVertex>;
