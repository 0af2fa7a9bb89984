// The fields an image entity and a wipeout share: the placement (insertion point and one
// pixel's u and v vectors), the image size, the clip boundary in pixel coordinates, the
// picture adjustments and display options, and the links to the image definition; with their
// DWG and DXF forms, which both entities write alike but for the DXF subclass name.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

class OdDbRasterImageImpl : public OdDbEntityImpl {
 public:
  // Display options.
  enum : OdInt16 { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };

  // Pixel (x, y) goes to origin + x u - y v, the origin being the centre of the upper-left pixel.
  OdGeMatrix3d pixelToModel() const;
  // 1 rectangle (two corners), 2 polygon, 0 none.
  int boundaryKind() const;
  // The outline in model coordinates, closed (its first point repeated last): the clip
  // boundary, whatever the display options.
  std::vector<OdGePoint3d> outline() const;
  // The picture's frame in pixel coordinates: (-0.5, -0.5) and (width - 0.5, height - 0.5).
  void setDefaultClipBoundary();

  OdResult readImageDwg(OdDbDwgFiler* filer);
  void writeImageDwg(OdDbDwgFiler* filer) const;
  // The groups after the subclass marker, which the caller has found.
  void readImageDxf(OdDbDxfFiler* filer);
  void writeImageDxf(OdDbDxfFiler* filer, const OdChar* subclass) const;
  // An inverted clip that an older version kept as the outline around it comes back: the
  // outline becomes the inverted-clip polygon, the clip its own points again.
  void restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) override;
  // Keeps the polygon an inverted clip is drawn with; pictures draw with it, the others have
  // none to keep.
  virtual void keepInvertedClipPolygon(const std::vector<OdGePoint2d>& /*polygon*/) {}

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
