// OdDbBlockReference: an insertion of a block. Only its placement so far.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbBlockReferenceImpl : public OdDbEntityImpl {
 public:
  // Sets up the context data set at construction, before any field is read or set.
  OdDbBlockReferenceImpl() { setContextDataSet(); }

  // Null until the reference is bound to a block.
  OdDbObjectId m_blockId;
  OdGePoint3d m_position;
  OdGeScale3d m_scale;
  double m_rotation = 0.0;
  // Direction of the insertion's plane; the default Z axis makes it parallel to the XY plane.
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbBlockReference : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockReference);

 protected:
  explicit OdDbBlockReference(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;
