// Taking back a multi-line attribute after reading a file version that holds only single-line
// attributes: such files keep the first line in the attribute itself, the other lines in
// secondary attributes beside it, and the multiline text in the "ACAD_MLATT" xrecord of the
// attribute's extension dictionary. The multiline text is rebuilt from it and the secondary
// attributes go.
#include <cmath>
#include <vector>
#include "db/annotation/OdDbAttribute.h"
#include "db/annotation/OdDbAttributeCodes.h"
#include "db/annotation/OdDbAttributeDefinition.h"
#include "db/annotation/OdDbField.h"
#include "db/annotation/OdDbMText.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/core/OdDbXrecord.h"
#include "db/core/OdResBuf.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbStyleRoundTrip.h"
#include "db/tables/OdDbSymbolTable.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kMultilineRecord = u"ACAD_MLATT";
const OdChar* const kHeightKey = u"ACAD_MATT_HEIGHT";
const OdChar* const kParkedField = u"MATT_ATTR_FIELDS";

// Copies one data item into a DXF filer as the group its code stands for.
void writeItem(OdDbDxfFiler* filer, const OdResBuf* item) {
  const int code = item->restype();
  switch (odDxfGroupCodeType(code)) {
    case OdDxfCode::kName:
    case OdDxfCode::kString:
    case OdDxfCode::kLayerName:
      filer->wrString(code, item->getString());
      break;
    case OdDxfCode::kBool:
      filer->wrBool(code, item->getInt64() != 0);
      break;
    case OdDxfCode::kInteger8:
      filer->wrInt8(code, OdInt8(item->getInt64()));
      break;
    case OdDxfCode::kInteger16:
      filer->wrInt16(code, item->getInt16());
      break;
    case OdDxfCode::kInteger32:
      filer->wrInt32(code, item->getInt32());
      break;
    case OdDxfCode::kDouble:
    case OdDxfCode::kAngle:
      filer->wrDouble(code, item->getDouble());
      break;
    case OdDxfCode::kPoint:
      filer->wrPoint3d(code, item->getPoint3d());
      break;
    default:
      break;  // handles, ids and binary data are no part of a multiline text's groups
  }
}

// The secondary attribute's text, or empty when the id does not lead to text.
OdString secondaryText(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  OdDbText* text = OdDbText::cast(object.get()).get();
  if (!text) throw OdError_NotThatKindOfClass();
  return text->fetchTextString();
}
// The "TEXT" field a split save kept aside comes back, evaluated again (a field the attribute
// got since wins; the kept one then goes).
void unparkTextField(OdDbObject* object) {
  if (!object->ownsFieldDictionary()) return;
  OdDbDictionaryPtr fields =
      OdDbDictionary::cast(object->openFieldDictionary(OdDb::kForWrite).get());
  if (fields.isNull() || !fields->has(kParkedField)) return;
  OdDbFieldPtr parked =
      OdDbField::cast(fields->getAt(kParkedField).openObject(OdDb::kForWrite).get());
  if (parked.isNull()) throw OdError_NotThatKindOfClass();
  fields->removeEntryByName(kParkedField);
  if (fields->has(u"TEXT")) {
    parked->setErasedState(true);
    return;
  }
  odFieldSetOptionRecursive(parked.get(), 63);
  fields->storeEntry(u"TEXT", parked.get());
}
}  // namespace

void OdDbAttributeImpl::convertAfterLoad(OdDbObject* object, int format, int version) {
  OdDbTextImpl::convertAfterLoad(object, format, version);
  // Taking back what the file kept is no change of the attribute: the close hook must not take
  // it for an edit (which would drop the restored mark).
  struct Unmodified {
    OdDbAttributeImpl* impl;
    ~Unmodified() { impl->setModified(false); }
  } unmodified{this};
  if (version > OdDb::vAC27) return;
  auto* self = static_cast<OdDbEntity*>(object);

  if (OdResBufPtr xdata = object->xdataForApplication(u"AcDbAttr"); !xdata.isNull()) {
    const OdResBuf* first = xdata->next();
    const OdResBuf* lock = first ? first->next() : nullptr;
    if (lock) m_lockPosition = lock->getInt16() != 0;
    OdDbRoundTrip::clearXdataOf(object, u"AcDbAttr");
  }

  const OdDbObjectId dictionaryId = object->xdictionaryId();
  if (dictionaryId.isNullOrErased()) return;
  OdDbObjectPtr dictionaryObject = dictionaryId.openObject(OdDb::kForWrite);
  OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
  if (!dictionary || !dictionary->has(kMultilineRecord)) return;
  OdDbObjectPtr recordObject = dictionary->openEntryByName(kMultilineRecord);
  OdDbXrecord* record = OdDbXrecord::cast(recordObject.get()).get();
  if (!record) throw OdError_NotThatKindOfClass();

  if (m_mtext.isNull()) m_mtext = odCreateMTextObject();
  OdDbMText* text = mtext();
  auto* textRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
  text->setPropertiesFrom(self, false);
  std::vector<OdDbObjectId> secondaries;
  try {
    const std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(record->rbChain().get());
    std::size_t at = 3;  // kind, 0, the count of secondary attributes
    while (at < items.size() && items[at]->restype() == 340) {
      const OdDbObjectId id = items[at++]->getObjectId();
      secondaries.push_back(id);
      m_text += OdString(u"\\P") + secondaryText(id);
    }
    ++at;  // the scale of the default annotation scale
    if (at < items.size() && items[at]->restype() == 2) m_tag = items[at]->getString();
    at += 2;  // the tag, then "Embedded Object"
    OdDbMemoryDxfFilerPtr groups =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, object->hostDatabase());
    for (; at < items.size(); ++at) writeItem(groups.get(), items[at].get());
    groups->rewind();
    textRecord->readDxfBody(groups.get(), text);
  } catch (const OdError&) {
    // What was read up to a damaged item stays; the secondary attributes still go.
  }
  textRecord->m_cachedLayout.clear();

  std::vector<OdResBufPtr> kept = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(object).get());
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    if (kept[i]->restype() != 102 || kept[i]->getString() != OdString(kHeightKey)) continue;
    const double height = kept[i + 1]->getDouble();
    if (std::isfinite(height) && height > 0.0) textRecord->m_textHeight = height;
    kept.erase(kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i + 2));
    OdDbRoundTrip::storeOrErase(object, OdDbRoundTrip::fromList(kept).get());
    break;
  }
  if (textRecord->m_textHeight > 0.0) m_height = textRecord->m_textHeight;
  if (textRecord->m_contents.isEmpty()) textRecord->m_contents = odSingleLineToMTextCodes(m_text);
  if (textRecord->m_styleId.isNull()) textRecord->m_styleId = m_styleId;
  // A save in an older version again puts the single line where this file had it.
  m_restoredPosition = m_position;
  m_restored = true;

  unparkTextField(object);

  recordObject.release();
  if (OdDbObjectPtr gone = dictionary->getAt(kMultilineRecord).openObject(OdDb::kForWrite))
    gone->setErasedState(true);
  dictionary->removeEntryByName(kMultilineRecord);
  dictionaryObject.release();
  for (const OdDbObjectId& id : secondaries) {
    if (id.isNullOrErased()) continue;
    if (OdDbObjectPtr secondary = id.openObject(OdDb::kForWrite)) secondary->setErasedState(true);
  }
  object->eraseEmptyExtensionDictionary();
}

void odDbAttributesConvertAfterLoad(OdDbDatabase* db, int version) {
  if (!db || version > OdDb::vAC27) return;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
  if (!table) return;
  const int format = db->loadedFromDxf() ? 1 : 0;
  // Definitions sit in the blocks, attributes under the references; the ids are gathered first
  // because a conversion erases the secondary attributes it takes back.
  std::vector<OdDbObjectId> candidates;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecord();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      if (OdDbAttributeDefinition::cast(entity.get())) {
        candidates.push_back(entity->selfId());
      } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get())) {
        for (const OdDbObjectId& id : reference->attributeIds()) candidates.push_back(id);
      }
    }
  }
  for (const OdDbObjectId& id : candidates) {
    if (id.isNullOrErased()) continue;
    OdDbObjectPtr object = id.openObject();
    // Only what the file marked for it: round-trip records or the lock bit's xdata.
    if (object.isNull() || (object->xdictionaryId().isNullOrErased() &&
                            object->xdataForApplication(u"AcDbAttr").isNull()))
      continue;
    try {
      object->upgradeToWrite();
      static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(object.get()))
          ->convertAfterLoad(object.get(), format, version);
    } catch (const OdError& error) {
      if (OdDbHostAppServices* host = db->appServices())
        host->warning(odDbGetObjectName(object.get()) + u": " + error.description());
    }
  }
}
