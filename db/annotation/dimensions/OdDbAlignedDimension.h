// OdDbAlignedDimension: a linear dimension parallel to its extension-line points.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Record with the two extension-line points. The defining point and the oblique angle are
// inherited, so code that moves or copies this geometry must deal with them as well.
class OdDbAlignedDimensionImpl : public OdDbDimensionImpl {
 public:
  // The caller must know the object is an aligned dimension, since the static cast does not test
  // it. It returns a mutable record even from a const object.
  static OdDbAlignedDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbAlignedDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  int dimensionKind() const override { return 1; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  // Filed without a plane conversion in each format, as is the second point.
  OdGePoint3d m_xLine1Point;  // 13
  OdGePoint3d m_xLine2Point;  // 14
};

class OdDbAlignedDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAlignedDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbAlignedDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbAlignedDimensionPtr = OdSmartPtr<OdDbAlignedDimension>;
