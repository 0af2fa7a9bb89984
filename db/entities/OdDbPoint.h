// OdDbPoint: a point entity.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "db/core/OdDbPlanarPart.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbPointImpl : public OdDbEntityImpl {
 public:
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_thickness = 0.0;
  OdGePoint3d m_position;
  double m_xAxisAngle = 0.0;

  // Moves the plane with the point (see odDbTransformPlanarPart).
  OdResult transformPlanarPart(const OdGeMatrix3d& xform) {
    // Only the normal and the thickness are handed over. m_position and m_xAxisAngle are not
    // touched here, so a caller transforming the whole point has to deal with them separately.
    return odDbTransformPlanarPart(m_normal, m_thickness, xform);
  }
};

class OdDbPoint : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPoint);

 protected:
  explicit OdDbPoint(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbPointPtr = OdSmartPtr<OdDbPoint>;
