// OdDbDiametricDimension: a diameter: from the far chord point (the defining point) to the chord point.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Adds only the chord point and leader length; the defining point comes from the base record.
class OdDbDiametricDimensionImpl : public OdDbDimensionImpl {
 public:
  // The cast is unchecked, so the object must be a diametric dimension. It gives a writable record
  // even for a const object, which lets the readers and the writers share it.
  static OdDbDiametricDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbDiametricDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  int dimensionKind() const override { return 3; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_chordPoint;  // 15
  double m_leaderLength = 0.0;  // 40
};

// A new stored field needs a place in each read and write pair below, or it is lost in that
// format.
class OdDbDiametricDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDiametricDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  // Protected, so that objects are made through the befriended template, which supplies the
  // matching record.
  explicit OdDbDiametricDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbDiametricDimensionPtr = OdSmartPtr<OdDbDiametricDimension>;
