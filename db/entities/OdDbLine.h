// OdDbLine: a line segment.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// Holds a line's data apart from OdDbLine, which passes its record on to OdDbCurve. A new record
// has zero thickness and the Z axis as normal.
class OdDbLineImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_start;
  OdGePoint3d m_end;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbLine : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLine);

 protected:
  explicit OdDbLine(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbLinePtr = OdSmartPtr<OdDbLine>;
