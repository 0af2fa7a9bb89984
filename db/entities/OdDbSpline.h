// OdDbSpline: a NURBS curve.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbSplineImpl : public OdDbEntityImpl {
 public:
  // Cubic unless set otherwise. A NURBS curve of degree d needs at least d + 1 control points, so
  // four for this default.
  OdInt16 m_degree = 3;
  OdUInt16 m_splineFlags = 0;
};

class OdDbSpline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSpline);

 protected:
  explicit OdDbSpline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;
