// OdDbCamera: the entity that stands for a perspective named view of model space, linked to its
// view record, drawn as a wire camera of a fixed size on screen (OdDbCameraGlyph.cpp) and, while
// highlighted or outside a database, with the view's frustum. Its camera data are a copy of its
// view's (OdDbCameraViewLink.cpp), refreshed whenever the view changes or the layout's views are
// set up; a camera that no view names keeps its defaults (position on target: no glyph).
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"

class OdGiContextualColors;
class OdGiViewportDraw;
class OdDbViewTableRecord;

class OdDbCameraImpl : public OdDbEntityImpl {
 public:
  static OdDbCameraImpl* getImpl(const OdDbObject* camera) {
    return static_cast<OdDbCameraImpl*>(OdDbObjectImpl::getImpl(camera));
  }

  enum Flags : OdUInt16 { kReadByWblockClone = 1, kHighlighted = 2 };

  // The glyph and, while highlighted or outside a database, the frustum.
  void drawGlyph(const OdDbObject* camera, OdGiViewportDraw& viewportDraw) const;
  // The linked view, else the held one (made for a camera outside a database); null when there
  // is none or it cannot be opened; 63 "Not that kind of class" for an object of another class.
  OdSmartPtr<OdDbViewTableRecord> openView(const OdDbObject* camera, OdDb::OpenMode mode);
  // Links the camera to the view `id` (null unlinks) and the view back to the camera.
  void setViewId(OdDbObject* camera, const OdDbObjectId& id);
  // Copies the view's camera data: position, target, lens and fields of view, twist, clipping
  // and the plottable switch.
  void updateFromView();

  OdDbObjectId m_viewId;
  // The view of a camera that has no view id yet; added to the view table when the camera is
  // closed in a database.
  OdDbObjectPtr m_heldView;
  // Set once the camera data came from a view: a camera no view names adds nothing to the
  // extents (its defaults stand at the origin).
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
  OdSmartPtr<OdDbViewTableRecord> view(OdDb::OpenMode mode = OdDb::kForRead);
  // Takes the camera data of a held view again.
  void updateFromView();
  // A camera with a held view adds it to the view table under a free name; an erased camera
  // erases its view.
  void closeHook() override;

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
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbCameraPtr = OdSmartPtr<OdDbCamera>;

// The width of a view of field-of-view `angle` at `distance`.
double odViewSizeAtDistance(double distance, double angle);

// The camera of one view (open): a perspective view of model space gets one in model space on
// the layer "*temporary_system_cameras_layer" or has its camera refreshed; another view loses its
// camera.
void odSyncViewCamera(OdDbViewTableRecord* view);
// odSyncViewCamera for every view of the drawing, after linking the cameras read from a DWG file
// to their views; nothing for a null database.
void odSyncViewCameras(OdDbDatabase* db);
