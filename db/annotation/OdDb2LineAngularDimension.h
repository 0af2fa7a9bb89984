// OdDb2LineAngularDimension: an angle between two lines.
#pragma once

#include "db/annotation/OdDbDimension.h"

// Keeps the two measured lines as four separate points, a start and an end for each. The kind
// number 2 sets this data apart from the aligned (1) and three-point (5) dimensions.
class OdDb2LineAngularDimensionImpl : public OdDbDimensionImpl {
 public:
  int dimensionKind() const override { return 2; }

  OdGePoint3d m_xLine1Start;
  OdGePoint3d m_xLine1End;
  OdGePoint3d m_xLine2Start;
  OdGePoint3d m_xLine2End;
};

class OdDb2LineAngularDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDb2LineAngularDimension);

 protected:
  explicit OdDb2LineAngularDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDb2LineAngularDimensionPtr = OdSmartPtr<OdDb2LineAngularDimension>;
