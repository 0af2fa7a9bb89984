// Taking back a multi-line attribute after reading a file version that holds only single-line
// attributes: such files keep the first line in the attribute itself, the other lines in
// secondary attributes beside it, and the multiline text in the "ACAD_MLATT" xrecord of the
// attribute's extension dictionary. The multiline text is rebuilt from it and the secondary
// attributes go.
#include <cmath>
#include <vector>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeCodes.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbAttributeLoadFields.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextLineCollector.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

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

// The secondary attribute's text; OdError_NotThatKindOfClass when the id does not lead to text.
OdString secondaryText(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  OdDbText* text = OdDbText::cast(object.get()).get();
  if (!text) throw OdError_NotThatKindOfClass();
  return text->fetchTextString();
}

// What the lines of the multiline text say, as single-line text: where its first stretch
// stands and whether that is set in a TrueType face come with it.
OdMTextLineCollector collectLines(OdDbEntity* self, const OdDbMText* text, const OdString& tag) {
  OdMTextLineCollector collector(self, tag, false);
  for (const OdMTextPiece& piece : odMTextPieces(text, self->hostDatabase()))
    odCollectMTextLine(piece, collector);
  return collector;
}

OdString withoutTrailingBlanks(OdString text) {
  text.trimRight();
  return text;
}

// Whether the lines as the multiline text lays them out are the single-line attributes the file
// holds, blanks at line ends aside (the split wrote them as the layout cut them; an older
// program may have trimmed them).
bool linesUnchanged(const OdMTextLineCollector& collector, const std::vector<OdString>& lines) {
  if (collector.lineTexts.size() != lines.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (withoutTrailingBlanks(collector.lineTexts[i]) != withoutTrailingBlanks(lines[i]))
      return false;
  return true;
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
  // The load kind is the file's format as the read path passes it: 0 DWG, 1 DXF.
  if (version <= OdDb::vAC27) restoreSplitAttribute(object, format, version);
  copyScaleDataToMText();
}

void OdDbAttributeImpl::restoreSplitAttribute(OdDbObject* object, int loadKind, int version) {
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
  if (!dictionary || !dictionary->has(kOdDbMultilineAttributeRecord)) return;
  OdDbObjectPtr recordObject = dictionary->openEntryByName(kOdDbMultilineAttributeRecord);
  OdDbXrecord* record = OdDbXrecord::cast(recordObject.get()).get();
  if (!record) throw OdError_NotThatKindOfClass();

  if (m_mtext.isNull()) m_mtext = odCreateMTextObject();
  OdDbMText* text = mtext();
  auto* textRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
  // The attribute's text, then each secondary attribute's: the lines as the file has them.
  std::vector<OdString> lines{m_text};
  std::vector<OdDbObjectId> secondaries;
  text->setPropertiesFrom(self, false);
  try {
    const std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(record->rbChain().get());
    if (items.size() < 3) throw OdError(eInvalidResBuf);
    const bool counted = items[2]->getInt16() != 0;  // kind, 0, the count of secondaries
    std::size_t at = 3;
    // The ids that follow make the list, whatever the count said.
    while (counted && at < items.size() && items[at]->restype() == 340) {
      const OdDbObjectId id = items[at++]->getObjectId();
      // Only what is a text is taken (and later erased): a damaged list ends here.
      lines.push_back(secondaryText(id));
      secondaries.push_back(id);
      m_text += OdString(u"\\P") + lines.back();
    }
    ++at;  // the scale of the default annotation scale
    if (at < items.size() && items[at]->restype() == 2) m_tag = items[at]->getString();
    at += 2;  // the tag, then "Embedded Object"
    OdDbMemoryDxfFilerPtr groups =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, object->hostDatabase());
    for (; at < items.size(); ++at) writeItem(groups.get(), items[at].get());
    groups->rewind();
    textRecord->readDxfBody(groups.get(), text);

    std::vector<OdResBufPtr> kept = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(object).get());
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
      if (kept[i]->restype() != 102 ||
          kept[i]->getString() != OdString(kOdDbMultilineAttributeHeightKey))
        continue;
      const double height = loadKind != 0 ? m_height : kept[i + 1]->getDouble();
      if (std::isfinite(height) && height > 0.0) textRecord->m_textHeight = height;
      kept.erase(kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i + 2));
      OdDbRoundTrip::storeOrErase(object, OdDbRoundTrip::fromList(kept).get());
      break;
    }
    if (textRecord->m_textHeight > 0.0) m_height = textRecord->m_textHeight;
  } catch (const OdError&) {
    // What was read up to a damaged item stays; the secondary attributes still go.
  }
  textRecord->m_cachedLayout.clear();

  // An older program may have edited the single lines: then they, joined, are the text.
  OdMTextLineCollector collector(self, m_tag, false);
  if (!m_text.isEmpty() && !textRecord->m_contents.isEmpty()) {
    collector = collectLines(self, text, m_tag);
    if (!linesUnchanged(collector, lines) &&
        odMTextToSingleLineCodes(textRecord->m_contents) != m_text)
      textRecord->m_contents = odSingleLineToMTextCodes(m_text);
  } else if (textRecord->m_contents.isEmpty()) {
    textRecord->m_contents = odSingleLineToMTextCodes(m_text);
  }
  textRecord->m_cachedLayout.clear();

  try {
    placeFromMText(self, loadKind, lines.front(), collector);
  } catch (const OdError& error) {
    // Placing measures the first line; without the means to, the points stay as read. The rest
    // still runs, or the secondary lines would be drawn beside the multiline text.
    if (OdDbDatabase* db = object->hostDatabase(); db && db->appServices())
      db->appServices()->warning(odDbGetObjectName(object) + u": " + error.description());
  }

  recordObject.release();
  if (OdDbObjectPtr gone =
          dictionary->getAt(kOdDbMultilineAttributeRecord).openObject(OdDb::kForWrite))
    gone->setErasedState(true);
  dictionary->removeEntryByName(kOdDbMultilineAttributeRecord);
  dictionaryObject.release();

  odDbAttributeRejoinLineFields(self, text, secondaries, lines.front());

  for (const OdDbObjectId& id : secondaries) {
    if (id.isNullOrErased()) continue;
    if (OdDbObjectPtr secondary = id.openObject(OdDb::kForWrite)) secondary->setErasedState(true);
  }
  object->eraseEmptyExtensionDictionary();
}

bool OdDbAttributeImpl::takeScaleRecordsOnLoad(const OdDbObject* self) {
  takeFiledScaleRecords(self);
  const OdDbContextDataSet::Contexts* records = annotationScaleRecords();
  return records && !records->empty();
}

void odDbAttributesConvertAfterLoad(OdDbDatabase* db, int version) {
  if (!db) return;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
  if (!table) return;
  const int format = db->loadedFromDxf() ? 1 : 0;
  const bool split = version <= OdDb::vAC27;
  // Definitions sit in the blocks, attributes under the references; the ids are gathered first
  // because a conversion erases the secondary attributes it takes back.
  std::vector<OdDbObjectId> candidates;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecord();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      if (!entities->mayBeKindOf(OdDbAttributeDefinition::desc()) &&
          !entities->mayBeKindOf(OdDbBlockReference::desc()))
        continue;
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
    if (object.isNull()) continue;
    auto* impl = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(object.get()));
    // Only what the file marked for it: older files, round-trip records or the lock bit's
    // xdata; the newest, a multi-line attribute with per-scale records for its multiline text.
    if (split ? object->xdictionaryId().isNullOrErased() &&
                    object->xdataForApplication(u"AcDbAttr").isNull()
              : !impl->isMultiline())
      continue;
    try {
      if (!split && !impl->takeScaleRecordsOnLoad(object.get())) continue;
      object->upgradeToWrite();
      impl->convertAfterLoad(object.get(), format, version);
    } catch (const OdError& error) {
      if (OdDbHostAppServices* host = db->appServices())
        host->warning(odDbGetObjectName(object.get()) + u": " + error.description());
    }
  }
}
