// OdDbEllipse: an ellipse or elliptical arc.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbEllipseImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_center;
  OdGeVector3d m_majorAxis = OdGeVector3d::kXAxis;
  // With ratio 1 both axes have the length of m_majorAxis, so a new object is round.
  double m_radiusRatio = 1.0;
  double m_startAngle = 0.0;
  // One full turn (2*pi) in radians; together with the start angle 0 it makes a new object a
  // closed ellipse.
  double m_endAngle = 6.283185307179586;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbEllipse : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEllipse);

 protected:
  explicit OdDbEllipse(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;
