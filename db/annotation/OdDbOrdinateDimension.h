// OdDbOrdinateDimension: the X or Y ordinate of a point.
#pragma once

#include "db/annotation/OdDbDimension.h"

// The record answers dimension kind 6 and holds two points of its own; the entity class below adds
// no behaviour to OdDbDimension and takes its record through a protected constructor.
class OdDbOrdinateDimensionImpl : public OdDbDimensionImpl {
 public:
  int dimensionKind() const override { return 6; }

  OdGePoint3d m_definingPointOrdinate;
  OdGePoint3d m_leaderEndPoint;
};

class OdDbOrdinateDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOrdinateDimension);

 protected:
  explicit OdDbOrdinateDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
};
using OdDbOrdinateDimensionPtr = OdSmartPtr<OdDbOrdinateDimension>;
