// The sky background: it names a sun, and its traits are the sky that sun describes.
#include "db/objects/render/OdDbBackground.h"
#include "db/objects/OdDbDxfSequence.h"
#include "db/objects/render/OdDbSun.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {
constexpr const OdChar* kSkySubclass = u"AcDbSkyBackground";

OdDbSkyBackgroundImpl* skyImpl(const OdDbObject* object) {
  return static_cast<OdDbSkyBackgroundImpl*>(OdDbObjectImpl::getImpl(object));
}
}  // namespace

int OdDbSkyBackground::drawableType() const { return kSkyBackground; }

OdResult OdDbSkyBackground::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  if (!odDbDwgClassVersionKnown(filer, 1)) return eMakeMeProxy;
  skyImpl(this)->m_sunId = filer->rdHardPointerId();
  return eOk;
}

void OdDbSkyBackground::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  filer->wrInt32(1);
  filer->wrHardPointerId(skyImpl(this)->m_sunId);
}

OdResult OdDbSkyBackground::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kSkySubclass)) return eOk;
  OdDbDxfSequence in(filer);
  if (in.next(340)) {
    const OdDbObjectId id = filer->rdObjectId();
    skyImpl(this)->m_sunId = id.isErased() ? OdDbObjectId() : id;
  }
  return in.result();
}

void OdDbSkyBackground::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kSkySubclass);
  filer->wrObjectId(340, skyImpl(this)->m_sunId);
}

OdUInt32 OdDbSkyBackground::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  auto* sky = dynamic_cast<OdGiSkyBackgroundTraits*>(traits);
  if (!sky) return flags;
  // A sun that cannot be opened, or an object that is not one, leaves the traits as they are.
  OdDbObjectPtr object;
  const OdDbObjectId sunId = skyImpl(this)->m_sunId;
  if (sunId.isNull() || sunId.tryOpenReferenced(object) != eOk || object.isNull()) return flags;
  const OdDbSun* sun = OdDbSun::cast(object.get()).get();
  if (!sun) return flags;
  OdGiSkyInfo info = odDbDefaultSkyInfo();
  sun->skyInfo(info);
  sky->setSkyParameters(info);
  return flags;
}

void OdDbSkyBackground::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  if (!skyImpl(this)->m_sunId.isNull()) return;
  auditInfo->printError(this, u"Object Id", u"Invalid", u"Removed");
  auditInfo->addErrorsFound(1);
  if (!auditInfo->wantsFixes()) return;
  auditInfo->addErrorsFixed(1);
  setErasedState(true);
}
