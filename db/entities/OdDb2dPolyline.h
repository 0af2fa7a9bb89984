// OdDb2dPolyline: the old 2D polyline with vertex entities.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDb2dPolylineImpl : public OdDbEntityImpl {
 public:
  OdDbObjectIdArray m_vertices;
  OdInt16 m_polyType = 0;
  // The z of the whole polyline; its vertices write this value to DXF in place of their own z.
  double m_elevation = 0.0;
};

class OdDb2dPolyline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDb2dPolyline);

 protected:
  // Protected, so outside code can't construct a polyline directly.
  explicit OdDb2dPolyline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDb2dPolylinePtr = OdSmartPtr<OdDb2dPolyline>;
