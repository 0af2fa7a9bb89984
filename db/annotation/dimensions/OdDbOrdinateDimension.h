// OdDbOrdinateDimension: the X or Y distance of a feature from the origin (the defining point).
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Adds just two points to the common record; the defining point and the flags that hold the axis
// come from OdDbDimensionImpl.
class OdDbOrdinateDimensionImpl : public OdDbDimensionImpl {
 public:
  // The cast is unchecked, so the object must really hold this record type. A const object still
  // yields a writable record, which is why the writers store the result in a pointer to const.
  static OdDbOrdinateDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbOrdinateDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Differs from the 4 of the radial and the 9 of the large radial dimension.
  int dimensionKind() const override { return 6; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_definingPointOrdinate;  // 13, the feature location
  OdGePoint3d m_leaderEndPoint;         // 14
};

class OdDbOrdinateDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOrdinateDimension);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  // Protected, so that outside code cannot pair the class with another record type, which getImpl
  // would then cast wrongly.
  explicit OdDbOrdinateDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbOrdinateDimensionPtr = OdSmartPtr<OdDbOrdinateDimension>;
