// The image-based-lighting background: a lighting image with its rotation, whether the image
// also shows, and a second background that shows instead when it does not.
#include "db/objects/render/OdDbBackground.h"
#include "db/objects/OdDbDxfSequence.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// Names the DXF subclass section that readDxfFields looks for and writeDxfFields opens; both must
// use this same text, or the data written here would be skipped on reading.
constexpr const OdChar* kIblSubclass = u"AcDbIBLBackground";
// Version 2 added the second background.
constexpr OdInt32 kIblClassVersion = 2;

// The cast is unchecked, so pass only an OdDbIBLBackground. It yields a writable record even from
// a const object; the assertReadEnabled and assertWriteEnabled calls in the callers are what keep
// access in order.
OdDbIBLBackgroundImpl* iblImpl(const OdDbObject* object) {
  return static_cast<OdDbIBLBackgroundImpl*>(OdDbObjectImpl::getImpl(object));
}

// Opens the object to learn its class, since an id alone doesn't tell it. An erased id, one that
// can't be opened and an object of another class all give false; auditObject uses this to judge
// the second background.
bool isBackground(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isErased() || id.tryOpenReferenced(object) != eOk || object.isNull()) return false;
  return !OdDbBackground::cast(object.get()).isNull();
}
}  // namespace

void OdDbIBLBackground::setFlag1(bool on) {
  assertWriteEnabled();
  iblImpl(this)->m_flag1 = on;
}
bool OdDbIBLBackground::flag1() const {
  assertReadEnabled();
  return iblImpl(this)->m_flag1;
}
void OdDbIBLBackground::setImageName(const OdString& name) {
  assertWriteEnabled();
  iblImpl(this)->m_imageName = name;
}
OdString OdDbIBLBackground::imageName() const {
  assertReadEnabled();
  return iblImpl(this)->m_imageName;
}
void OdDbIBLBackground::setRotation(double degrees) {
  assertWriteEnabled();
  // Normalising happens on this path and in the audit only. The DWG and DXF readers store the
  // angle as read, so code using m_rotation can't assume a range.
  iblImpl(this)->m_rotation = odDbNormalizeBackgroundRotation(degrees);
}
double OdDbIBLBackground::rotation() const {
  assertReadEnabled();
  return iblImpl(this)->m_rotation;
}
void OdDbIBLBackground::setFlag2(bool on) {
  assertWriteEnabled();
  iblImpl(this)->m_flag2 = on;
}
bool OdDbIBLBackground::flag2() const {
  assertReadEnabled();
  return iblImpl(this)->m_flag2;
}
void OdDbIBLBackground::setSecondaryBackground(const OdDbObjectId& id) {
  assertWriteEnabled();
  // The id is stored without opening it, so one that names something other than a background is
  // accepted here and noticed only by auditObject.
  iblImpl(this)->m_secondaryBackground = id;
}
OdDbObjectId OdDbIBLBackground::secondaryBackground() const {
  assertReadEnabled();
  return iblImpl(this)->m_secondaryBackground;
}

void OdDbIBLBackground::copyFrom(const OdDbIBLBackground* source) {
  // The null test comes before anything is touched, so a failed call leaves this object unchanged.
  if (!source) throw OdError(eNullPtr);
  assertWriteEnabled();
  source->assertReadEnabled();
  OdDbIBLBackgroundImpl* to = iblImpl(this);
  const OdDbIBLBackgroundImpl* from = iblImpl(source);
  // Only the five fields of this class are copied, not base class data. A field added to the
  // record needs a line here too. The second background is copied as an id, so both objects then
  // refer to the same one.
  to->m_flag1 = from->m_flag1;
  to->m_imageName = from->m_imageName;
  to->m_rotation = from->m_rotation;
  to->m_flag2 = from->m_flag2;
  to->m_secondaryBackground = from->m_secondaryBackground;
}

int OdDbIBLBackground::drawableType() const { return kImageBasedLightingBackground; }

OdResult OdDbIBLBackground::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  // The version stands ahead of the fields, as writeDwgFields puts it. Leaving here keeps all five
  // fields as they were, because none has been assigned yet.
  if (!odDbDwgClassVersionKnown(filer, kIblClassVersion)) return eMakeMeProxy;
  OdDbIBLBackgroundImpl* s = iblImpl(this);
  // DWG fields carry no tags, so these reads must keep the order and types of writeDwgFields; one
  // read too many or too few shifts all that follow.
  s->m_flag1 = filer->rdBool();
  s->m_imageName = filer->rdString();
  s->m_rotation = filer->rdDouble();
  s->m_flag2 = filer->rdBool();
  s->m_secondaryBackground = filer->rdHardPointerId();
  return eOk;
}

void OdDbIBLBackground::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbIBLBackgroundImpl* s = iblImpl(this);
  filer->wrInt32(kIblClassVersion);
  filer->wrBool(s->m_flag1);
  filer->wrString(s->m_imageName);
  filer->wrDouble(s->m_rotation);
  filer->wrBool(s->m_flag2);
  filer->wrHardPointerId(s->m_secondaryBackground);
}

OdResult OdDbIBLBackground::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Data without this subclass section still count as a good read, and the fields keep their
  // present values.
  if (!filer->atSubclassData(kIblSubclass)) return eOk;
  OdDbDxfSequence in(filer);
  // A missing version group is accepted. Versions 1 and 2 go on, while 3 returns eMakeMeProxy
  // before a field is set.
  if (in.next(90) && filer->rdInt32() > kIblClassVersion) return eMakeMeProxy;
  OdDbIBLBackgroundImpl* s = iblImpl(this);
  // Code 290 occurs twice, so position tells the two apart: the one before the image name is
  // m_flag1, the one after the rotation is m_flag2. A group that isn't found leaves its field
  // alone.
  if (in.next(290)) s->m_flag1 = filer->rdBool();
  if (in.next(1)) s->m_imageName = filer->rdString();
  if (in.next(40)) s->m_rotation = filer->rdDouble();
  if (in.next(290)) s->m_flag2 = filer->rdBool();
  if (in.next(340)) {
    const OdDbObjectId id = filer->rdObjectId();
    // An erased target is stored as a null id, which the rest of the class treats as having no
    // second background.
    s->m_secondaryBackground = id.isErased() ? OdDbObjectId() : id;
  }
  return in.result();
}

void OdDbIBLBackground::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kIblSubclass);
  const OdDbIBLBackgroundImpl* s = iblImpl(this);
  // The groups must keep this order, since the reader relies on it to separate the two 290 groups.
  filer->wrInt32(90, kIblClassVersion);
  filer->wrBool(290, s->m_flag1);
  filer->wrString(1, s->m_imageName);
  filer->wrDouble(40, s->m_rotation);
  filer->wrBool(290, s->m_flag2);
  filer->wrObjectId(340, s->m_secondaryBackground);
}

OdUInt32 OdDbIBLBackground::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  // Traits of another kind, or null, make the cast give null; the base class flags are then
  // returned and nothing is handed over.
  auto* ibl = dynamic_cast<OdGiIBLBackgroundTraits*>(traits);
  if (!ibl) return flags;
  const OdDbIBLBackgroundImpl* s = iblImpl(this);
  ibl->setIblEnable(s->m_flag1);
  ibl->setIblImageName(s->m_imageName);
  ibl->setIblRotation(s->m_rotation);
  ibl->setDisplayImage(s->m_flag2);
  ibl->setSecondaryBackgroundId(s->m_secondaryBackground.stub());
  return flags;
}

void OdDbIBLBackground::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  const bool fix = auditInfo->wantsFixes();
  OdDbIBLBackgroundImpl* s = iblImpl(this);
  int errors = 0;
  // Null is a valid value meaning no second background, so only a set id is tested.
  if (!s->m_secondaryBackground.isNull() && !isBackground(s->m_secondaryBackground)) {
    ++errors;
    auditInfo->printError(this, u"Object Id", u"Invalid", u"Set to Null");
    if (fix) s->m_secondaryBackground = OdDbObjectId();
  }
  const double rotation = s->m_rotation;
  // Written as a negated range test so that NaN, which fails both comparisons, is reported as
  // well. Both -180 and 180 pass; 190 doesn't.
  if (!(rotation >= -180.0 && rotation <= 180.0)) {
    ++errors;
    // Worked out even when not fixing, because the message states the replacement value; the field
    // changes only under `fix`.
    const double repaired = odDbNormalizeBackgroundRotation(rotation);
    OdString value, limits, fixed;
    value.format(u"Twist angle %g", rotation);
    limits.format(u"Not %f..%f degrees", -180.0, 180.0);
    fixed.format(u"Set to %f degrees", repaired);
    auditInfo->printError(this, value, limits, fixed);
    if (fix) s->m_rotation = repaired;
  }
  if (errors == 0) return;
  auditInfo->addErrorsFound(errors);
  // Errors are counted as found in either mode but as fixed only when repairs were asked for. Each
  // branch above repairs what it reports, so the two counts agree.
  if (fix) auditInfo->addErrorsFixed(errors);
}
