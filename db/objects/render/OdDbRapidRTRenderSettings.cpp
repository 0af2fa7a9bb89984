/*
 * Compares the RapidRT render settings, hands them to the render traits and moves them to and from
 * DWG and DXF. In the file methods the base class handles its part first, then the fields here
 * follow in one fixed order, so a reader and its writer must change together. The rapidRTFlag may
 * stand in the base part or at the end of this one: the writers ask flagInBasePart, while the
 * readers tell the layout from the version number.
 */
#include "db/objects/render/OdDbRapidRTRenderSettings.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/OdDbDxfSequence.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRapidRTRenderSettings, OdDbRenderSettings,
                          OdDbRapidRTRenderSettingsImpl, u"AcDbRapidRTRenderSettings")

namespace {
// Reader and writer share this marker; the DXF reader looks for this part's fields behind it.
constexpr const OdChar* kRapidRTSubclass = u"AcDbRapidRTRenderSettings";
// A value of m_renderTarget, under which applyTraitsImpl ignores the stored level and time.
constexpr OdInt32 kRenderUntilStopped = 2;
// The layout that leaves the flag to the base part carries the version below this one.
constexpr OdInt32 kVersionWithoutFlag = 2;
}  // namespace

bool OdDbRapidRTRenderSettings::equals(const OdDbRapidRTRenderSettings* other) const {
  assertReadEnabled();
  // The qualified call is needed: a plain equals(other) would choose this overload again and
  // recurse without end.
  if (!other || !OdDbRenderSettings::equals(other)) return false;
  const OdDbRapidRTRenderSettingsImpl* a = OdDbRapidRTRenderSettingsImpl::getImpl(this);
  const OdDbRapidRTRenderSettingsImpl* b = OdDbRapidRTRenderSettingsImpl::getImpl(other);
  // The filter sizes are compared exactly, with no tolerance.
  return a->m_renderTarget == b->m_renderTarget && a->m_renderLevel == b->m_renderLevel &&
         a->m_renderTime == b->m_renderTime && a->m_lightingModel == b->m_lightingModel &&
         a->m_filterType == b->m_filterType && a->m_filterWidth == b->m_filterWidth &&
         a->m_filterHeight == b->m_filterHeight;
}

// The base applies its values first and its flags are returned unchanged, whether or not the
// traits take the RapidRT values.
OdUInt32 OdDbRapidRTRenderSettings::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbRenderSettings::applyTraitsImpl(traits);
  OdSmartPtr<OdGiRapidRTRenderSettingsTraits> sink = OdGiRapidRTRenderSettingsTraits::cast(traits);
  // Traits of another kind are no error; they get the base's values alone.
  if (sink.isNull()) return flags;
  const OdDbRapidRTRenderSettingsImpl* s = OdDbRapidRTRenderSettingsImpl::getImpl(this);
  // Target 2 with level 5 and time 10 is handed over as 0, 0, 0, while target 1 with the same
  // limits goes out as 1, 5, 10. The stored values stay as they are, so files keep the limits.
  const bool unlimited = s->m_renderTarget == kRenderUntilStopped;
  sink->setRenderTarget(unlimited ? 0 : s->m_renderTarget);
  sink->setRenderLevel(unlimited ? 0 : s->m_renderLevel);
  sink->setRenderTime(unlimited ? 0 : s->m_renderTime);
  sink->setLightingModel(s->m_lightingModel);
  sink->setFilterType(s->m_filterType);
  sink->setFilterWidth(s->m_filterWidth);
  sink->setFilterHeight(s->m_filterHeight);
  return flags;
}

// DWG fields carry no codes, so the order and type of these reads must match writeDwgFields
// exactly.
OdResult OdDbRapidRTRenderSettings::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbRenderSettings::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRapidRTRenderSettingsImpl* s = OdDbRapidRTRenderSettingsImpl::getImpl(this);
  s->m_rtClassVersion = filer->rdInt32();
  s->m_renderTarget = filer->rdInt32();
  s->m_renderLevel = filer->rdInt32();
  s->m_renderTime = filer->rdInt32();
  s->m_lightingModel = filer->rdInt32();
  s->m_filterType = filer->rdInt32();
  s->m_filterWidth = odDbNarrowToFloat(filer->rdDouble());
  s->m_filterHeight = odDbNarrowToFloat(filer->rdDouble());
  // Version 2 has no flag at the end of this part: reading one would take data that belongs to
  // something else. The flag keeps the value it has after the base read, and the version becomes
  // 3, so that both layouts are the same in memory.
  if (s->m_rtClassVersion == kVersionWithoutFlag)
    s->m_rtClassVersion = kVersionWithoutFlag + 1;
  else
    s->m_rapidRTFlag = filer->rdBool();
  return eOk;
}

void OdDbRapidRTRenderSettings::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbRenderSettings::writeDwgFields(filer);
  const OdDbRapidRTRenderSettingsImpl* s = OdDbRapidRTRenderSettingsImpl::getImpl(this);
  // One answer decides both the version and the trailing flag; they must agree, because the reader
  // finds out from the version whether a flag follows.
  const bool flagInBase = s->flagInBasePart(filer);
  // An object of version 3 is written as 2 when the base part holds the flag, and reading raises
  // it to 3 again.
  filer->wrInt32(flagInBase ? s->m_rtClassVersion - 1 : s->m_rtClassVersion);
  filer->wrInt32(s->m_renderTarget);
  filer->wrInt32(s->m_renderLevel);
  filer->wrInt32(s->m_renderTime);
  filer->wrInt32(s->m_lightingModel);
  filer->wrInt32(s->m_filterType);
  filer->wrDouble(s->m_filterWidth);
  filer->wrDouble(s->m_filterHeight);
  if (!flagInBase) filer->wrBool(s->m_rapidRTFlag);
}

OdResult OdDbRapidRTRenderSettings::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbRenderSettings::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass part the values stay as they were, and the read still succeeds.
  if (!filer->atSubclassData(kRapidRTSubclass)) return eOk;
  OdDbRapidRTRenderSettingsImpl* s = OdDbRapidRTRenderSettingsImpl::getImpl(this);
  OdDbDxfSequence in(filer);
  // Codes 90, 70 and 40 repeat, so a value is known by its place alone. The chain stops at the
  // first group that does not fit, with the fields before it already set.
  if (!(in.int32(90, s->m_rtClassVersion) && in.int16(70, s->m_renderTarget) &&
        in.int32(90, s->m_renderLevel) && in.int32(90, s->m_renderTime) &&
        in.int16(70, s->m_lightingModel) && in.int16(70, s->m_filterType) &&
        in.real(40, s->m_filterWidth) && in.real(40, s->m_filterHeight)))
    return eBadDxfSequence;
  // The same rule as in readDwgFields; asking for group 290 here would fail a file whose flag is
  // in the base part.
  if (s->m_rtClassVersion == kVersionWithoutFlag) {
    s->m_rtClassVersion = kVersionWithoutFlag + 1;
    return eOk;
  }
  return in.boolean(290, s->m_rapidRTFlag) ? eOk : eBadDxfSequence;
}

void OdDbRapidRTRenderSettings::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbRenderSettings::writeDxfFields(filer);
  const OdDbRapidRTRenderSettingsImpl* s = OdDbRapidRTRenderSettingsImpl::getImpl(this);
  const bool flagInBase = s->flagInBasePart(filer);
  filer->wrSubclassMarker(kRapidRTSubclass);
  // The lowered version goes with leaving out group 290 below, as in writeDwgFields.
  filer->wrInt32(90, flagInBase ? s->m_rtClassVersion - 1 : s->m_rtClassVersion);
  filer->wrInt16(70, OdInt16(s->m_renderTarget));
  filer->wrInt32(90, s->m_renderLevel);
  filer->wrInt32(90, s->m_renderTime);
  filer->wrInt16(70, OdInt16(s->m_lightingModel));
  filer->wrInt16(70, OdInt16(s->m_filterType));
  filer->wrDouble(40, s->m_filterWidth);
  filer->wrDouble(40, s->m_filterHeight);
  if (!flagInBase) filer->wrBool(290, s->m_rapidRTFlag);
}
