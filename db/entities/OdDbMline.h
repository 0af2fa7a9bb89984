// OdDbMline: a multiline (parallel lines along vertices).
#pragma once

#include <vector>

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// Keeps a multiline's vertices, scale, normal, justification and the id of its style, apart from
// OdDbMline, which hands the record to OdDbEntity. A new record has no vertices, scale 1 and the Z
// axis as normal.
class OdDbMlineImpl : public OdDbEntityImpl {
 public:
  double m_largest = 1.7976931348623157e308;
  double m_scale = 1.0;
  OdGePoint3d m_startPoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdUInt16 m_flags = 0;
  OdUInt8 m_justification = 1;
  OdUInt8 m_elementCount = 0;
  std::vector<OdGePoint3d> m_vertices;
  OdDbObjectId m_styleId;
};

class OdDbMline : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMline);

 protected:
  explicit OdDbMline(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbMlinePtr = OdSmartPtr<OdDbMline>;
