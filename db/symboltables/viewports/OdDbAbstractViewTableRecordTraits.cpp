// What a view or VPORT record hands to the viewport traits of the view drawn through it: its
// visual style, background and lighting, the drawing's render environment and settings, and the
// tone operator kept in its extension dictionary.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdDbObjectId viewRecordNamedObject(OdDbDatabase* db, const OdString& key) {
  OdDbObjectPtr object;
  const OdDbObjectId id = db->idOfNamedObjectsDictionary();
  if (id.isNull() || id.tryOpenReferenced(object) != eOk) return OdDbObjectId();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  return dictionary ? dictionary->getAt(key) : OdDbObjectId();
}

// An entry only counts when its object can be had: a dangling entry gives the view nothing.
bool viewRecordLoadable(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  return !id.isNull() && id.tryOpenReferenced(object) == eOk;
}

bool keepsPhotographicExposure(const OdDbObjectId& xdictionaryId) {
  OdDbObjectPtr object;
  if (xdictionaryId.isNull() || xdictionaryId.tryOpenReferenced(object) != eOk) return false;
  const auto* xdict = dynamic_cast<const OdDbDictionary*>(object.get());
  return xdict && !xdict->getAt(u"ADSK_XREC_PHOTOGRAPHIC_TONE_OPERATOR_INFO").isNull();
}

}  // namespace

OdUInt32 OdDbAbstractViewTableRecord::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  auto* viewportTraits = dynamic_cast<OdGiViewportTraits*>(traits);
  if (!viewportTraits) return 0;
  assertReadEnabled();
  const OdDbAbstractViewTableRecordImpl* view = OdDbAbstractViewTableRecordImpl::getImpl(this);
  if (!view->m_visualStyleId.isNull())
    viewportTraits->assignVisualStyle(view->m_visualStyleId.stub());
  // The traits keep no sun: the sun reaches the view as a light of its own.
  if (!view->m_backgroundId.isNull()) viewportTraits->setBackgroundId(view->m_backgroundId.stub());
  viewportTraits->setDefaultLightingOn(view->m_defaultLightingOn);
  if (view->m_defaultLightingOn)
    viewportTraits->setDefaultLightingType(view->m_defaultLightingType);
  viewportTraits->setAmbientLightColor(OdCmEntityColor(
      view->m_ambientColor.red(), view->m_ambientColor.green(), view->m_ambientColor.blue()));
  viewportTraits->setBrightness(view->m_brightness);
  viewportTraits->setContrast(view->m_contrast);
  if (OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr) {
    const OdDbObjectId environment = viewRecordNamedObject(db, u"ACAD_RENDER_ENVIRONMENT");
    if (viewRecordLoadable(environment)) viewportTraits->setRenderEnvironmentId(environment.stub());
    OdDbObjectId settings = viewRecordNamedObject(db, u"ACAD_RENDER_ACTIVE_RAPIDRT_SETTINGS");
    if (settings.isNull()) settings = viewRecordNamedObject(db, u"ACAD_RENDER_ACTIVE_SETTINGS");
    if (!settings.isNull()) viewportTraits->setRenderSettingsId(settings.stub());
  }
  // Photographic exposure only when the record keeps it; else the plain parameters (the
  // defaults when none are kept).
  if (keepsPhotographicExposure(xdictionaryId())) {
    OdStaticRxObject<OdGiPhotographicExposureParameters> tone;
    toneOperatorParameters(tone);
    viewportTraits->setToneOperatorParameters(tone);
  } else {
    OdStaticRxObject<OdGiToneOperatorParameters> tone;
    toneOperatorParameters(tone);
    viewportTraits->setToneOperatorParameters(tone);
  }
  return 0;
}
