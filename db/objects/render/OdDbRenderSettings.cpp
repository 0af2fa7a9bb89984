#include "db/objects/render/OdDbRenderSettings.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbUnitsConversion.h"
#include "db/objects/OdDbDxfSequence.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRenderSettings, OdDbObject, OdDbRenderSettingsImpl,
                          u"AcDbRenderSettings")

namespace {
constexpr const OdChar* kSettingsSubclass = u"AcDbRenderSettings";
constexpr int kMaintenanceWithFlagInBase = 57;
constexpr int kInsunitsMeters = 6;
}  // namespace

bool OdDbRenderSettingsImpl::flagInBasePart(const OdDbFiler* filer) const {
  int maintenance = 0;
  return isRapidRT() && filer->dwgVersion(&maintenance) == OdDb::vAC27 &&
         maintenance == kMaintenanceWithFlagInBase;
}

bool OdDbRenderSettings::equals(const OdDbRenderSettings* other) const {
  assertReadEnabled();
  if (!other) return false;
  const OdDbRenderSettingsImpl* a = OdDbRenderSettingsImpl::getImpl(this);
  const OdDbRenderSettingsImpl* b = OdDbRenderSettingsImpl::getImpl(other);
  return a->m_name == b->m_name && a->m_description == b->m_description &&
         a->m_displayIndex == b->m_displayIndex && a->m_materialsEnabled == b->m_materialsEnabled &&
         a->m_textureSampling == b->m_textureSampling &&
         a->m_backFacesEnabled == b->m_backFacesEnabled &&
         a->m_shadowsEnabled == b->m_shadowsEnabled &&
         a->m_previewImageFileName == b->m_previewImageFileName &&
         a->m_auxiliaryFlag == b->m_auxiliaryFlag;
}

OdUInt32 OdDbRenderSettings::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  OdSmartPtr<OdGiRenderSettingsTraits> sink = OdGiRenderSettingsTraits::cast(traits);
  if (sink.isNull()) return flags;
  const OdDbRenderSettingsImpl* s = OdDbRenderSettingsImpl::getImpl(this);
  sink->setRenderFlag1(s->m_materialsEnabled);
  sink->setRenderFlag2(s->m_textureSampling);
  sink->setRenderFlag3(s->m_backFacesEnabled);
  sink->setRenderFlag4(s->m_shadowsEnabled);
  sink->setGridBackgroundEnabled(s->m_auxiliaryFlag);
  const OdDbDatabase* db = hostDatabase();
  sink->setModelScale(db ? odUnitsConversionFactor(db->getINSUNITS(), kInsunitsMeters) : 1.0);
  return flags;
}

OdResult OdDbRenderSettings::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRenderSettingsImpl* s = OdDbRenderSettingsImpl::getImpl(this);
  s->m_classVersion = filer->rdInt32();
  s->m_name = filer->rdString();
  s->m_materialsEnabled = filer->rdBool();
  s->m_textureSampling = filer->rdBool();
  s->m_backFacesEnabled = filer->rdBool();
  s->m_shadowsEnabled = filer->rdBool();
  s->m_previewImageFileName = filer->rdString();
  s->m_description = filer->rdString();
  s->m_displayIndex = filer->rdInt32();
  if (s->m_classVersion == 3) {
    s->m_classVersion = 2;
    s->m_rapidRTFlag = filer->rdBool();
  }
  return eOk;
}

void OdDbRenderSettings::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbRenderSettingsImpl* s = OdDbRenderSettingsImpl::getImpl(this);
  const bool flagHere = s->flagInBasePart(filer);
  filer->wrInt32(flagHere ? s->m_classVersion + 1 : s->m_classVersion);
  filer->wrString(s->m_name);
  filer->wrBool(s->m_materialsEnabled);
  filer->wrBool(s->m_textureSampling);
  filer->wrBool(s->m_backFacesEnabled);
  filer->wrBool(s->m_shadowsEnabled);
  filer->wrString(s->m_previewImageFileName);
  filer->wrString(s->m_description);
  filer->wrInt32(s->m_displayIndex);
  if (flagHere) filer->wrBool(s->m_rapidRTFlag);
}

OdResult OdDbRenderSettings::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kSettingsSubclass)) return eOk;
  OdDbRenderSettingsImpl* s = OdDbRenderSettingsImpl::getImpl(this);
  OdDbDxfSequence in(filer);
  if (!(in.int32(90, s->m_classVersion) && in.string(1, s->m_name) &&
        in.boolean(290, s->m_materialsEnabled) && in.boolean(290, s->m_textureSampling) &&
        in.boolean(290, s->m_backFacesEnabled) && in.boolean(290, s->m_shadowsEnabled) &&
        in.string(1, s->m_previewImageFileName) && in.string(1, s->m_description) &&
        in.int32(90, s->m_displayIndex)))
    return eBadDxfSequence;
  if (s->m_classVersion == 3) {
    s->m_classVersion = 2;
    if (!in.boolean(290, s->m_rapidRTFlag)) return eBadDxfSequence;
  }
  return eOk;
}

void OdDbRenderSettings::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbRenderSettingsImpl* s = OdDbRenderSettingsImpl::getImpl(this);
  const bool flagHere = s->flagInBasePart(filer);
  filer->wrSubclassMarker(kSettingsSubclass);
  filer->wrInt32(90, flagHere ? s->m_classVersion + 1 : s->m_classVersion);
  filer->wrString(1, s->m_name);
  filer->wrBool(290, s->m_materialsEnabled);
  filer->wrBool(290, s->m_textureSampling);
  filer->wrBool(290, s->m_backFacesEnabled);
  filer->wrBool(290, s->m_shadowsEnabled);
  filer->wrString(1, s->m_previewImageFileName);
  filer->wrString(1, s->m_description);
  filer->wrInt32(90, s->m_displayIndex);
  if (flagHere) filer->wrBool(290, s->m_rapidRTFlag);
}
