// OdDbRotatedDimension: a linear dimension measured along a direction.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Holds the dimension's data; the OdDbRotatedDimension object reaches it through getImpl.
class OdDbRotatedDimensionImpl : public OdDbDimensionImpl {
 public:
  // The cast is unchecked: the object passed must really carry a rotated dimension record.
  static OdDbRotatedDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRotatedDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The value 0 matches the DXF dimension type shared by rotated, horizontal and vertical
  // dimensions.
  int dimensionKind() const override { return 0; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_xLine1Point;  // 13
  OdGePoint3d m_xLine2Point;  // 14
  // DWG stores this value as it is; the DXF methods convert it to and from degrees.
  double m_rotation = 0.0;    // radians
};

// Adds no data members of its own; the filing methods fill or read the record.
class OdDbRotatedDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRotatedDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRotatedDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRotatedDimensionPtr = OdSmartPtr<OdDbRotatedDimension>;
