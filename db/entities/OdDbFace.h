// OdDbFace: a 3D face of three or four corners.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbFaceImpl : public OdDbEntityImpl {
 public:
  // There is room for four corners whatever the shape; no separate count is kept for a face of
  // three.
  OdGePoint3d m_corners[4];
  // Zero, the default, marks no edge as invisible.
  OdUInt16 m_invisibleEdges = 0;
};

class OdDbFace : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFace);

 protected:
  explicit OdDbFace(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbFacePtr = OdSmartPtr<OdDbFace>;
