// OdDbWipeout: a planar polygon that hides what was drawn before it, filled in the background
// colour of the picture and optionally framed (WIPEOUTFRAME). It keeps the fields and file forms
// of an image without a picture: a placement (insertion point and one pixel's u and v vectors),
// an image size of one pixel, and the outline as a clip boundary in pixel coordinates.
#pragma once

#include <vector>
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbWipeoutImpl : public OdDbEntityImpl {
 public:
  // Pixel (x, y) goes to origin + x u - y v, the origin being the centre of the upper-left pixel.
  OdGeMatrix3d pixelToModel() const;
  // 1 rectangle (two corners), 2 polygon, 0 none.
  int boundaryKind() const;
  // The outline in model coordinates, closed (its first point repeated last).
  std::vector<OdGePoint3d> outline() const;

  OdInt32 m_classVersion = 0;
  OdGePoint3d m_origin;
  OdGeVector3d m_u = OdGeVector3d::kXAxis;
  OdGeVector3d m_v = OdGeVector3d::kYAxis;
  OdGeVector2d m_imageSize = OdGeVector2d(1.0, 1.0);
  OdInt16 m_displayOptions = 7;
  bool m_clippingEnabled = false;
  OdUInt8 m_brightness = 50;
  OdUInt8 m_contrast = 50;
  OdUInt8 m_fade = 0;
  bool m_clipInverted = false;
  std::vector<OdGePoint2d> m_clipBoundary;  // pixel coordinates; a polygon repeats its first point
  OdDbObjectId m_definitionId;
  OdDbObjectId m_reactorId;
};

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
};
using OdDbWipeoutPtr = OdSmartPtr<OdDbWipeout>;
