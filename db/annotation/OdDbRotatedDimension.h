// OdDbRotatedDimension: a linear dimension measured along a direction.
#pragma once

#include "db/annotation/OdDbDimension.h"

// The record answers dimension kind 0 and holds the two extension line points; the entity class
// below adds no behaviour to OdDbDimension and takes its record through a protected constructor.
class OdDbRotatedDimensionImpl : public OdDbDimensionImpl {
 public:
  int dimensionKind() const override { return 0; }

  OdGePoint3d m_xLine1Point;
  OdGePoint3d m_xLine2Point;
};

class OdDbRotatedDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRotatedDimension);

 protected:
  explicit OdDbRotatedDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDbRotatedDimensionPtr = OdSmartPtr<OdDbRotatedDimension>;
