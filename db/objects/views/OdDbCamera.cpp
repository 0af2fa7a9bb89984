/*
 * Implements the camera entity's filing, highlighting and drawing traits around a link to a view
 * record. What is filed depends on the filer: file, id-translation and wblock filers carry just
 * the view's id, while a copy filer carries the view's whole contents. World drawing produces
 * geometry only when extents are gathered; normal display is left to the viewport pass. The
 * highlight flag set here is state that later drawing consults.
 */
#include "db/objects/views/OdDbCamera.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbCamera, OdDbEntity, OdDbCameraImpl, u"AcDbCamera")

double odViewSizeAtDistance(double distance, double angle) {
  // The angle is in radians and is halved to get a right triangle: distance 10 and angle pi/2 give
  // 2 * 10 * tan(pi/4) = 20. The result grows without bound as the angle nears pi.
  return 2.0 * distance * std::tan(angle / 2.0);
}

OdDbObjectId OdDbCamera::viewId() const {
  assertReadEnabled();
  return OdDbCameraImpl::getImpl(this)->m_viewId;
}

OdResult OdDbCamera::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdDbEntity::readDwgFields(filer);
  OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
  switch (filer->filerType()) {
    // The flag records that the id came from a wblock clone; the id itself is read as for the
    // other two filers, hence the fall-through.
    case OdDb::kWblockCloneFiler:
      s->m_cameraFlags |= OdDbCameraImpl::kReadByWblockClone;
      [[fallthrough]];
    case OdDb::kFileFiler:
    case OdDb::kIdXlateFiler:
      s->m_viewId = filer->rdHardPointerId();
      break;
    case OdDb::kCopyFiler:
      // The flag tells whether a view's fields follow. It must be read exactly as writeDwgFields
      // wrote it, or everything after it on the filer is misread.
      if (filer->rdBool()) {
        // A camera that can obtain no view still takes the view's fields off the filer.
        OdSmartPtr<OdDbViewTableRecord> view = s->openView(this, OdDb::kForWrite);
        if (view.isNull()) view = OdDbViewTableRecord::createObject();
        view->readDwgFields(filer);
        // Only a held view refreshes the camera's copied data at this point; a linked view has
        // received the fields but the camera's copy is not touched here.
        if (!s->m_heldView.isNull()) s->updateFromView();
      }
      break;
    default:
      break;
  }
  // The camera keeps what it read even when the entity part was damaged.
  return eOk;
}

void OdDbCamera::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
  switch (filer->filerType()) {
    case OdDb::kFileFiler:
    case OdDb::kIdXlateFiler:
    case OdDb::kWblockCloneFiler:
      filer->wrHardPointerId(s->m_viewId);
      break;
    case OdDb::kCopyFiler: {
      // openView is not const because it may create the held view, so the const is cast away even
      // though this is a write-out of the camera.
      OdSmartPtr<OdDbViewTableRecord> view =
          const_cast<OdDbCameraImpl*>(s)->openView(this, OdDb::kForRead);
      filer->wrBool(!view.isNull());
      if (!view.isNull()) view->writeDwgFields(filer);
      break;
    }
    default:
      break;
  }
}

OdResult OdDbCamera::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return OdDbEntity::readDxfFields(filer);
}

void OdDbCamera::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
}

OdResult OdDbCamera::computeGeometricExtents(OdGeExtents3d& /*extents*/) const {
  return eInvalidExtents;
}

// The flags are mutable, which lets this const method record the highlight without opening the
// camera for write.
void OdDbCamera::highlightInGs(bool on, const OdDbFullSubentPath* path, bool all) const {
  OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
  if (on)
    s->m_cameraFlags |= OdDbCameraImpl::kHighlighted;
  else
    s->m_cameraFlags &= OdUInt16(~OdDbCameraImpl::kHighlighted);
  OdDbEntity::highlightInGs(on, path, all);
}

OdResult OdDbCamera::eraseHook(bool erasing) {
  // Erasing drops the highlight so that a camera brought back later does not reappear with its
  // frustum. Unerasing leaves the flag as it is.
  if (erasing)
    OdDbCameraImpl::getImpl(this)->m_cameraFlags &= OdUInt16(~OdDbCameraImpl::kHighlighted);
  return OdDbEntity::eraseHook(erasing);
}

OdUInt32 OdDbCamera::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbEntity::applyTraitsImpl(traits);
  if (OdGiSubEntityTraits* sink = traits ? traits->asSubEntityTraits() : nullptr) {
    sink->assignThickness(0.0);
    sink->assignShadowFlags(3);
  }
  // The glyph depends on the view's camera position and target.
  return flags | OdGiDrawable::kDrawableViewDependentViewportDraw |
         OdGiDrawable::kDrawableBlockDependentViewportDraw;
}

bool OdDbCamera::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  switch (worldDraw->regenerationKind()) {
    case kOdGiStandardDisplay:
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      // False reports that drawing is not finished, so the viewport pass is called for each
      // viewport; true ends it for the other kinds.
      return false;
    case kOdGiForExtents: {
      // Without its view's data the camera's place is not known: it adds nothing to the
      // drawing's extents rather than the origin its defaults stand at.
      const OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
      const OdGePoint3d& position = s->m_position;
      if (!s->m_hasViewData || !std::isfinite(position.x) || !std::isfinite(position.y) ||
          !std::isfinite(position.z))
        return true;
      worldDraw->entityTraits().assignLineWeight(0);
      // Both ends coincide, so the polyline has no length and adds just the camera's position to
      // the extents; a position of (5, 5, 0) adds that single point. The zero line weight is set
      // before it is drawn.
      const OdGePoint3d points[2] = {position, position};
      worldDraw->worldGeometry().drawPolyline(2, points, nullptr, -1);
      return true;
    }
    default:
      return true;
  }
}
