// OdDb2dVertex: a vertex of a 2D polyline.
#pragma once

#include "db/core/OdDbEntityImpl.h"
#include "db/entities/OdDbVertex.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDb2dVertexImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_position;
  // Both widths are 0 or more once reading is done; the DXF readers use -1 for a while as "not
  // given".
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  // Tangent of a quarter of the arc's angle: 0 is straight, 1 a semicircle.
  double m_bulge = 0.0;
  OdUInt8 m_vertexFlags = 0;
};

class OdDb2dVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDb2dVertex);

 protected:
  explicit OdDb2dVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
};
using OdDb2dVertexPtr = OdSmartPtr<OdDb2dVertex>;
