// OdDbAlignedDimension: a linear dimension parallel to its extension-line points.
#pragma once

#include "db/annotation/OdDbDimension.h"

// Stores the two points the dimension runs between; no angle is kept here, since the direction
// follows from the points. Kind 1 tells it from the angular dimensions' 2 and 5.
class OdDbAlignedDimensionImpl : public OdDbDimensionImpl {
 public:
  int dimensionKind() const override { return 1; }

  OdGePoint3d m_xLine1Point;
  OdGePoint3d m_xLine2Point;
};

class OdDbAlignedDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAlignedDimension);

 protected:
  explicit OdDbAlignedDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDbAlignedDimensionPtr = OdSmartPtr<OdDbAlignedDimension>;
