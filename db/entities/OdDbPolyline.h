// OdDbPolyline: the lightweight polyline.
#pragma once

#include <vector>

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbPolylineImpl : public OdDbEntityImpl {
 public:
  // Points are in the plane of m_normal, raised along it by m_elevation; they are not world
  // coordinates.
  std::vector<OdGePoint2d> m_points;
  // Bulge i shapes the segment from point i to the next: 0 is straight, 1 a counterclockwise half
  // circle.
  std::vector<double> m_bulges;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  bool m_closed = false;
};

class OdDbPolyline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolyline);

 protected:
  explicit OdDbPolyline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;
