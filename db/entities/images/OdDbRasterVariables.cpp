/*
 * Keeps a drawing's image settings in one dictionary object and carries them through DWG and DXF.
 * Callers reach the object through odOpenRasterVariables, which finds it by key and makes it only
 * when asked for write. The accessors and the filing methods all work on the same implementation
 * object. In DWG the four values are known by their order alone, in DXF by their group codes.
 */
#include "db/entities/images/OdDbRasterVariables.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRasterVariables, OdDbObject, OdDbRasterVariablesImpl, u"AcDbRasterVariables")

namespace {
OdDbRasterVariablesImpl* varsImpl(const OdDbObject* object) {
  return static_cast<OdDbRasterVariablesImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kRasterVariablesSubclass = u"AcDbRasterVariables";
}  // namespace

OdInt32 OdDbRasterVariables::imageFrame() const {
  assertReadEnabled();
  return varsImpl(this)->m_imageFrame;
}

void OdDbRasterVariables::setImageFrame(OdInt16 code) {
  // Tested before the write check, so a refused -1 leaves the object untouched. The filing methods
  // set the field directly, so a -1 read from a file is kept.
  if (code == -1) throw OdError(eInvalidInput);
  assertWriteEnabled();
  varsImpl(this)->m_imageFrame = code;
}

OdDbRasterVariablesPtr odOpenRasterVariables(OdDbDatabase* db, OdDb::OpenMode mode) {
  if (!db) return OdDbRasterVariablesPtr();
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openReferencedOrThrow();
  auto* root = dynamic_cast<OdDbDictionary*>(rootObject.get());
  if (!root) throw OdError_NotThatKindOfClass();
  const OdDbObjectId id = root->getAt(OdString(u"ACAD_IMAGE_VARS"));
  if (id.isNull()) {
    if (mode != OdDb::kForWrite) return OdDbRasterVariablesPtr();
    // The dictionary is made writable only when an entry has to be added; finding an existing one
    // leaves it as it was opened.
    root->upgradeToWrite();
    OdDbRasterVariablesPtr vars = OdDbRasterVariables::createObject();
    root->setAt(OdString(u"ACAD_IMAGE_VARS"), vars.get());
    return vars;
  }
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  OdDbRasterVariablesPtr vars(dynamic_cast<OdDbRasterVariables*>(object.get()));
  if (vars.isNull()) throw OdError_NotThatKindOfClass();
  return vars;
}

OdInt16 OdDbRasterVariables::imageQuality() const {
  assertReadEnabled();
  return varsImpl(this)->m_imageQuality;
}

OdInt16 OdDbRasterVariables::units() const {
  assertReadEnabled();
  return varsImpl(this)->m_units;
}

OdResult OdDbRasterVariables::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRasterVariablesImpl* v = varsImpl(this);
  // No tags separate these values: the order and widths must stay the same as in writeDwgFields.
  v->m_classVersion = filer->rdInt32();
  v->m_imageFrame = filer->rdInt16();
  v->m_imageQuality = filer->rdInt16();
  v->m_units = filer->rdInt16();
  return eOk;
}

void OdDbRasterVariables::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbRasterVariablesImpl* v = varsImpl(this);
  filer->wrInt32(v->m_classVersion);
  filer->wrInt16(v->m_imageFrame);
  filer->wrInt16(v->m_imageQuality);
  filer->wrInt16(v->m_units);
}

OdResult OdDbRasterVariables::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker the object still reads as good and its fields keep the values they
  // had.
  if (!filer->atSubclassData(kRasterVariablesSubclass)) return eOk;
  OdDbRasterVariablesImpl* v = varsImpl(this);
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // The code is peeked, not taken, so the group that ends this data is left for the next reader:
    // 0 starts another object, 100 another subclass, 1001 the extended data. With groups 90, 70,
    // 1001 two fields are set and the other two stay unchanged.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 90: v->m_classVersion = filer->rdInt32(); break;
      case 70: v->m_imageFrame = filer->rdInt16(); break;
      case 71: v->m_imageQuality = filer->rdInt16(); break;
      case 72: v->m_units = filer->rdInt16(); break;
      default: break;
    }
  }
  return eOk;
}

void OdDbRasterVariables::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kRasterVariablesSubclass);
  const OdDbRasterVariablesImpl* v = varsImpl(this);
  filer->wrInt32(90, v->m_classVersion);
  filer->wrInt16(70, v->m_imageFrame);
  filer->wrInt16(71, v->m_imageQuality);
  filer->wrInt16(72, v->m_units);
}
