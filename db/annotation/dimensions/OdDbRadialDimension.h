// OdDbRadialDimension: a radius: from the centre (the defining point) to the chord point.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Shares the defining point, here the centre, with the base record and adds only what a radius
// needs beyond it.
class OdDbRadialDimensionImpl : public OdDbDimensionImpl {
 public:
  // An unchecked cast: calling it on an object of another dimension type would read foreign memory
  // as these members.
  static OdDbRadialDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRadialDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Each dimension record reports its own number; the ordinate one returns 6.
  int dimensionKind() const override { return 4; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_chordPoint;  // 15
  // Starts at zero, so a new dimension has a defined length before anything is read.
  double m_leaderLength = 0.0;  // 40
};

class OdDbRadialDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRadialDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  // Only derived classes and the befriended OdObjectWithImpl can reach this, and they must supply
  // an OdDbRadialDimensionImpl for getImpl to be valid.
  explicit OdDbRadialDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRadialDimensionPtr = OdSmartPtr<OdDbRadialDimension>;
