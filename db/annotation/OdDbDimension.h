// OdDbDimension: the base of the dimensions. Every dimension record answers a constant kind code:
// rotated 0 (also the base), aligned 1, two-line angular 2, diametric 3, radial 4, three-point
// angular 5, ordinate 6 (the DXF dimension types), arc length 8, large radial 9.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDimensionImpl : public OdDbEntityImpl {
 public:
  OdDbDimensionImpl() { setContextDataSet(); }

  virtual int dimensionKind() const { return 0; }

  OdGePoint3d m_textPosition;
  OdGePoint3d m_definingPoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdDbObjectId m_dimStyleId;
  OdDbObjectId m_blockId;
  OdString m_dimensionText;
};

class OdDbDimension : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimension);

  // The kind code of the dimension record (see above).
  int dimensionKind() const;

 protected:
  explicit OdDbDimension(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;
