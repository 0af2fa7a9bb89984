// OdDbRay: a half-infinite line.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbRayImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_basePoint;
  // Starts as the x axis because a zero vector would give the ray no direction. The record itself
  // does not normalise what is assigned.
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

class OdDbRay : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRay);

 protected:
  explicit OdDbRay(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbRayPtr = OdSmartPtr<OdDbRay>;
