// OdDb3PointAngularDimension: an angle at a centre between two points; the arc passes the defining point.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Record with the two measured points and the centre. The point on the arc is the inherited
// m_definingPoint, so it has no field here.
class OdDb3PointAngularDimensionImpl : public OdDbDimensionImpl {
 public:
  // Valid only for an object whose record is of this class, as the static cast does no run-time
  // check.
  static OdDb3PointAngularDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDb3PointAngularDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The number tells the dimension classes apart: 5 here, 2 for two lines, 1 for aligned and 8 for
  // arc length. A new class needs one of its own.
  int dimensionKind() const override { return 5; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_xLine1Point;  // 13
  OdGePoint3d m_xLine2Point;  // 14
  // Filed last in DWG and as group 15 in DXF; it is the vertex of the measured angle.
  OdGePoint3d m_centerPoint;  // 15
};

class OdDb3PointAngularDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3PointAngularDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDb3PointAngularDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDb3PointAngularDimensionPtr = OdSmartPtr<OdDb3PointAngularDimension>;
