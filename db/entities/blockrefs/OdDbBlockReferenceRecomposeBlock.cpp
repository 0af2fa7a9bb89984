// A reference standing for an annotative object that a save decomposed into one copy a scale
// becomes that object again: the first copy, under the reference's handle, with the filed
// per-scale record of every copy (the first one's the default), and its attributes with the
// records of the same attribute in every copy.
#include <algorithm>
#include <utility>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/OdDbAnnotativeObjectPE.h"
#include "db/entities/blockrefs/OdDbAnnotativeDecomposition.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdDbBlockReferenceRecompose.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbMappedCopy.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
const OdChar kRecomposeContextManager[] = u"AcDbContextDataManager";
const OdChar kNonAnnotativeHatchApp[] = u"AcadNonAnnoHatchDecomposition";

OdDbDictionaryPtr openRecomposeDictionary(const OdDbObjectId& id) {
  // Null stands for a null or erased id and for an object of another class alike; callers then
  // make a dictionary or raise.
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  return OdDbDictionary::cast(object.get());
}

// The entry of that name, a dictionary made when missing.
OdDbDictionaryPtr subDictionary(OdDbDictionary* owner, const OdString& name) {
  OdDbDictionaryPtr found = openRecomposeDictionary(owner->getAt(name));
  if (!found.isNull()) return found;
  OdDbDictionaryPtr made = OdDbDictionary::createObject();
  owner->setAt(name, made.get());
  return made;
}

// The object's filed records' dictionary, emptied (its records erased), made when missing.
OdDbDictionaryPtr emptiedFiledRecords(OdDbObject* object) {
  // The records lie three levels down: the extension dictionary, the context manager's dictionary
  // in it, then the one of the annotation scales. Each missing level is made on the way.
  if (object->xdictionaryId().isNull()) object->createExtensionDictionary();
  OdDbDictionaryPtr xdict = openRecomposeDictionary(object->xdictionaryId());
  if (xdict.isNull()) throw OdError_NotThatKindOfClass();
  OdDbDictionaryPtr manager = subDictionary(xdict.get(), OdString(kRecomposeContextManager));
  OdDbDictionaryPtr records =
      subDictionary(manager.get(), OdString(kOdDbAnnotationScalesCollection));
  // Taking out the key alone would leave the record in the database with no entry, so the record
  // is erased as well.
  for (const auto& [key, id] : records->entries()) {
    records->remove(key);
    if (OdDbObjectPtr record = id.openObject(OdDb::kForWrite)) record->setErasedState(true);
  }
  return records;
}

// A copy of a filed record in `records`, default or not.
void copyRecordInto(OdDbDatabase* db, OdDbDictionary* records, const OdDbObjectId& recordId,
                    bool isDefault) {
  // A record that does not open is passed over, and the dictionary gets no entry for it.
  OdDbObjectPtr source = recordId.openObject(OdDb::kForRead);
  if (source.isNull()) return;
  const OdDbObjectId sourceOwner = source->owningObjectId();
  source.release();
  OdString key;
  // Counting starts after the present number of entries and goes on until a key is free. With two
  // entries "*A3" is tried first, then "*A4" if that is taken; an emptied dictionary starts at
  // "*A1". The isEmpty test forces the first round.
  for (OdUInt32 n = records->numEntries() + 1; key.isEmpty() || records->has(key); ++n)
    key = OdString().format(u"*A%u", unsigned(n));
  OdDbMappedCopy copies(db);
  // The former owner is paired with the new dictionary before the record is copied, so that the
  // copy belongs to `records` and not to the dictionary it came from.
  copies.map(sourceOwner, records->selfId());
  const OdDbObjectId copyId =
      copies.copyObject(recordId, [&](OdDbObject* made) { return records->setAt(key, made); });
  copies.fill();
  // The default mark is set on the copy; the source record keeps its own.
  OdDbObjectPtr copy = copyId.openObject(OdDb::kForWrite);
  if (auto* record = OdDbAnnotScaleObjectContextData::cast(copy.get()).get())
    record->storeIsDefault(isDefault);
}

// The filed record of that scale list entry, or null.
OdDbObjectId filedRecordOf(const OdDbObject* object, const OdDbObjectId& scaleEntryId) {
  for (const OdDbAnnotScaleObjectContextDataPtr& record :
       odDbFiledContextRecords(object, OdString(kOdDbAnnotationScalesCollection)))
    if (record->scaleId() == scaleEntryId) return record->selfId();
  return OdDbObjectId();
}

bool isProxyEntity(const OdDbObject* object) {
  // Compares names up the whole parent chain, so a class derived from the proxy entity counts too.
  for (const OdRxClass* cls = object->isA(); cls; cls = cls->parent())
    if (cls->name() == OdString(u"AcDbProxyEntity")) return true;
  return false;
}

// A copy of `first` (its attributes and extension dictionary with it) that takes the identity
// of `ref`, in the place `ref` has among its owner's entities.
OdDbObjectPtr takeOverReference(OdDbBlockReference* ref, const OdDbObjectId& blockId,
                                const OdDbObjectId& first) {
  OdDbDatabase* db = ref->hostDatabase();
  OdDbMappedCopy copies(db);
  // The copy comes out of the block, so the block is mapped to the owner of the reference.
  copies.map(blockId, ref->owningObjectId());
  // The identity is handed over inside the callback, before the id is asked for, so madeId is
  // already the one taken from the reference. Whatever a caller needs from the reference's old
  // state has to be read before this.
  const OdDbObjectId madeId = copies.copyObject(first, [&](OdDbObject* made) {
    ref->handOverIdentityAndGsNode(made, false, true);
    return made->selfId();
  });
  copies.fill();
  return madeId.openObject(OdDb::kForWrite);
}
}  // namespace

void odGatherAttributeScaleData(OdDbBlockReference* copy, OdDbAttributeScaleLists& lists) {
  // Empty lists mark the first copy, whose records become the defaults. Three copies with two
  // attributes of one record each give two lists of three pairs, flagged true, false, false.
  const bool firstCopy = lists.empty();
  std::size_t position = 0;
  for (const OdDbObjectId& id : copy->attributeIds()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbEntity* attribute = OdDbEntity::cast(object.get()).get();
    // An attribute that does not open does not advance the position, so positions count the opened
    // attributes only. The rebuild counts the same way, and the two must stay in step.
    if (!attribute) continue;
    if (firstCopy)
      lists.emplace_back();
    else if (position >= lists.size())
      throw OdError(eInvalidIndex);
    // Must come before the records are read below, so that they are taken as the step leaves them.
    OdDbEntityImpl::getImpl(attribute)->recomposeAnnotative(attribute);
    for (const OdDbAnnotScaleObjectContextDataPtr& record :
         odDbFiledContextRecords(attribute, OdString(kOdDbAnnotationScalesCollection)))
      lists[position].emplace_back(record->selfId(), firstCopy);
    ++position;
  }
}

void odRebuildAttributeScaleData(OdDbBlockReference* ref, const OdDbAttributeScaleLists& lists) {
  OdDbDatabase* db = ref->hostDatabase();
  std::size_t position = 0;
  for (const OdDbObjectId& id : ref->attributeIds()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbEntity* attribute = OdDbEntity::cast(object.get()).get();
    if (!attribute) continue;
    if (position >= lists.size()) throw OdError(eInvalidIndex);
    const OdDbObjectId layer = attribute->layerId();
    // Only an attribute whose layer is null or gone is moved, and only if the layer's scale data
    // name a former layer that still exists.
    if (layer.isNullOrErased()) {
      OdDbObjectId former;
      if (!odReadAnnoScaleInfo(layer, &former).isNull() && !former.isNullOrErased())
        attribute->setLayerId(former, false, false);
    }
    // With no records gathered for this position the attribute keeps its own. Otherwise those are
    // erased first; the listed ids belong to the copies in the block, so they can still be read
    // afterwards.
    if (!lists[position].empty()) {
      OdDbDictionaryPtr records = emptiedFiledRecords(attribute);
      if (!attribute->xdataForApplication(u"AcadAnnotative").isNull())
        odUpdateAnnotativeXData(attribute, true);
      for (const auto& [recordId, isDefault] : lists[position])
        copyRecordInto(db, records.get(), recordId, isDefault);
    }
    ++position;
  }
}

bool OdDbBlockReferenceImpl::recomposeFromBlock(OdDbBlockReference* ref,
                                                const OdString& application) {
  OdDbDatabase* db = ref->hostDatabase();
  OdDbObjectPtr blockObject = m_blockId.openObject(OdDb::kForWrite);
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  // Each false answer in this method comes before the takeover, so the reference is still in its
  // place.
  if (!db || !block) return false;
  const OdDbObjectId blockId = block->selfId();
  // A damaged drawing's reference into the block that holds it is no decomposition.
  if (blockId == ref->owningObjectId()) return false;

  // The scan below only collects. `scalesMet` holds each scale once, and `records` keeps the
  // block's order, because the first record in it becomes the default.
  OdDbObjectId first, formerLayer;
  std::vector<OdDbObjectId> scalesMet, records;
  OdDbAttributeScaleLists attributeLists;
  bool proxyMet = false;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->entity(OdDb::kForWrite);
    OdDbEntity* copy = OdDbEntity::cast(object.get()).get();
    if (!copy) continue;
    OdDbObjectId former;
    const OdDbObjectId scale = odReadAnnoScaleInfo(copy->layerId(), &former);
    // A copy that names no scale is not one of a decomposition.
    if (scale.isNull()) return false;
    proxyMet = isProxyEntity(copy);
    // A further entity of a scale already met adds no record. Scales A, B, B, C give at most three
    // records, in the order A, B, C.
    if (std::find(scalesMet.begin(), scalesMet.end(), scale) == scalesMet.end()) {
      scalesMet.push_back(scale);
      if (first.isNull()) {
        first = it->objectId();
        formerLayer = former;
      }
      if (!proxyMet)
        if (const OdDbObjectId record = filedRecordOf(copy, scale); !record.isNull())
          records.push_back(record);
    }
    // One proxy ends the scan and turns off the rebuilding of the object's own records below; the
    // first copy still takes the reference's place.
    if (proxyMet) break;
    if (OdDbBlockReference* copyRef = OdDbBlockReference::cast(copy).get())
      odGatherAttributeScaleData(copyRef, attributeLists);
  }
  if (first.isNull()) return false;
  blockObject.release();

  // Read before the takeover, while this reference still is the object in the drawing.
  const OdGeMatrix3d placement = blockTransform();
  OdDbObjectPtr madeObject = takeOverReference(ref, blockId, first);
  OdDbEntity* made = OdDbEntity::cast(madeObject.get()).get();
  if (!made) throw OdError_NotThatKindOfClass();
  if (!proxyMet) {
    OdDbDictionaryPtr filed = emptiedFiledRecords(made);
    // Index 0 is the default. If the first copy had no record for its scale, that is the first
    // record found after it.
    for (std::size_t i = 0; i < records.size(); ++i)
      copyRecordInto(db, filed.get(), records[i], i == 0);
    filed.release();
    // The object takes its default record (what a copy filer does not carry: a dimension's
    // block).
    odDbTakeFiledRecordsIntoMemory(made);
    // The default record is also applied to the object itself, so that its own fields agree with
    // it. Within this if, `first` is that record and hides the id of the first copy.
    const OdDbContextDataSet* contexts = OdDbEntityImpl::getImpl(made)->contextDataSetToRead();
    if (OdDbObjectContextData* first =
            contexts ? contexts->defaultContext(kOdDbAnnotationScalesCollection) : nullptr)
      OdDbEntityImpl::getImpl(made)->applyContextForDecomposition(made, first, first);
  }
  // The first copy lies on a layer made for its scale. It goes back to the former one before the
  // SEQEND below copies the layer.
  if (!formerLayer.isNullOrErased()) made->setLayerId(formerLayer, false, true);
  if (OdDbBlockReference* madeRef = OdDbBlockReference::cast(made).get()) {
    odRebuildAttributeScaleData(madeRef, attributeLists);
    if (OdDbSequenceEndPtr seqEnd = madeRef->openSequenceEnd(OdDb::kForWrite); !seqEnd.isNull())
      seqEnd->setLayerId(made->layerId(), false, true);
  } else if (application != kNonAnnotativeHatchApp) {
    // A reference is annotative through its block; other objects carry the mark.
    odSetAnnotativeXData(made, OdString(u"AcadAnnotative"));
  }
  // The copy has block coordinates, and the reference's placement brings it into the owner's
  // space: with an insertion at (10,5), no rotation, scale 1 and the base point at the origin,
  // (2,0) becomes (12,5). This comes last because transforming a reference moves its attributes
  // along, and they must be complete by then.
  if (!placement.isEqualTo(OdGeMatrix3d::kIdentity)) made->transformBy(placement);
  return true;
}

bool OdDbBlockReferenceImpl::recomposeAttributes(OdDbBlockReference* ref) {
  OdDbObjectPtr blockObject = m_blockId.openObject(OdDb::kForWrite);
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  if (!ref->hostDatabase() || !block) return false;
  const OdDbObjectId blockId = block->selfId();
  if (blockId == ref->owningObjectId()) return false;
  std::vector<OdDbObjectId> copies;
  // This first pass only reads. A single entity that is not a reference ends it with false before
  // any attribute has been touched.
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->entity(OdDb::kForRead);
    if (OdDbBlockReference::cast(object.get()).isNull()) return false;
    copies.push_back(it->objectId());
  }
  if (copies.empty()) return false;
  blockObject.release();
  OdDbAttributeScaleLists lists;
  // Block order matters: the gathering takes its defaults from the front, and the front copy is
  // also the one that replaces the reference.
  for (const OdDbObjectId& id : copies) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    odGatherAttributeScaleData(OdDbBlockReference::cast(object.get()).get(), lists);
  }
  // Unlike recomposeFromBlock, no placement is applied afterwards, and the layer and the
  // reference's own records stay as they were copied.
  OdDbObjectPtr madeObject = takeOverReference(ref, blockId, copies.front());
  OdDbBlockReference* made = OdDbBlockReference::cast(madeObject.get()).get();
  if (!made) throw OdError_NotThatKindOfClass();
  odRebuildAttributeScaleData(made, lists);
  return true;
}
