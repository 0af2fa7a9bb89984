// OdDbFcf: a feature control frame (geometric tolerance).
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbFcfImpl : public OdDbEntityImpl {
 public:
  // Done in the constructor, so the context data setting holds for each frame record from the
  // start.
  OdDbFcfImpl() { setContextDataSet(); }

  OdGePoint3d m_location;
  // By default the frame lies parallel to the world XY plane and reads along X.
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  OdString m_text;
  OdDbObjectId m_dimStyleId;
};

class OdDbFcf : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFcf);

 protected:
  explicit OdDbFcf(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbFcfPtr = OdSmartPtr<OdDbFcf>;
