#include "db/objects/render/OdDbRenderGlobal.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/OdDbDxfSequence.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRenderGlobal, OdDbObject, OdDbRenderGlobalImpl, u"AcDbRenderGlobal")

namespace {
constexpr const OdChar* kGlobalSubclass = u"AcDbRenderGlobal";
}  // namespace

OdResult OdDbRenderGlobal::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRenderGlobalImpl* s = OdDbRenderGlobalImpl::getImpl(this);
  s->m_classVersion = filer->rdInt32();
  s->m_procedure = filer->rdInt32();
  s->m_destination = filer->rdInt32();
  s->m_saveEnabled = filer->rdBool();
  s->m_saveFileName = filer->rdString();
  s->m_imageWidth = filer->rdInt32();
  s->m_imageHeight = filer->rdInt32();
  s->m_predefinedPresetsFirst = filer->rdBool();
  s->m_highInfoLevel = filer->rdBool();
  return eOk;
}

void OdDbRenderGlobal::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbRenderGlobalImpl* s = OdDbRenderGlobalImpl::getImpl(this);
  filer->wrInt32(s->m_classVersion);
  filer->wrInt32(s->m_procedure);
  filer->wrInt32(s->m_destination);
  filer->wrBool(s->m_saveEnabled);
  filer->wrString(s->m_saveFileName);
  filer->wrInt32(s->m_imageWidth);
  filer->wrInt32(s->m_imageHeight);
  filer->wrBool(s->m_predefinedPresetsFirst);
  filer->wrBool(s->m_highInfoLevel);
}

OdResult OdDbRenderGlobal::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kGlobalSubclass)) return eOk;
  OdDbRenderGlobalImpl* s = OdDbRenderGlobalImpl::getImpl(this);
  OdDbDxfSequence in(filer);
  const bool complete = in.int32(90, s->m_classVersion) && in.int32(90, s->m_procedure) &&
                        in.int32(90, s->m_destination) && in.boolean(290, s->m_saveEnabled) &&
                        in.string(1, s->m_saveFileName) && in.int32(90, s->m_imageWidth) &&
                        in.int32(90, s->m_imageHeight) &&
                        in.boolean(290, s->m_predefinedPresetsFirst) &&
                        in.boolean(290, s->m_highInfoLevel);
  return complete ? eOk : eBadDxfSequence;
}

void OdDbRenderGlobal::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbRenderGlobalImpl* s = OdDbRenderGlobalImpl::getImpl(this);
  filer->wrSubclassMarker(kGlobalSubclass);
  filer->wrInt32(90, s->m_classVersion);
  filer->wrInt32(90, s->m_procedure);
  filer->wrInt32(90, s->m_destination);
  filer->wrBool(290, s->m_saveEnabled);
  filer->wrString(1, s->m_saveFileName);
  filer->wrInt32(90, s->m_imageWidth);
  filer->wrInt32(90, s->m_imageHeight);
  filer->wrBool(290, s->m_predefinedPresetsFirst);
  filer->wrBool(290, s->m_highInfoLevel);
}
