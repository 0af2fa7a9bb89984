// OdDbWipeout: a planar polygon that hides what was drawn before it, filled in the background
// colour of the picture and optionally framed (WIPEOUTFRAME). It keeps the fields and file forms
// of an image without a picture: a placement (insertion point and one pixel's u and v vectors),
// an image size of one pixel, and the outline as a clip boundary in pixel coordinates.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/images/OdDbRasterImageFields.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbWipeoutImpl : public OdDbRasterImageImpl {};

class OdDbWipeout : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbWipeout);

  // Places the wipeout on the plane of the points and makes them its outline: 146 "Non
  // coplanar geometry" when they do not lie in one plane, 147 "Degenerate geometry" when they
  // span none, 28 "Invalid index" for no points.
  void setFrom(const std::vector<OdGePoint3d>& points);
  std::vector<OdGePoint2d> clipBoundary() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  bool isPlanar() const override { return true; }

  OdDbWipeoutImpl* wipeoutImpl() const {
    return static_cast<OdDbWipeoutImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbWipeout(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbWipeoutPtr = OdSmartPtr<OdDbWipeout>;
