#include "db/objects/render/OdDbRenderEnvironment.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/OdDbDxfSequence.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRenderEnvironment, OdDbObject, OdDbRenderEnvironmentImpl,
                          u"AcDbRenderEnvironment")

namespace {
constexpr const OdChar* kEnvironmentSubclass = u"AcDbRenderEnvironment";

OdDbRenderEnvironmentImpl* environmentImpl(const OdDbObject* object) {
  return static_cast<OdDbRenderEnvironmentImpl*>(OdDbObjectImpl::getImpl(object));
}

// The colour bytes replace those of the word; its method byte stays.
void setColorBytes(OdCmEntityColor& color, OdUInt8 red, OdUInt8 green, OdUInt8 blue) {
  const OdUInt32 method = color.color() & 0xFF000000u;
  color.assignRawColor(method | (OdUInt32(red) << 16) | (OdUInt32(green) << 8) | blue);
}
}  // namespace

OdResult OdDbRenderEnvironment::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRenderEnvironmentImpl* s = environmentImpl(this);
  s->m_classVersion = filer->rdInt32();
  s->m_fogEnabled = filer->rdBool();
  s->m_fogBackgroundEnabled = filer->rdBool();
  const OdUInt8 red = filer->rdUInt8(), green = filer->rdUInt8(), blue = filer->rdUInt8();
  setColorBytes(s->m_fogColor, red, green, blue);
  s->m_fogDensityNear = filer->rdDouble();
  s->m_fogDensityFar = filer->rdDouble();
  s->m_fogNearDistance = filer->rdDouble();
  s->m_fogFarDistance = filer->rdDouble();
  s->m_environmentImageEnabled = filer->rdBool();
  s->m_environmentImageFileName = filer->rdString();
  return eOk;
}

void OdDbRenderEnvironment::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbRenderEnvironmentImpl* s = environmentImpl(this);
  filer->wrInt32(s->m_classVersion);
  filer->wrBool(s->m_fogEnabled);
  filer->wrBool(s->m_fogBackgroundEnabled);
  filer->wrUInt8(s->m_fogColor.red());
  filer->wrUInt8(s->m_fogColor.green());
  filer->wrUInt8(s->m_fogColor.blue());
  filer->wrDouble(s->m_fogDensityNear);
  filer->wrDouble(s->m_fogDensityFar);
  filer->wrDouble(s->m_fogNearDistance);
  filer->wrDouble(s->m_fogFarDistance);
  filer->wrBool(s->m_environmentImageEnabled);
  filer->wrString(s->m_environmentImageFileName);
}

OdResult OdDbRenderEnvironment::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kEnvironmentSubclass)) return eOk;
  OdDbRenderEnvironmentImpl* s = environmentImpl(this);
  OdDbDxfSequence in(filer);
  if (in.next(90)) s->m_classVersion = filer->rdInt32();
  if (in.next(290)) s->m_fogEnabled = filer->rdBool();
  if (in.next(290)) s->m_fogBackgroundEnabled = filer->rdBool();
  OdUInt8 bytes[3] = {s->m_fogColor.red(), s->m_fogColor.green(), s->m_fogColor.blue()};
  for (OdUInt8& byte : bytes)
    if (in.next(280)) byte = OdUInt8(filer->rdInt16());
  setColorBytes(s->m_fogColor, bytes[0], bytes[1], bytes[2]);
  double* values[] = {&s->m_fogDensityNear, &s->m_fogDensityFar, &s->m_fogNearDistance,
                      &s->m_fogFarDistance};
  for (double* value : values)
    if (in.next(40)) *value = filer->rdDouble();
  if (in.next(290)) s->m_environmentImageEnabled = filer->rdBool();
  if (in.next(1)) s->m_environmentImageFileName = filer->rdString();
  return in.result();
}

void OdDbRenderEnvironment::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kEnvironmentSubclass);
  const OdDbRenderEnvironmentImpl* s = environmentImpl(this);
  filer->wrInt32(90, s->m_classVersion);
  filer->wrBool(290, s->m_fogEnabled);
  filer->wrBool(290, s->m_fogBackgroundEnabled);
  filer->wrInt16(280, s->m_fogColor.red());
  filer->wrInt16(280, s->m_fogColor.green());
  filer->wrInt16(280, s->m_fogColor.blue());
  filer->wrDouble(40, s->m_fogDensityNear);
  filer->wrDouble(40, s->m_fogDensityFar);
  filer->wrDouble(40, s->m_fogNearDistance);
  filer->wrDouble(40, s->m_fogFarDistance);
  filer->wrBool(290, s->m_environmentImageEnabled);
  filer->wrString(1, s->m_environmentImageFileName);
}

OdUInt32 OdDbRenderEnvironment::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  auto* environment = dynamic_cast<OdGiRenderEnvironmentTraits*>(traits);
  if (!environment) return flags;
  const OdDbRenderEnvironmentImpl* s = environmentImpl(this);
  environment->setEnvFlag1(s->m_fogEnabled);
  environment->setEnvFlag2(s->m_fogBackgroundEnabled);
  environment->setEnvColor(s->m_fogColor);
  // The traits hold the distances first, then the densities.
  environment->setEnvDouble3(s->m_fogDensityNear);
  environment->setEnvDouble4(s->m_fogDensityFar);
  environment->setEnvDouble1(s->m_fogNearDistance);
  environment->setEnvDouble2(s->m_fogFarDistance);
  if (!s->m_environmentImageEnabled) {
    environment->setEnvTexture(nullptr);
    return flags;
  }
  const OdRxClass* textureClass = OdGiImageFileTexture::desc();
  if (!textureClass) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = textureClass->create();
  auto* texture = dynamic_cast<OdGiImageFileTexture*>(made.get());
  if (!texture) throw OdError(eNotThatKindOfClass);
  texture->setSourceFileName(s->m_environmentImageFileName);
  environment->setEnvTexture(texture);
  return flags;
}
