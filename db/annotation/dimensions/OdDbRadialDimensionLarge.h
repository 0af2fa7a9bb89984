// OdDbRadialDimensionLarge: a radius whose dimension line is jogged: drawn from an override
// centre through a jog point to the chord point instead of from the centre (the defining point).
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

class OdDbRadialDimensionLargeImpl : public OdDbDimensionImpl {
 public:
  static OdDbRadialDimensionLargeImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRadialDimensionLargeImpl*>(OdDbObjectImpl::getImpl(object));
  }
  int dimensionKind() const override { return 9; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_chordPoint;      // 15
  OdGePoint3d m_overrideCenter;  // 13
  OdGePoint3d m_jogPoint;        // 14
};

class OdDbRadialDimensionLarge : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRadialDimensionLarge);

  OdGePoint3d center() const;
  OdGePoint3d chordPoint() const;
  OdGePoint3d overrideCenter() const;
  OdGePoint3d jogPoint() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRadialDimensionLarge(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRadialDimensionLargePtr = OdSmartPtr<OdDbRadialDimensionLarge>;
