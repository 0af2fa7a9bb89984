// OdDbLeader: a leader line with an arrowhead.
#pragma once

#include <vector>

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbLeaderImpl : public OdDbEntityImpl {
 public:
  // Done in the constructor, so the context data setting holds for each leader record from the
  // start.
  OdDbLeaderImpl() { setContextDataSet(); }

  std::vector<OdGePoint3d> m_vertices;
  OdDbObjectId m_dimStyleId;
  OdDbObjectId m_annotationId;
  // A new leader has no vertices and takes the world Z axis as its normal.
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbLeader : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLeader);

 protected:
  explicit OdDbLeader(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDbLeaderPtr = OdSmartPtr<OdDbLeader>;
