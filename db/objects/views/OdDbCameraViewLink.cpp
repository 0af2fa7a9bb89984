// The link between a camera and its view: the camera copies the view's camera data, a
// perspective view of model space gets a camera of its own, and the cameras of a drawing read
// from a file find their views.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/viewports/OdDbViewTable.h"
#include "platform/kernel/OdError.h"

namespace {
using ViewImpl = OdDbViewTableRecordImpl;

// cameraLayer finds the layer by this exact name, so changing it would make a second layer in
// drawings that already have one.
constexpr const char16_t* kCameraLayer = u"*temporary_system_cameras_layer";

// Null passes through as null while an object of another class throws, so callers can tell a
// missing view from a wrong one.
OdDbViewTableRecord* asView(OdDbObject* object) {
  if (!object) return nullptr;
  auto* view = dynamic_cast<OdDbViewTableRecord*>(object);
  if (!view) throw OdError(eNotThatKindOfClass);
  return view;
}

// The point a view looks at: its target moved by the centre within the view plane.
OdGePoint3d viewedPoint(const ViewImpl& view) {
  const double length = view.m_viewDirection.length();
  // A zero direction cannot be normalised, so the view is taken as looking from above along Z.
  const OdGeVector3d n = length > 0.0 ? view.m_viewDirection / length : OdGeVector3d::kZAxis;
  const OdGeVector3d reference = (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0)
                                     ? OdGeVector3d::kYAxis
                                     : OdGeVector3d::kZAxis;
  // For n = (0, 0, 1) the reference is Y, reference cross n is X, and up comes out as Y.
  OdGeVector3d up = n.crossProduct(reference.crossProduct(n).normal());
  // n points from the target to the viewer, opposite to the axis drawGlyph turns about. The
  // negated angle here is therefore the same roll as the positive one there.
  up.rotateBy(-view.m_viewTwist, n);
  up.normalize();
  const OdGeVector3d right = up.crossProduct(n).normal();
  // With n along Z and no twist, a centre of (3, 2) moves the target by (3, 2, 0).
  return view.m_viewTarget + right * view.m_centerX + up * view.m_centerY;
}

void copyViewData(OdDbCameraImpl& camera, const ViewImpl& view) {
  // The target must be set first, because the position is measured from it. The view direction is
  // used at full length, so its length becomes the distance between camera and target.
  camera.m_target = viewedPoint(view);
  camera.m_position = camera.m_target + view.m_viewDirection;
  const double lens = view.m_lensLength;
  camera.m_lensLength = lens;
  // Twice the angle whose tangent is half the frame over the lens length. A lens of 50 gives
  // atan(0.35), about 38.6 degrees across, and atan(0.24), about 27 degrees in height.
  camera.m_horizontalFieldOfView = 2.0 * std::atan(35.0 / (2.0 * lens));
  camera.m_verticalFieldOfView = 2.0 * std::atan(24.0 / (2.0 * lens));
  camera.m_twistAngle = view.m_viewTwist;
  camera.m_isPlottable = view.m_cameraPlottable;
  camera.m_frontClipOn = view.hasViewMode(ViewImpl::kFrontClip);
  camera.m_frontClipDistance = view.m_frontClip;
  camera.m_backClipOn = view.hasViewMode(ViewImpl::kBackClip);
  camera.m_backClipDistance = view.m_backClip;
  // This flag is what lets drawInViewportImpl go on to draw the camera; until the copy is made the
  // camera shows nothing.
  camera.m_hasViewData = true;
}

// Returns the id of the existing layer when there is one, so the table is opened for write only
// the first time the layer is needed.
OdDbObjectId cameraLayer(OdDbDatabase* db) {
  OdDbObjectPtr tableObject = db->idOfLayerTable().openObject(OdDb::kForRead);
  auto* layers = dynamic_cast<OdDbLayerTable*>(tableObject.get());
  if (!layers) throw OdError(eNotThatKindOfClass);
  if (const OdDbObjectId id = layers->getAt(kCameraLayer); !id.isNull()) return id;
  // The read open is given up before the same table is opened for write.
  tableObject.release();
  tableObject = db->idOfLayerTable().openObject(OdDb::kForWrite);
  layers = dynamic_cast<OdDbLayerTable*>(tableObject.get());
  OdSmartPtr<OdDbLayerTableRecord> layer = OdDbLayerTableRecord::createObject();
  OdDbSymbolTableRecordImpl::getImpl(layer.get())->assignName(kCameraLayer);
  return layers->add(layer.get());
}

// A view's camera id that leads to a live object.
bool hasLiveCamera(const ViewImpl& view) { return !view.m_cameraId.isNullOrErased(); }

// The camera id of a view is kept in memory only: it is set without opening the view for write.
void linkViewToCamera(OdDbViewTableRecord* view, const OdDbObjectId& cameraId) {
  ViewImpl::getImpl(view)->m_cameraId = cameraId;
}

// Cameras read from a DWG file name their views; a view whose camera is not known yet takes the
// first camera that names it. A camera that names anything else stays unlinked.
void linkReadCameras(OdDbDatabase* db) {
  OdDbObjectPtr spaceObject = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
  auto* space = dynamic_cast<OdDbBlockTableRecord*>(spaceObject.get());
  if (!space) return;
  // seekKindOf moves on to the next camera from the current place and step goes past the one just
  // handled.
  for (OdDbBlockEntityIteratorPtr it = space->newIterator(); it->seekKindOf(OdDbCamera::desc());
       it->step()) {
    OdDbObjectPtr object = it->entity(OdDb::kForRead);
    auto* camera = dynamic_cast<OdDbCamera*>(object.get());
    if (!camera) continue;
    const OdDbObjectId viewId = OdDbCameraImpl::getImpl(camera)->m_viewId;
    if (viewId.isNullOrErased()) continue;
    OdDbObjectPtr viewObject = viewId.openObject(OdDb::kForRead);
    auto* view = dynamic_cast<OdDbViewTableRecord*>(viewObject.get());
    // The first camera wins because linking it makes hasLiveCamera true for that view, so a second
    // camera naming the same view changes nothing.
    if (view && !hasLiveCamera(*ViewImpl::getImpl(view))) linkViewToCamera(view, it->objectId());
  }
}
}  // namespace

// Looks in order at the named view, the held view and, for a camera outside a database, a new view
// made on demand. A null result means there is no view to be had.
OdSmartPtr<OdDbViewTableRecord> OdDbCameraImpl::openView(const OdDbObject* camera,
                                                         OdDb::OpenMode mode) {
  if (!m_viewId.isNull()) {
    OdDbObjectPtr object;
    // A named view that cannot be opened gives a null pointer; the search does not fall back to a
    // held view.
    if (m_viewId.tryOpenReferenced(object, mode, false) != eOk) return {};
    return OdSmartPtr<OdDbViewTableRecord>(asView(object.get()));
  }
  // A camera that already has an id gets what it holds, possibly nothing, and no view is created
  // for it.
  if (camera && !camera->selfId().isNull())
    return OdSmartPtr<OdDbViewTableRecord>(asView(m_heldView.get()));
  // The new view stays with the camera until closeHook moves it into the view table. A null
  // camera, as updateFromView passes, asks without creating.
  if (m_heldView.isNull() && camera) m_heldView = OdDbViewTableRecord::createObject();
  return OdSmartPtr<OdDbViewTableRecord>(asView(m_heldView.get()));
}

void OdDbCameraImpl::setViewId(OdDbObject* camera, const OdDbObjectId& id) {
  if (id == m_viewId) return;
  m_viewId = id;
  // From here on the id names the view, and a view held in memory would be a second source, to be
  // added to the table at close.
  m_heldView.release();
  if (id.isNull()) return;
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  OdDbViewTableRecord* view = asView(object.get());
  // Completes the link in the other direction, and only when the view does not already name this
  // camera.
  if (view && view->camera() != camera->selfId()) linkViewToCamera(view, camera->selfId());
}

void OdDbCameraImpl::updateFromView() {
  OdSmartPtr<OdDbViewTableRecord> view = openView(nullptr, OdDb::kForRead);
  if (view.isNull()) return;
  copyViewData(*this, *ViewImpl::getImpl(view.get()));
}

OdSmartPtr<OdDbViewTableRecord> OdDbCamera::view(OdDb::OpenMode mode) {
  assertReadEnabled();
  return OdDbCameraImpl::getImpl(this)->openView(this, mode);
}

void OdDbCamera::updateFromView() {
  assertReadEnabled();
  OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
  // Only a held view is read here. Views in the table bring their cameras up to date through
  // odSyncViewCamera.
  if (!s->m_heldView.isNull()) s->updateFromView();
}

namespace {
// A held view named as no view of the table: its own name, "Copy of " it, or "Copy (n) of " it
// with the first n that no record takes.
OdString freeViewName(const OdDbViewTable* table, const OdString& name) {
  // With "Top" taken the next try is "Copy of Top", then "Copy (1) of Top", "Copy (2) of Top" and
  // so on.
  if (!table->has(name)) return name;
  OdString candidate = OdString(u"Copy of ") + name;
  for (int n = 1; table->has(candidate); ++n)
    candidate.format(u"Copy (%d) of %ls", n, name.c_str());
  return candidate;
}
}  // namespace

// Does two separate things at close: moves a held view into the view table, and erases the named
// view along with an erased camera.
void OdDbCamera::closeHook() {
  OdDbEntity::closeHook();
  OdDbDatabase* db = hostDatabase();
  if (!db) return;
  OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
  // An error from either step is turned into a warning below, so it does not escape from the
  // close.
  try {
    if (!s->m_heldView.isNull()) {
      OdDbObjectPtr tableObject = db->idOfViewTable().openObject(OdDb::kForWrite);
      auto* table = dynamic_cast<OdDbViewTable*>(tableObject.get());
      if (table) {
        // The local pointer keeps the view alive once the member is released; after this the
        // camera knows it by id only.
        OdDbObjectPtr held = s->m_heldView;
        s->m_heldView.release();
        auto* view = asView(held.get());
        OdDbSymbolTableRecordImpl::getImpl(view)->assignName(
            freeViewName(table, OdDbSymbolTableRecordImpl::getImpl(view)->name()));
        s->m_viewId = table->add(view);
        linkViewToCamera(view, selfId());
      }
    }
    // Goes on only when this very open erased the camera. Loading a drawing, an ordinary edit or
    // an undone erase leaves the view alone.
    if (db->isBeingLoaded() || !isModified() || !eraseStatusToggled() || !isMarkedErased()) return;
    if (!s->m_viewId.isNullOrErased())
      if (OdDbObjectPtr view = s->m_viewId.openObject(OdDb::kForWrite)) view->setErasedState(true);
  } catch (const OdError& error) {
    if (db->appServices())
      db->appServices()->warning(OdString(u"Camera view: ") + error.description());
  }
}

// Brings the camera in line with the view's perspective mode: on, a missing camera is created and
// an existing one refreshed; off, a live camera is unlinked and erased.
void odSyncViewCamera(OdDbViewTableRecord* view) {
  OdDbDatabase* db = view->hostDatabase();
  ViewImpl* s = ViewImpl::getImpl(view);
  if (!db || s->isPaperspaceView()) return;
  if (s->hasViewMode(ViewImpl::kPerspective)) {
    if (!hasLiveCamera(*s)) {
      const OdDbObjectId layerId = cameraLayer(db);
      OdDbObjectPtr spaceObject = db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
      auto* space = dynamic_cast<OdDbBlockTableRecord*>(spaceObject.get());
      if (!space) throw OdError(eNotThatKindOfClass);
      OdDbCameraPtr camera = OdDbCamera::createObject();
      camera->applyDatabaseCurrentProperties(db);
      camera->setLayerId(layerId, true, true);
      // The camera must join model space before the link is made, since the link stores the id it
      // receives there.
      space->appendOdDbEntity(camera.get());
      OdDbCameraImpl* c = OdDbCameraImpl::getImpl(camera.get());
      camera->assertWriteEnabled();
      c->m_viewId = view->selfId();
      linkViewToCamera(view, camera->selfId());
      // The new camera takes the view's data now rather than at the view's next close.
      copyViewData(*c, *s);
      return;
    }
    OdDbObjectPtr object = s->m_cameraId.openObject(OdDb::kForWrite);
    // An object of another class behind the id is passed over here, whereas the erasing branch
    // below throws.
    if (auto* camera = dynamic_cast<OdDbCamera*>(object.get())) {
      camera->assertWriteEnabled();
      copyViewData(*OdDbCameraImpl::getImpl(camera), *s);
    }
    return;
  }
  // The view is not in perspective: without a live camera there is nothing to remove.
  if (!hasLiveCamera(*s)) return;
  OdDbObjectPtr object = s->m_cameraId.openObject(OdDb::kForWrite);
  auto* camera = dynamic_cast<OdDbCamera*>(object.get());
  if (!camera) throw OdError(eNotThatKindOfClass);
  linkViewToCamera(view, OdDbObjectId());
  camera->assertWriteEnabled();
  // The camera must forget the view before it is erased. Otherwise its closeHook would find the id
  // and erase the view as well.
  OdDbCameraImpl::getImpl(camera)->setViewId(camera, OdDbObjectId());
  camera->setErasedState(true);
}

// Works in two passes, first collecting the views and then synchronising them, because cameras
// read from a file must be linked in between.
void odSyncViewCameras(OdDbDatabase* db) {
  if (!db) return;
  OdDbObjectPtr tableObject = db->idOfViewTable().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbViewTable*>(tableObject.get());
  if (!table) return;
  // The pointers keep the views open from the first pass to the second.
  std::vector<OdDbObjectPtr> views;
  bool unlinked = false;
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) continue;
    auto* view = dynamic_cast<OdDbViewTableRecord*>(object.get());
    if (!view) continue;
    const ViewImpl* s = ViewImpl::getImpl(view);
    if (s->hasViewMode(ViewImpl::kPerspective) && !s->isPaperspaceView() && !hasLiveCamera(*s))
      unlinked = true;
    views.push_back(object);
  }
  // Must run before the loop below, which would otherwise create a second camera for a view whose
  // own camera is in the drawing but not yet linked. Model space is searched only if some view
  // needs it.
  if (unlinked) linkReadCameras(db);
  for (const OdDbObjectPtr& object : views)
    odSyncViewCamera(static_cast<OdDbViewTableRecord*>(object.get()));
}
