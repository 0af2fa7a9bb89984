// OdDbCamera: the entity that stands for a perspective named view of model space, linked to its
// view record, drawn as a wire camera of a fixed size on screen (OdDbCameraGlyph.cpp) and, while
// highlighted or outside a database, with the view's frustum. Its camera data are a copy of its
// view's; the views' own camera data (target, direction, twist, clipping) are not read yet, so a
// camera keeps its defaults (position on target: no glyph) until something sets them.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdGiContextualColors;
class OdGiViewportDraw;

class OdDbCameraImpl : public OdDbEntityImpl {
 public:
  static OdDbCameraImpl* getImpl(const OdDbObject* camera) {
    return static_cast<OdDbCameraImpl*>(OdDbObjectImpl::getImpl(camera));
  }

  enum Flags : OdUInt16 { kReadByWblockClone = 1, kHighlighted = 2 };

  // The glyph and, while highlighted or outside a database, the frustum.
  void drawGlyph(const OdDbObject* camera, OdGiViewportDraw& viewportDraw) const;

  OdDbObjectId m_viewId;
  // Set once the camera data came from its view; until then a camera whose glyph shows is
  // reported as not drawn.
  bool m_hasViewData = false;
  mutable OdUInt16 m_cameraFlags = 0;
  OdGePoint3d m_position;
  OdGePoint3d m_target;
  double m_lensLength = 50.0;
  double m_horizontalFieldOfView = 40.0;
  double m_verticalFieldOfView = 30.0;
  double m_twistAngle = 0.0;
  bool m_isPlottable = true;
  bool m_frontClipOn = false;
  double m_frontClipDistance = 0.0;
  bool m_backClipOn = false;
  double m_backClipDistance = 0.0;
};

class OdDbCamera : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCamera);

  OdDbObjectId viewId() const;

  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  // DWG holds the view's id; DXF only the entity's common data.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // The camera has no geometric extents of its own: 35 "Invalid extents".
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  void highlightInGs(bool on, const OdDbFullSubentPath* path, bool all) const override;
  OdResult eraseHook(bool erasing) override;

 protected:
  explicit OdDbCamera(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbCameraPtr = OdSmartPtr<OdDbCamera>;

// The width of a view of field-of-view `angle` at `distance`.
double odViewSizeAtDistance(double distance, double angle);
