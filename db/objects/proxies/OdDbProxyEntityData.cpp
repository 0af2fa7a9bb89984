// The proxy entity data record and the transform it hands on.
#include "db/objects/proxies/OdDbProxyEntityData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbProxyEntityData, OdDbObject, OdDbProxyEntityDataImpl,
                          u"AcDbProxyEntityData")

namespace {
constexpr const OdChar* kProxyEntityDataSubclass = u"AcDbProxyEntityData";
// Codes 41 to 56 hold the elements row by row; from 50 on they go through the angle form
// (degrees in a DXF file).
constexpr int kProxyDataFirstCode = 41;
// Code 50 is element 50 - 41 = 9, that is row 9 / 4 = 2 and column 9 % 4 = 1, counted from 0.
// Elements 9 to 15 are therefore the ones converted.
constexpr int kProxyDataFirstAngleCode = 50;
}  // namespace

OdGeMatrix3d OdDbProxyEntityData::transform() const {
  assertReadEnabled();
  return OdDbProxyEntityDataImpl::getImpl(this)->m_transform;
}

void OdDbProxyEntityData::setTransform(const OdGeMatrix3d& transform) {
  assertWriteEnabled();
  OdDbProxyEntityDataImpl::getImpl(this)->m_transform = transform;
}

OdResult OdDbProxyEntityData::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  // Sixteen doubles, row by row, with no count or marker before them. writeDwgFields walks the
  // matrix in the same order, and the two must change together.
  for (auto& row : OdDbProxyEntityDataImpl::getImpl(this)->m_transform.entry)
    for (double& value : row) value = filer->rdDouble();
  return eOk;
}

void OdDbProxyEntityData::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  for (const auto& row : OdDbProxyEntityDataImpl::getImpl(this)->m_transform.entry)
    for (double value : row) filer->wrDouble(value);
}

OdResult OdDbProxyEntityData::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the marker the matrix keeps the value it had and the read still succeeds.
  if (!filer->atSubclassData(kProxyEntityDataSubclass)) return eOk;
  // Only a file holds degrees; another filer carries the elements unchanged. The writer makes the
  // same test, so a value comes back as it went out.
  const bool degrees = filer->filerType() == OdDb::kFileFiler;
  OdGeMatrix3d& m = OdDbProxyEntityDataImpl::getImpl(this)->m_transform;
  // Stops before the next subclass marker (100) or the extended data without consuming it, so that
  // a later reader finds it there.
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData() &&
         filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    // Foreign codes are passed over, and elements whose code does not appear keep their present
    // value.
    if (code < kProxyDataFirstCode || code > kProxyDataFirstCode + 15) continue;
    double value = filer->rdDouble();
    if (code >= kProxyDataFirstAngleCode && degrees) value /= OdaDegreesPerRadian;
    const int at = code - kProxyDataFirstCode;
    m.entry[at / 4][at % 4] = value;
  }
  return eOk;
}

void OdDbProxyEntityData::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kProxyEntityDataSubclass);
  const bool degrees = filer->filerType() == OdDb::kFileFiler;
  const OdGeMatrix3d& m = OdDbProxyEntityDataImpl::getImpl(this)->m_transform;
  for (int at = 0; at < 16; ++at) {
    const int code = kProxyDataFirstCode + at;
    double value = m.entry[at / 4][at % 4];
    if (code >= kProxyDataFirstAngleCode && degrees) value *= OdaDegreesPerRadian;
    filer->wrDouble(code, value);
  }
}

void odApplyProxyDataTransform(OdDbObject* object) {
  // A proxy has to keep its record until the real class is back, so it is turned away before the
  // dictionary is opened.
  if (!object || object->isKindOf(OdDbProxyEntity::desc())) return;
  {
    OdDbObjectPtr dictionaryObject = object->xdictionaryId().openObject(OdDb::kForRead);
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryObject.get());
    if (dictionary.isNull()) return;
    OdDbObjectPtr entry =
        dictionary->openEntryByName(OdString(u"ACAD_PROXY_DATA"), OdDb::kForWrite);
    if (!entry.isNull()) {
      OdDbProxyEntityDataPtr data = OdDbProxyEntityData::cast(entry.get());
      // Thrown before anything is changed, so a foreign record under this key stays in the
      // dictionary.
      if (data.isNull()) odThrowNotThatKindOfClass(entry->isA(), OdDbProxyEntityData::desc());
      // Taken out as a copy, because the record is erased further down.
      const OdGeMatrix3d transform = data->transform();
      if (auto* entity = dynamic_cast<OdDbEntity*>(object)) (void)entity->transformBy(transform);
      // The dictionary was opened for reading; it is upgraded only now that a record was found, so
      // an entity without one does not have its dictionary opened for writing.
      dictionary->upgradeToWrite();
      dictionary->removeEntryByName(OdString(u"ACAD_PROXY_DATA"));
      data->setErasedState(true);
    }
  }  // the dictionary is closed before it is looked at again
  // Reached also when the dictionary held no such record, so a dictionary that was already empty
  // goes too. An object without an extension dictionary has returned before.
  object->eraseEmptyExtensionDictionary();
}
