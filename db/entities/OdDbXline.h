// OdDbXline: an infinite construction line.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbXlineImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_basePoint;
  // A new line runs along X, so its direction is nonzero before one is set.
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

class OdDbXline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbXline);

 protected:
  // Passes the implementation object straight up to OdDbCurve.
  explicit OdDbXline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
