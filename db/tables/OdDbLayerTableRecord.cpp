#include "db/tables/OdDbLayerTableRecord.h"

#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbPlaceHolder.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayerTableRecord, OdDbSymbolTableRecord, OdDbLayerTableRecordImpl,
                          u"AcDbLayerTableRecord")

namespace {
OdDbLayerTableRecordImpl* layerImpl(const OdDbObject* layer) {
  return static_cast<OdDbLayerTableRecordImpl*>(OdDbObjectImpl::getImpl(layer));
}

// The entry `name` of a dictionary, or null when the dictionary or the entry is missing.
OdDbObjectId dictionaryEntry(const OdDbObjectId& dictionaryId, const OdString& name) {
  if (dictionaryId.isNullOrErased()) return OdDbObjectId();
  OdDbObjectPtr object = dictionaryId.openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  return dictionary ? dictionary->getAt(name) : OdDbObjectId();
}
}  // namespace

int odDbLineweightOfIndex(unsigned index) {
  static constexpr int kLineweights[32] = {0,   5,   9,   13,  15,  18,  20,  25,  30,  35, 40,
                                           50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                           200, 211, 0,   0,   0,   0,   -1,  -1,  -2,  -3};
  return index < 32 ? kLineweights[index] : -1;
}

void odDbRepairLayerColorIndex(OdInt16& index, OdDbFiler* filer, const OdDbObject* layer) {
  if (index >= 1 && index <= 255) return;
  OdString found;
  found.format(u"Color index %d", int(index));
  if (OdDbAuditInfo* audit = filer ? filer->auditInfo() : nullptr) {
    OdString fix;
    fix.format(u"Set to %d", 7);
    audit->printError(odDbGetObjectName(layer), found, OdString(u"Not 1..255"), fix);
    audit->errorsFound(1);
    audit->errorsFixed(1);
  } else {
    OdDbDatabase* db = filer ? filer->database() : nullptr;
    if (!db && layer) db = layer->hostDatabase();
    if (db && db->appServices()) db->appServices()->warning(odDbGetObjectName(layer) + u": " + found);
  }
  index = 7;
}

bool OdDbLayerTableRecord::isFrozen() const {
  assertReadEnabled();
  return (layerImpl(this)->m_recordFlags & OdDbLayerTableRecordImpl::kFrozenBit) != 0;
}

bool OdDbLayerTableRecord::isOff() const {
  assertReadEnabled();
  return layerImpl(this)->m_off != 0;
}

void OdDbLayerTableRecord::setIsOff(bool off) {
  assertWriteEnabled();
  layerImpl(this)->m_off = off ? 1 : 0;
}

bool OdDbLayerTableRecord::isLocked() const {
  assertReadEnabled();
  return (layerImpl(this)->m_recordFlags & OdDbLayerTableRecordImpl::kLockedBit) != 0;
}

void OdDbLayerTableRecord::setIsLocked(bool locked) {
  assertWriteEnabled();
  OdUInt16& flags = layerImpl(this)->m_recordFlags;
  flags = locked ? OdUInt16(flags | OdDbLayerTableRecordImpl::kLockedBit)
                 : OdUInt16(flags & ~OdDbLayerTableRecordImpl::kLockedBit);
}

bool OdDbLayerTableRecord::isPlottable() const {
  assertReadEnabled();
  // Defpoints holds the dimension definition points, which never belong on paper.
  const OdDbLayerTableRecordImpl* record = layerImpl(this);
  return record->m_plottable != 0 && record->m_name.iCompare(u"Defpoints") != 0;
}

void OdDbLayerTableRecord::setIsPlottable(bool plottable) {
  assertWriteEnabled();
  layerImpl(this)->m_plottable = plottable ? 1 : 0;
}

OdUInt8 OdDbLayerTableRecord::furtherFlag() const {
  assertReadEnabled();
  return layerImpl(this)->m_flagByte;
}

OdUInt32 OdDbLayerTableRecord::colorWord() const {
  assertReadEnabled();
  return layerImpl(this)->m_color;
}

void OdDbLayerTableRecord::setColorIndex(OdInt16 index) {
  assertWriteEnabled();
  layerImpl(this)->m_color = 0xC3000000u | OdUInt16(index);
}

OdInt16 OdDbLayerTableRecord::signedColorIndex(bool negateWhenOff) const {
  const OdDbLayerTableRecordImpl* record = layerImpl(this);
  OdInt16 index = OdInt16(record->m_color & 0xFFFF);
  if (negateWhenOff && record->m_off) index = OdInt16(-index);
  return index;
}

int OdDbLayerTableRecord::lineweight() const {
  assertReadEnabled();
  return odDbLineweightOfIndex(layerImpl(this)->m_lineweightIndex);
}

void OdDbLayerTableRecord::setLineweightIndex(OdUInt8 index) {
  assertWriteEnabled();
  layerImpl(this)->m_lineweightIndex = index;
}

OdDbObjectId OdDbLayerTableRecord::linetypeObjectId() const {
  assertReadEnabled();
  OdDbLayerTableRecordImpl* record = layerImpl(this);
  if (record->m_linetypeId.isNull()) {
    if (OdDbDatabase* db = hostDatabase()) record->m_linetypeId = db->idOfContinuousLinetype();
  }
  return record->m_linetypeId;
}

void OdDbLayerTableRecord::setLinetypeObjectId(const OdDbObjectId& id) {
  assertWriteEnabled();
  layerImpl(this)->m_linetypeId = id;
}

OdDbObjectId OdDbLayerTableRecord::materialId() const {
  assertReadEnabled();
  OdDbLayerTableRecordImpl* record = layerImpl(this);
  if (record->m_materialId.isNull()) {
    if (OdDbDatabase* db = hostDatabase())
      record->m_materialId = dictionaryEntry(db->idOfMaterialDictionary(false), u"Global");
  }
  return record->m_materialId;
}

void OdDbLayerTableRecord::setMaterialId(const OdDbObjectId& id) {
  assertWriteEnabled();
  layerImpl(this)->m_materialId = id;
}

OdDbObjectId OdDbLayerTableRecord::plotStyleNameId() const {
  assertReadEnabled();
  return layerImpl(this)->m_plotStyleNameId;
}

void OdDbLayerTableRecord::setPlotStyleName(const OdDbObjectId& id) {
  assertWriteEnabled();
  layerImpl(this)->m_plotStyleNameId = id;
}

OdString OdDbLayerTableRecord::plotStyleName() const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId styleId = layerImpl(this)->m_plotStyleNameId;
  if (!db || styleId.isNull()) return OdString();
  OdDbObjectPtr object = db->idOfPlotStyleNameDictionary(false).openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  return dictionary ? dictionary->nameAt(styleId) : OdString();
}

OdResult OdDbLayerTableRecord::setPlotStyleName(const OdString& name) {
  assertWriteEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!db) return eNoDatabase;
  OdDbObjectId dictionaryId = db->idOfPlotStyleNameDictionary(false);
  if (dictionaryId.isNullOrErased()) return eInvalidDrawing;
  OdDbObjectPtr object = dictionaryId.openObject(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (!dictionary) return eInvalidDrawing;
  OdDbObjectId entry = dictionary->getAt(name);
  if (entry.isNull()) {
    OdDbPlaceHolderPtr placeHolder = OdDbPlaceHolder::createObject();
    entry = dictionary->setAt(name, placeHolder.get());
  }
  layerImpl(this)->m_plotStyleNameId = entry;
  return eOk;
}

std::unique_ptr<OdDbXrecordIteratorEx> OdDbLayerTableRecord::viewportOverride(
    const OdDbObjectId& viewportId, const OdString& xrecordName, const OdString& tag) const {
  if (viewportId.isNull()) return nullptr;
  OdDbObjectId xrecordId = dictionaryEntry(xdictionaryId(), xrecordName);
  if (xrecordId.isNullOrErased()) return nullptr;
  OdDbObjectPtr object = xrecordId.openObject();
  OdDbXrecordPtr xrecord = OdDbXrecord::cast(object.get());
  if (!xrecord) return nullptr;
  std::unique_ptr<OdDbXrecordIteratorEx> items = xrecord->newIterator();
  if (items->done()) return nullptr;
  // An entry whose tag is followed by another viewport (or by no id at all) is passed over.
  while (!items->done()) {
    if (items->curRestype() == 102 && items->current()->getString() == tag) {
      items->next();
      if (!items->done() && items->curRestype() == 335 &&
          items->current()->getObjectId() == viewportId) {
        items->next();
        break;
      }
      continue;
    }
    items->next();
  }
  return items->done() ? nullptr : std::move(items);
}

OdResBufPtr OdDbLayerTableRecord::viewportColorOverride(const OdDbObjectId& viewportId) const {
  std::unique_ptr<OdDbXrecordIteratorEx> items =
      viewportOverride(viewportId, OdDbLayerOverride::kColorXrecord, OdDbLayerOverride::kColorTag);
  return items ? OdResBufPtr(items->current()) : OdResBufPtr();
}
