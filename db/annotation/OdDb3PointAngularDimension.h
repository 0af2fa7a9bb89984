// OdDb3PointAngularDimension: an angle given by its vertex and two points.
#pragma once

#include "db/annotation/OdDbDimension.h"

// Keeps the angle as three points, its vertex in m_centerPoint and one point on each side. Kind 5
// separates it from the two-line form, which is kind 2 and stores four points.
class OdDb3PointAngularDimensionImpl : public OdDbDimensionImpl {
 public:
  int dimensionKind() const override { return 5; }

  OdGePoint3d m_centerPoint;
  OdGePoint3d m_xLine1Point;
  OdGePoint3d m_xLine2Point;
};

class OdDb3PointAngularDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3PointAngularDimension);

 protected:
  explicit OdDb3PointAngularDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDb3PointAngularDimensionPtr = OdSmartPtr<OdDb3PointAngularDimension>;
