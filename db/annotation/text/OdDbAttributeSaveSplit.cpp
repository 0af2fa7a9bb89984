// Writing a multi-line attribute or definition for file versions that hold only single-line
// ones: the attribute keeps the first laid-out line and secondary attributes beside it carry the
// others (tags numbered from the original one); the multiline text itself waits in the
// "ACAD_MLATT" xrecord of the extension dictionary, its height in the round-trip xrecord, so a
// later load of the older file takes the attribute back whole (OdDbAttributeRoundTrip.cpp).
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextLineCollector.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeCodes.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kParkedFieldsEntry = u"MATT_ATTR_FIELDS";

// The groups the memory filer took, as data items.
void appendGroups(OdResBufPtr& chain, const OdDbMemoryDxfFiler& filer) {
  for (const OdDbDxfGroup& group : filer.groups()) {
    const int code = group.code;
    if (const auto* text = std::get_if<OdString>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *text));
    else if (const auto* flag = std::get_if<bool>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, OdInt64(*flag ? 1 : 0)));
    else if (const auto* number = std::get_if<OdInt64>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *number));
    else if (const auto* real = std::get_if<double>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *real));
    else if (const auto* point = std::get_if<OdGePoint3d>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *point));
    else if (const auto* id = std::get_if<OdDbObjectId>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *id));
  }
}

// While the attribute is written split, its "TEXT" field waits under another name, evaluated
// no more (the single lines carry its value).
void parkTextField(OdDbObject* object) {
  if (!object->ownsFieldDictionary()) return;
  OdDbDictionaryPtr fields =
      OdDbDictionary::cast(object->openFieldDictionary(OdDb::kForWrite).get());
  if (fields.isNull() || !fields->has(u"TEXT")) return;
  OdDbFieldPtr field = OdDbField::cast(fields->getAt(u"TEXT").openObject(OdDb::kForWrite).get());
  if (field.isNull()) throw OdError_NotThatKindOfClass();
  odFieldSetOptionRecursive(field.get(), 0);
  fields->removeEntryByName(u"TEXT");
  fields->storeEntry(kParkedFieldsEntry, field.get());
}
}  // namespace

void odFieldSetOptionRecursive(OdDbField* field, OdInt32 options) {
  std::vector<OdDbFieldPtr> pending{OdDbFieldPtr(field)};
  // Each field once: a damaged child list that leads back to a field already met would
  // otherwise be walked without end.
  std::vector<const OdDbField*> met;
  while (!pending.empty()) {
    OdDbFieldPtr next = pending.back();
    pending.pop_back();
    if (std::find(met.begin(), met.end(), next.get()) != met.end()) continue;
    met.push_back(next.get());
    next->storeEvaluationOptions(options);
    for (int i = 0; i < next->countChildFields(); ++i)
      if (OdDbFieldPtr child = next->openChildAt(i, OdDb::kForWrite); !child.isNull())
        pending.push_back(child);
  }
}

void OdDbAttributeImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                              bool saveRoundTrip) {
  OdDbTextImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (!object->isInDatabase() || version > OdDb::vAC27) return;
  auto* self = static_cast<OdDbEntity*>(object);
  OdDbDatabase* db = object->hostDatabase();

  if (m_lockPosition && version <= OdDb::vAC18 && db) {
    db->addRegisteredApplication(u"AcDbAttr");
    OdResBufPtr lock;
    OdDbRoundTrip::append(lock, OdResBuf::newRb(1001, OdString(u"AcDbAttr")));
    OdDbRoundTrip::append(lock, OdResBuf::newRb(1070, OdInt64(0)));
    OdDbRoundTrip::append(lock, OdResBuf::newRb(1070, OdInt64(1)));
    object->setXData(lock.get());
  }

  // The split drops the attribute's own multiline text: it lives on in the records only.
  if (const OdDbMTextPtr held(mtext()); !held.isNull()) {
    OdDbMText* text = held.get();
    parkTextField(object);
    auto* textRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
    // The lines are the ones the shown annotation scale lays out.
    if (const auto* scaled =
            dynamic_cast<const OdDbMTextAttributeObjectContextData*>(currentScaleContextData()))
      if (OdDbMTextObjectContextDataPtr data = scaled->mtextContext(); !data.isNull())
        textRecord->applyContextData(text, data.get());
    const int attachment = odMTextAttachmentFromTextModes(m_horizontalMode, m_verticalMode);
    const bool aligned = m_horizontalMode != 0 || m_verticalMode != 0;
    const bool definition = OdDbAttributeDefinition::cast(object) != nullptr;
    const OdGePoint3d alignmentWcs = alignmentPointWcs(nullptr);
    if (!definition) m_horizontalMode = m_verticalMode = 0;

    OdMTextLineCollector collector(self, m_tag, true);
    const OdGePoint3d savedLocation = textRecord->m_location;
    if (aligned) {
      textRecord->m_attachment = OdUInt8(attachment);
      textRecord->m_location = alignmentWcs;
    }
    textRecord->m_cachedLayout.clear();
    for (const OdMTextPiece& piece : odMTextPieces(text, db)) odCollectMTextLine(piece, collector);
    const double height = textRecord->m_textHeight;
    distributeMultilineFields(object, collector);
    if (aligned) textRecord->m_location = savedLocation;

    if (m_restored)
      m_position = m_restoredPosition;
    else if (!definition && !collector.firstFragment)
      m_position = collector.firstLocation;
    if (!m_restored && aligned) textRecord->m_location = alignmentWcs;
    textRecord->m_cachedLayout.clear();

    // The attribute made for a line after the last one holds nothing: left in its owner it
    // would come back from the older file as a stray empty attribute, so it goes (one that
    // took a field of its own keeps it, and stays).
    if (const OdDbEntity* last = collector.attributes.back().get();
        collector.attributes.size() > 1 && OdDbAttributeImpl::getImpl(last)->m_text.isEmpty() &&
        (!last->ownsFieldDictionary() || last->fieldByName(u"TEXT").isNull())) {
      collector.attributes.back()->setErasedState(true);
      collector.attributes.pop_back();
    }
    const int secondaries = int(collector.attributes.size()) - 1;
    OdResBufPtr data;
    OdDbRoundTrip::append(data, OdResBuf::newRb(70, OdInt64(definition ? 4 : 2)));
    OdDbRoundTrip::append(data, OdResBuf::newRb(70, OdInt64(0)));
    OdDbRoundTrip::append(data, OdResBuf::newRb(70, OdInt64(secondaries)));
    for (int i = 1; i <= secondaries; ++i)
      OdDbRoundTrip::append(data, OdResBuf::newRb(340, collector.attributes[i]->selfId()));
    OdDbRoundTrip::append(data, OdResBuf::newRb(40, 1.0));
    OdDbRoundTrip::append(data, OdResBuf::newRb(2, collector.baseTag));
    OdDbRoundTrip::append(data, OdResBuf::newRb(1, OdString(u"Embedded Object")));
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
    textRecord->writeDxfBody(groups.get(), text);
    appendGroups(data, *groups);

    OdDbXrecordPtr record;
    object->xdictEntryForWrite(record, kOdDbMultilineAttributeRecord);
    if (record.isNull()) throw OdError_NotThatKindOfClass();
    record->setFromRbChain(data.get());

    OdResBufPtr heightItems;
    OdDbRoundTrip::append(heightItems,
                          OdResBuf::newRb(102, OdString(kOdDbMultilineAttributeHeightKey)));
    OdDbRoundTrip::append(heightItems, OdResBuf::newRb(140, height));
    OdDbRoundTrip::replaceItems(object, heightItems.get());
  }
  setModified(false);
}
