// OdDbTrace: a filled quadrilateral (old traces).
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// OdDbSolidImpl derives from this record, so a field added here, or a default changed, affects
// solids as well as traces.
class OdDbTraceImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_corners[4];
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbTrace : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTrace);

 protected:
  explicit OdDbTrace(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbTracePtr = OdSmartPtr<OdDbTrace>;
