// OdDbRadialDimension: the radius of a circle or arc.
#pragma once

#include "db/annotation/OdDbDimension.h"

// The record answers dimension kind 4 and adds its points to those of the common dimension record;
// the entity class below receives that record through its protected constructor.
class OdDbRadialDimensionImpl : public OdDbDimensionImpl {
 public:
  int dimensionKind() const override { return 4; }

  OdGePoint3d m_center;
  OdGePoint3d m_chordPoint;
};

class OdDbRadialDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRadialDimension);

 protected:
  explicit OdDbRadialDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDbRadialDimensionPtr = OdSmartPtr<OdDbRadialDimension>;
