// OdDbDiametricDimension: the diameter of a circle or arc.
#pragma once

#include "db/annotation/OdDbDimension.h"

class OdDbDiametricDimensionImpl : public OdDbDimensionImpl {
 public:
  // Overrides the base record's 0; OdDbDimension::dimensionKind reaches it through the virtual
  // call, so no type test is needed to tell a diametric dimension apart.
  int dimensionKind() const override { return 3; }

  OdGePoint3d m_chordPoint;
  OdGePoint3d m_farChordPoint;
};

class OdDbDiametricDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDiametricDimension);

 protected:
  explicit OdDbDiametricDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDbDiametricDimensionPtr = OdSmartPtr<OdDbDiametricDimension>;
