// OdDbArc: an arc; its record extends the circle's.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/entities/OdDbCircle.h"

class OdDbArcImpl : public OdDbCircleImpl {
 public:
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
};

class OdDbArc : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbArc);

 protected:
  explicit OdDbArc(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbArcPtr = OdSmartPtr<OdDbArc>;
