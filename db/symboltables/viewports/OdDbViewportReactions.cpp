// What a viewport keeps in step when it is closed, erased or when its clip entity changes, the
// rules that keep the overall viewport a plain top view, and the settings it hands to the
// graphics side while it is drawn.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdDbObjectId namedObjectEntry(OdDbDatabase* db, const OdString& key) {
  OdDbObjectPtr object;
  const OdDbObjectId id = db->idOfNamedObjectsDictionary();
  if (id.isNull() || id.tryOpenReferenced(object) != eOk) return OdDbObjectId();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  return dictionary ? dictionary->getAt(key) : OdDbObjectId();
}

}  // namespace

bool OdDbViewportImpl::isRenderSettings(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (!id.isValid() || id.tryOpenReferenced(object) != eOk) return false;
  const OdRxObjectPtr cls = odrxClassDictionary()->getAt(u"AcDbRenderSettings");
  const auto* renderSettings = dynamic_cast<const OdRxClass*>(cls.get());
  return renderSettings && object->isA() && object->isA()->isDerivedFrom(renderSettings);
}

OdDbObjectId OdDbViewportImpl::wireframeVisualStyleId(OdDbDatabase* db) {
  const OdDbObjectId dictionaryId = db->idOfVisualStyleDictionary(false);
  OdDbObjectPtr object;
  if (dictionaryId.isNull() || dictionaryId.tryOpenReferenced(object) != eOk) return OdDbObjectId();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  return dictionary ? dictionary->getAt(u"2dWireframe") : OdDbObjectId();
}

OdUInt32 OdDbViewport::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  const OdUInt32 flags = OdDbEntity::applyTraitsImpl(traits);
  auto* viewportTraits = dynamic_cast<OdGiViewportTraits*>(traits);
  if (!viewportTraits) return flags;
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (!impl->m_visualStyleId.isNull())
    viewportTraits->assignVisualStyle(impl->m_visualStyleId.stub());
  if (!impl->m_backgroundId.isNull()) viewportTraits->setBackgroundId(impl->m_backgroundId.stub());
  viewportTraits->setDefaultLightingOn(impl->m_defaultLightingOn);
  if (impl->m_defaultLightingOn)
    viewportTraits->setDefaultLightingType(impl->m_defaultLightingType);
  const OdCmEntityColor ambient(impl->m_ambientColor.red(), impl->m_ambientColor.green(),
                                impl->m_ambientColor.blue());
  viewportTraits->setAmbientLightColor(ambient);
  viewportTraits->setBrightness(impl->m_brightness);
  viewportTraits->setContrast(impl->m_contrast);
  if (OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr) {
    const OdDbObjectId environment = namedObjectEntry(db, u"ACAD_RENDER_ENVIRONMENT");
    if (!environment.isNull()) viewportTraits->setRenderEnvironmentId(environment.stub());
    OdDbObjectId settings;
    if (OdDbViewportImpl::isRenderSettings(impl->m_shadePlotId)) settings = impl->m_shadePlotId;
    if (settings.isNull()) settings = namedObjectEntry(db, u"ACAD_RENDER_ACTIVE_RAPIDRT_SETTINGS");
    if (settings.isNull()) settings = namedObjectEntry(db, u"ACAD_RENDER_ACTIVE_SETTINGS");
    if (!settings.isNull()) viewportTraits->setRenderSettingsId(settings.stub());
  }
  if (impl->m_toneOperatorParameters.isNull()) {
    OdStaticRxObject<OdGiToneOperatorParameters> toneDefaults;
    viewportTraits->setToneOperatorParameters(toneDefaults);
  } else {
    viewportTraits->setToneOperatorParameters(*impl->m_toneOperatorParameters);
  }
  return flags;
}

OdUInt32 OdDbViewport::overallViewChangeFlags(const OdDbViewport* viewport) {
  if (!viewport || !viewport->isOverallViewport()) return 0;
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(viewport);
  OdUInt32 flags = 0;
  if (!impl->m_viewDirection.isEqualTo(OdGeVector3d::kZAxis) ||
      std::fabs(impl->m_twistAngle) > 1e-10)
    flags |= 1;
  if (impl->m_renderMode != 0) flags |= 2;
  if (impl->m_status & OdDbViewportImpl::kPerspective) flags |= 4;
  return flags;
}

void OdDbViewport::resetOverallView(OdDbViewport* viewport, OdUInt32 flags) {
  if (!viewport || flags == 0) return;
  viewport->assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(viewport);
  if (flags & 1) {
    impl->m_viewDirection = OdGeVector3d::kZAxis;
    impl->m_twistAngle = 0.0;
  }
  if (flags & 2) impl->m_renderMode = 0;
  if (flags & 4) impl->m_status &= ~OdDbViewportImpl::kPerspective;
}

void OdDbViewport::closeHook() {
  OdDbEntity::closeHook();
  OdDbDatabase* db = hostDatabase();
  // A drawing being read enters its viewports in one walk at the first query instead.
  if (!isOpenForWriteFlag() || !db || db->isBeingLoaded() || selfId().isNull()) return;
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  // The lists are only a cache: when they cannot be brought up to date here, the next query
  // walks the block. A close never fails for it.
  if (isNewObject() || (isModified() && impl->m_pendingRenumber)) {
    impl->m_pendingRenumber = false;
    try {
      OdDbObjectPtr layout;
      const OdDbObjectId layoutId = odDbLayoutIdOfBlock(owningObjectId());
      if (!layoutId.isNull() && layoutId.tryOpenReferenced(layout, OdDb::kForRead, false) == eOk)
        if (auto* object = dynamic_cast<OdDbLayout*>(layout.get()))
          object->registerViewport(selfId());
    } catch (const OdError&) {
    }
  }
  if (isModified()) {
    // The current overall viewport shows the sheet: always a plain top view.
    if (owningObjectId() == db->idOfPaperSpaceBlock() &&
        OdDbLayout::viewportStatusValue(this) == 1) {
      if (const OdUInt32 flags = overallViewChangeFlags(this)) resetOverallView(this, flags);
    }
    // The clip entity is the visible outline: it follows the viewport's erase state.
    OdDbObjectPtr clip;
    if (eraseStatusToggled() && !impl->m_clipEntityId.isNull() &&
        impl->m_clipEntityId.tryOpenReferenced(clip, OdDb::kForRead, true) == eOk &&
        clip->isMarkedErased() != isMarkedErased()) {
      clip->upgradeToWrite();
      clip->setErasedState(isMarkedErased());
    }
  }
  if (isNewObject() && impl->m_visualStyleId.isNull())
    impl->m_visualStyleId = OdDbViewportImpl::wireframeVisualStyleId(db);
}

OdResult OdDbViewport::eraseHook(bool erasing) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId self = selfId();
  OdDbObjectPtr tableObject;
  if (db && !self.isNull() && db->idOfLayerTable().tryOpenReferenced(tableObject) == eOk) {
    if (auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get())) {
      for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTableIterator::createFor(table, true, true);
           !it->done(); it->step()) {
        OdDbObjectPtr record = it->getRecord(OdDb::kForRead);
        auto* layer = dynamic_cast<OdDbLayerTableRecord*>(record.get());
        if (!layer || !layer->hasOverridesForViewport(self)) continue;
        layer->upgradeToWrite();
        layer->removeViewportOverrides(self);
        layer->eraseEmptyExtensionDictionary();
      }
    }
  }
  return OdDbEntity::eraseHook(erasing);
}

void OdDbViewport::erased(const OdDbObject* object, bool erasing) {
  OdDbEntity::erased(object, erasing);
  if (!object || object->selfId().isNull() ||
      object->selfId() != OdDbViewportImpl::of(this)->m_clipEntityId)
    return;
  if (isMarkedErased() == erasing) return;
  upgradeToWrite();
  setErasedState(erasing);
}

void OdDbViewport::modified(const OdDbObject* object) {
  OdDbEntity::modified(object);
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  OdDbDatabase* db = hostDatabase();
  if (!object || !db || db->isBeingLoaded() || object->selfId().isNull() ||
      object->selfId() != impl->m_clipEntityId)
    return;
  const auto* entity = dynamic_cast<const OdDbEntity*>(object);
  OdGeExtents3d box;
  if (!entity || entity->geometricExtents(box) != eOk || !box.isValidExtents()) return;
  const double dx = box.maxPoint().x - box.minPoint().x;
  const double dy = box.maxPoint().y - box.minPoint().y;
  if (std::fabs(dx) <= 1e-10 || std::fabs(dy) <= 1e-10) return;
  const OdGePoint3d center = box.minPoint() + (box.maxPoint() - box.minPoint()) / 2.0;
  upgradeToWrite();
  // A parallel view is refitted when the outline changed its size or moved: the model keeps
  // its place on the sheet either way.
  const bool resized =
      std::fabs(dx - impl->m_width) > 1e-6 || std::fabs(dy - impl->m_height) > 1e-6;
  const bool moved = !center.isEqualTo(impl->m_centerPoint);
  if (!(impl->m_status & OdDbViewportImpl::kPerspective) && (resized || moved)) {
    if (impl->m_width == 0.0 && impl->m_height == 0.0) {
      setHeight(dy);
      setWidth(dx);
    } else if (impl->m_width == 0.0 || impl->m_height == 0.0) {
      throw OdError(eInvalidInput);
    }
    // The model keeps its scale and its place on the sheet: the shown field grows with the
    // outline, and the view moves by the outline's move in model units. The move is along the
    // screen axes, which the view's twist turns against the view's own axes.
    const double fieldHeight = impl->m_viewHeight * dy / impl->m_height;
    const double ox = (center.x - impl->m_centerPoint.x) * fieldHeight / dy;
    const double oy = (center.y - impl->m_centerPoint.y) * fieldHeight / dy;
    const double c = std::cos(impl->m_twistAngle), s = std::sin(impl->m_twistAngle);
    impl->m_viewCenter += OdGeVector2d(ox * c - oy * s, ox * s + oy * c);
    setViewHeight(fieldHeight);
  }
  setCenterPoint(center);
  setHeight(dy);
  setWidth(dx);
}
