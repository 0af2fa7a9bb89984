// OdDb2LineAngularDimension: an angle between two lines; the second line ends at the defining point.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Record that holds the geometry, while OdDb2LineAngularDimension files it through getImpl. Only
// three line ends are declared because the fourth is the inherited m_definingPoint.
class OdDb2LineAngularDimensionImpl : public OdDbDimensionImpl {
 public:
  // The cast is not checked at run time, so the object must really own a record of this class. The
  // result is mutable even for a const object, which is why the writers store it in a pointer to
  // const.
  static OdDb2LineAngularDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDb2LineAngularDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  int dimensionKind() const override { return 2; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_xLine1Start;  // 13
  OdGePoint3d m_xLine1End;    // 14
  OdGePoint3d m_xLine2Start;  // 15
  // Convert with the current normal whenever this point is filed; the three above are filed as
  // they stand.
  OdGePoint3d m_arcPoint;     // world; the file holds it in the plane (16)
};

class OdDb2LineAngularDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDb2LineAngularDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDb2LineAngularDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDb2LineAngularDimensionPtr = OdSmartPtr<OdDb2LineAngularDimension>;
