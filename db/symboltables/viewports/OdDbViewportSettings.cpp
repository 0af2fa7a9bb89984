// The viewport's plain settings and status bits, switching it on and off, its clip entity and
// the defaults a new viewport takes from its drawing.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

#define KX_VIEWPORT_VALUE(Type, getter, setter, field) \
  Type OdDbViewport::getter() const {                  \
    assertReadEnabled();                               \
    return OdDbViewportImpl::of(this)->field;          \
  }                                                    \
  void OdDbViewport::setter(Type value) {              \
    assertWriteEnabled();                              \
    OdDbViewportImpl::of(this)->field = value;         \
  }
#define KX_VIEWPORT_REF(Type, getter, setter, field) \
  Type OdDbViewport::getter() const {                \
    assertReadEnabled();                             \
    return OdDbViewportImpl::of(this)->field;        \
  }                                                  \
  void OdDbViewport::setter(const Type& value) {     \
    assertWriteEnabled();                            \
    OdDbViewportImpl::of(this)->field = value;       \
  }
#define KX_VIEWPORT_GETTER(Type, getter, field) \
  Type OdDbViewport::getter() const {           \
    assertReadEnabled();                        \
    return OdDbViewportImpl::of(this)->field;   \
  }

KX_VIEWPORT_REF(OdGePoint3d, centerPoint, setCenterPoint, m_centerPoint)
KX_VIEWPORT_REF(OdGePoint2d, viewCenter, setViewCenter, m_viewCenter)
KX_VIEWPORT_REF(OdGeVector3d, viewDirection, setViewDirection, m_viewDirection)
KX_VIEWPORT_REF(OdGePoint3d, viewTargetPoint, setViewTargetPoint, m_viewTarget)
KX_VIEWPORT_VALUE(double, lensLength, setLensLength, m_lensLength)
KX_VIEWPORT_VALUE(double, twistAngle, setTwistAngle, m_twistAngle)
KX_VIEWPORT_VALUE(double, frontClipDistance, setFrontClipDistance, m_frontClip)
KX_VIEWPORT_VALUE(double, backClipDistance, setBackClipDistance, m_backClip)
KX_VIEWPORT_REF(OdGePoint2d, snapBasePoint, setSnapBasePoint, m_snapBase)
KX_VIEWPORT_VALUE(double, snapAngle, setSnapAngle, m_snapAngle)
KX_VIEWPORT_REF(OdGeVector2d, gridIncrement, setGridIncrement, m_gridSpacing)
KX_VIEWPORT_VALUE(OdUInt16, circleSides, setCircleSides, m_circleSides)
KX_VIEWPORT_VALUE(OdUInt16, gridMajor, setGridMajor, m_gridMajor)
KX_VIEWPORT_REF(OdString, plotStyleSheet, setPlotStyleSheet, m_plotStyleSheet)
KX_VIEWPORT_VALUE(double, elevation, setElevation, m_elevation)
KX_VIEWPORT_VALUE(bool, isUcsSavedWithViewport, setUcsPerViewport, m_ucsPerViewport)
KX_VIEWPORT_VALUE(bool, isDefaultLightingOn, setDefaultLightingOn, m_defaultLightingOn)
KX_VIEWPORT_VALUE(OdUInt8, defaultLightingType, setDefaultLightingType, m_defaultLightingType)
KX_VIEWPORT_VALUE(double, brightness, setBrightness, m_brightness)
KX_VIEWPORT_VALUE(double, contrast, setContrast, m_contrast)
KX_VIEWPORT_REF(OdCmColor, ambientLightColor, setAmbientLightColor, m_ambientColor)
KX_VIEWPORT_REF(OdDbObjectId, backgroundId, setBackgroundId, m_backgroundId)
KX_VIEWPORT_REF(OdDbObjectId, visualStyleId, setVisualStyleId, m_visualStyleId)
KX_VIEWPORT_VALUE(OdUInt16, snapIsoPair, setSnapIsoPair, m_snapIsoPair)
KX_VIEWPORT_GETTER(OdInt16, orthographicUcsType, m_orthographicUcsType)
KX_VIEWPORT_GETTER(OdDbObjectId, namedUcsId, m_namedUcsId)
KX_VIEWPORT_GETTER(OdDbObjectId, baseUcsId, m_baseUcsId)
KX_VIEWPORT_GETTER(OdDbObjectId, shadePlotId, m_shadePlotId)
KX_VIEWPORT_GETTER(OdDbObjectId, sunId, m_sunId)
KX_VIEWPORT_GETTER(OdDbObjectId, clipEntityId, m_clipEntityId)
#undef KX_VIEWPORT_VALUE
#undef KX_VIEWPORT_REF
#undef KX_VIEWPORT_GETTER

// A status bit as a property; `inverted` for the two grid properties the bit states negatively.
#define KX_VIEWPORT_BIT(getter, setter, bit, inverted)                          \
  bool OdDbViewport::getter() const {                                           \
    assertReadEnabled();                                                        \
    return ((OdDbViewportImpl::of(this)->m_status & (bit)) != 0) != (inverted); \
  }                                                                             \
  void OdDbViewport::setter(bool on) {                                          \
    assertWriteEnabled();                                                       \
    OdUInt32& status = OdDbViewportImpl::of(this)->m_status;                    \
    status = (on != (inverted)) ? (status | (bit)) : (status & ~OdUInt32(bit)); \
  }
KX_VIEWPORT_BIT(isPerspectiveOn, setPerspectiveOn, OdDbViewportImpl::kPerspective, false)
KX_VIEWPORT_BIT(isFrontClipOn, setFrontClipOn, OdDbViewportImpl::kFrontClipOn, false)
KX_VIEWPORT_BIT(isBackClipOn, setBackClipOn, OdDbViewportImpl::kBackClipOn, false)
KX_VIEWPORT_BIT(isUcsFollowModeOn, setUcsFollowModeOn, OdDbViewportImpl::kUcsFollow, false)
KX_VIEWPORT_BIT(isFrontClipAtEyeOn, setFrontClipAtEyeOn, OdDbViewportImpl::kFrontClipNotAtEye, true)
KX_VIEWPORT_BIT(isUcsIconVisible, setUcsIconVisible, OdDbViewportImpl::kUcsIconVisible, false)
KX_VIEWPORT_BIT(isUcsIconAtOriginOn, setUcsIconAtOriginOn, OdDbViewportImpl::kUcsIconAtOrigin,
                false)
KX_VIEWPORT_BIT(isFastZoomOn, setFastZoomOn, OdDbViewportImpl::kFastZoom, false)
KX_VIEWPORT_BIT(isSnapOn, setSnapOn, OdDbViewportImpl::kSnapOn, false)
KX_VIEWPORT_BIT(isGridOn, setGridOn, OdDbViewportImpl::kGridOn, false)
KX_VIEWPORT_BIT(isSnapIsometric, setSnapIsometric, OdDbViewportImpl::kIsometricSnap, false)
KX_VIEWPORT_BIT(isLocked, setLocked, OdDbViewportImpl::kLocked, false)
KX_VIEWPORT_BIT(isGridBoundToLimits, setGridBoundToLimits, OdDbViewportImpl::kGridBeyondLimits,
                true)
KX_VIEWPORT_BIT(isGridAdaptive, setGridAdaptive, OdDbViewportImpl::kAdaptiveGrid, false)
KX_VIEWPORT_BIT(isGridSubdivisionRestricted, setGridSubdivisionRestricted,
                OdDbViewportImpl::kGridSubdivision, true)
KX_VIEWPORT_BIT(isGridFollow, setGridFollow, OdDbViewportImpl::kGridFollowsDynamicUcs, false)
#undef KX_VIEWPORT_BIT

bool OdDbViewport::isNonRectClipOn() const {
  assertReadEnabled();
  return (OdDbViewportImpl::of(this)->m_status & OdDbViewportImpl::kNonRectangularClip) != 0;
}

void OdDbViewport::setShadePlot(OdInt16 mode, const OdDbObjectId& shadePlotId) {
  setShadePlot(mode);
  OdDbViewportImpl::of(this)->m_shadePlotId = shadePlotId;
}

void OdDbViewport::setOn(bool on) {
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (((impl->m_status & OdDbViewportImpl::kOff) == 0) == on) return;
  assertWriteEnabled();
  if (on) {
    impl->m_status &= ~OdDbViewportImpl::kOff;
    if (number() == -1) impl->m_pendingRenumber = true;
    if (impl->m_attachedGsView && !impl->m_attachedGsView->isVisible())
      impl->m_attachedGsView->show();
  } else {
    impl->m_status |= OdDbViewportImpl::kOff;
    if (impl->m_attachedGsView && impl->m_attachedGsView->isVisible())
      impl->m_attachedGsView->hide();
  }
}

OdGsView* OdDbViewport::attachedGsView() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_attachedGsView;
}

void OdDbViewport::setAttachedGsView(OdGsView* view) {
  // A transient link, not part of the viewport's data: no undo record, no modification.
  assertReadEnabled();
  OdDbViewportImpl::of(this)->m_attachedGsView = view;
}

void OdDbViewport::setClipEntity(const OdDbObjectId& id) {
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (impl->m_clipEntityId == id) return;
  assertWriteEnabled();
  const OdDbObjectId self = selfId();
  if (!self.isNull()) {
    OdDbObjectPtr old;
    if (!impl->m_clipEntityId.isNull() &&
        impl->m_clipEntityId.tryOpenReferenced(old, OdDb::kForWrite, true) == eOk)
      old->detachPersistentReactorId(self);
    OdDbObjectPtr entity;
    if (!id.isNull() && id.tryOpenReferenced(entity, OdDb::kForWrite, true) == eOk)
      entity->attachPersistentReactorId(self);
  }
  impl->m_clipEntityId = id;
  if (id.isNull())
    impl->m_status &= ~OdDbViewportImpl::kNonRectangularClip;
  else
    impl->m_status |= OdDbViewportImpl::kNonRectangularClip;
}

void OdDbViewport::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  OdDbDatabase* db = database ? database : hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  const double spacing = db->getMEASUREMENT() == 1 ? 10.0 : 0.5;
  impl->m_snapSpacing = OdGeVector2d(spacing, spacing);
  impl->m_gridSpacing = OdGeVector2d(spacing, spacing);
  if (impl->m_visualStyleId.isNull())
    impl->m_visualStyleId = OdDbViewportImpl::wireframeVisualStyleId(db);
}
