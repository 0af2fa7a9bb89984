// OdDbCircle: a circle.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// OdDbArcImpl derives from this record, so a change to a field or its default reaches arcs too.
class OdDbCircleImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_center;
  // Zero until set, so a new circle is a mere point.
  double m_radius = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbCircle : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCircle);

 protected:
  explicit OdDbCircle(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;
