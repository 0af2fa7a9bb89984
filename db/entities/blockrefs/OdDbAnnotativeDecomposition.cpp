/*
 * Turns annotative entities into plain ones for a save and gives access to the records that this
 * needs. The extension object attached to OdDbDatabase decides per entity: with fidelity on and
 * several records it builds an anonymous block with one copy a scale, otherwise the entity stays
 * and takes one scale's look. Records exist twice, filed in the extension dictionary and in
 * memory, so the filed ones are taken into memory first and later changes are made to both sets.
 * What was decomposed goes onto the database's recompose list.
 */
#include "db/entities/blockrefs/OdDbAnnotativeDecomposition.h"
#include <vector>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbAnnotativeSave.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbMappedCopy.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
const OdChar kDecomposeManagerEntry[] = u"AcDbContextDataManager";
// The mark of an annotative entity, dropped from the scale copies and from the reference that
// replaces the entity.
const OdChar kDecomposeAnnotativeApp[] = u"AcadAnnotative";
// Marks the reference that stands in for a decomposed entity; the next name is used instead when
// that entity was an MText.
const OdChar kDecomposeRefApp[] = u"AcadAnnotativeDecomposition";
const OdChar kDecomposeMTextRefApp[] = u"AcadAnnotativeMTextDecomposition";
const OdChar kDecomposeMultilineAttributeApp[] = u"AcadMAttdefInAnnoBlockDecomposition";
const OdChar kDecomposeScaleInfoKey[] = u"ASDK_XREC_ANNO_SCALE_INFO";

// Answers null for a null or erased id and for an object that is no dictionary, so callers can
// walk down nested dictionaries with one null test a level.
OdDbDictionaryPtr openDecomposeDictionary(const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr object = id.openObject(mode);
  return OdDbDictionary::cast(object.get());
}

// The annotation scale a filed record stands for, in the drawing's collection.
OdDbAnnotationScalePtr decomposeScaleOfRecord(OdDbDatabase* db,
                                              const OdDbAnnotScaleObjectContextData* filed) {
  return OdDbAnnotationScalePtr(
      OdDbAnnotationScale::cast(odDbAnnotationScaleOfEntry(db, filed->scaleId()).get()));
}

// The in-memory record of that scale (null when the entity has none).
OdDbObjectContextData* decomposeMemoryRecordOf(OdDbEntity* entity, const OdRxObject* scale) {
  // Reads through contextDataSetToRead, so filed records are not seen here until
  // odDbTakeFiledRecordsIntoMemory has run.
  const OdDbContextDataSet* contexts = OdDbEntityImpl::getImpl(entity)->contextDataSetToRead();
  return contexts ? contexts->contextForScale(kOdDbAnnotationScalesCollection, scale) : nullptr;
}

// The default record gives the size from which a scale's record is applied, so fetch it before
// odDbKeepOnlyScaleRecord drops it or moves the mark.
OdDbObjectContextData* decomposeMemoryDefaultOf(OdDbEntity* entity) {
  const OdDbContextDataSet* contexts = OdDbEntityImpl::getImpl(entity)->contextDataSetToRead();
  return contexts ? contexts->defaultContext(kOdDbAnnotationScalesCollection) : nullptr;
}

// Removes the application's extended data (the bare application item replaces it).
void dropDecomposedXdata(OdDbObject* object, const OdChar* app) {
  if (!object->xdataForApplication(app).isNull())
    object->setXData(OdResBuf::newRb(1001, OdString(app)).get());
}

// An annotative reference follows its block; other entities carry the mark themselves.
bool isAnnotativeForDecomposition(OdDbEntity* entity) {
  if (OdDbBlockReference* ref = OdDbBlockReference::cast(entity).get())
    return ref->refImpl()->isAnnotative();
  return OdDbEntityImpl::getImpl(entity)->isAnnotative(entity);
}

// Walks up the class chain by name, so classes derived from AcDbMText count as well.
bool isMTextForDecomposition(const OdDbObject* object) {
  for (const OdRxClass* cls = object->isA(); cls; cls = cls->parent())
    if (cls->name() == OdString(u"AcDbMText")) return true;
  return false;
}

// An attribute of an annotative reference is its reference's to decompose.
bool ownerDecomposesIt(OdDbEntity* entity) {
  // Makes the same tests on the owner that convertForSave makes on an entity: records present and
  // annotative. The owner's filed records are taken in first, because an owner not yet drawn may
  // hold none in memory. An owner that is no block reference gives false.
  OdDbObjectPtr owner = entity->owningObjectId().openObject(OdDb::kForRead);
  OdDbBlockReference* ref = OdDbBlockReference::cast(owner.get()).get();
  if (!ref) return false;
  odDbTakeFiledRecordsIntoMemory(ref);
  const OdDbContextDataSet::Contexts* records = ref->refImpl()->annotationScaleRecords();
  return records && !records->empty() && ref->refImpl()->isAnnotative();
}

// Erases the filed records of the object (its extension dictionary's manager entry with them).
void eraseDecomposedFiledRecords(OdDbObject* object) {
  // Works from the inside out: the records, then each collection's dictionary, then the manager.
  // The manager's key leaves the extension dictionary before the manager is erased, so no entry is
  // left pointing at an erased object. A missing level simply ends the work.
  OdDbDictionaryPtr xdict = openDecomposeDictionary(object->xdictionaryId(), OdDb::kForWrite);
  if (xdict.isNull()) return;
  OdDbDictionaryPtr manager =
      openDecomposeDictionary(xdict->getAt(kDecomposeManagerEntry), OdDb::kForWrite);
  if (manager.isNull()) return;
  for (const auto& collection : manager->entries()) {
    OdDbDictionaryPtr records = openDecomposeDictionary(collection.second, OdDb::kForWrite);
    if (records.isNull()) continue;
    for (const auto& record : records->entries()) {
      OdDbObjectPtr filed = record.second.openObject(OdDb::kForWrite);
      if (filed) filed->setErasedState(true);
    }
    records->setErasedState(true);
  }
  xdict->remove(kDecomposeManagerEntry);
  manager->setErasedState(true);
}

// The copy of `entity` for one scale, in `block`: it is what the entity shows at that scale, with
// that scale's record alone, not annotative, on that scale's layer.
void makeDecompositionScaleCopy(OdDbEntity* entity, OdDbBlockTableRecord* block,
                                const OdDbObjectId& scaleEntryId,
                                const OdDbAnnotationScale* scale) {
  // The order matters: the source's owner is mapped to the block before copying, so that the copy
  // belongs to the block, and the scale's record is applied while the default record is still
  // there to measure from. Only then are the other records dropped and the copy moved to its
  // layer.
  OdDbDatabase* db = entity->hostDatabase();
  OdDbMappedCopy copies(db);
  copies.map(entity->owningObjectId(), block->selfId());
  const OdDbObjectId copyId = copies.copyEntity(entity->selfId(), block);
  copies.fill();
  OdDbObjectPtr copyObject = copyId.openObject(OdDb::kForWrite);
  OdDbEntity* copy = OdDbEntity::cast(copyObject.get()).get();
  // Caught in decomposeIntoBlock as an OdError, which undoes the whole block.
  if (!copy) throw OdError_NotThatKindOfClass();
  // The copy filer carries no in-memory records: the copy takes its filed ones.
  odDbTakeFiledRecordsIntoMemory(copy);
  OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(copy);
  if (OdDbObjectContextData* record = decomposeMemoryRecordOf(copy, scale))
    impl->applyContextForDecomposition(copy, record, decomposeMemoryDefaultOf(copy));
  // The attributes of a copied reference have records of their own and need the same treatment.
  if (OdDbBlockReference* ref = OdDbBlockReference::cast(copy).get())
    odDecomposeAttributesForScale(ref, scaleEntryId);
  odDbKeepOnlyScaleRecord(copy, scaleEntryId);
  dropDecomposedXdata(copy, kDecomposeAnnotativeApp);
  odDecomposeToScaleLayer(copy, scaleEntryId, scale->scale());
}

// What a failed decomposition made and the transaction's abort left: the block and its copies,
// which no file is to hold.
void eraseUnfinishedBlock(const OdDbObjectId& blockId) {
  // The id is still null when the failure came before the block joined the table, and then there
  // is nothing to erase. The block's entities are erased before the block itself.
  OdDbObjectPtr object;
  if (blockId.isNull() || blockId.tryOpenReferenced(object, OdDb::kForWrite) != eOk || !object ||
      object->isMarkedErased())
    return;
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get())
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (OdDbObjectPtr copy = it->entity(OdDb::kForWrite)) copy->setErasedState(true);
  object->setErasedState(true);
}

// Replaces the entity by a reference of a new anonymous block holding one copy a scale.
bool decomposeIntoBlock(OdDbEntity* entity, int format, int version) {
  // Answers true only when the reference has taken the entity's place. On false the entity is
  // still the one to save.
  OdDbDatabase* db = entity->hostDatabase();
  // The scales in the order of the entity's filed records.
  std::vector<std::pair<OdDbObjectId, OdDbAnnotationScalePtr>> scales;
  for (const OdDbAnnotScaleObjectContextDataPtr& filed :
       odDbFiledContextRecords(entity, OdString(kOdDbAnnotationScalesCollection))) {
    OdDbAnnotationScalePtr scale = decomposeScaleOfRecord(db, filed.get());
    if (!scale.isNull()) scales.emplace_back(filed->scaleId(), scale);
  }
  // Counts the scales found in the drawing, not the records: three records of which two resolve
  // give a block with two copies, while a single one that resolves gives false. This comes before
  // the transaction, so there is nothing to undo.
  if (scales.size() < 2) return false;

  db->beginTransaction();
  // Declared outside the try so that both handlers can find the block to erase.
  OdDbObjectId blockId;
  try {
    OdDbBlockTablePtr table =
        OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    if (table.isNull()) throw OdError_NotThatKindOfClass();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    // "*U" is the name prefix of anonymous blocks.
    block->setName(u"*U");
    block->setBlockScaling(1);
    blockId = table->add(block.get());
    table.release();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    // The reference takes the entity's layer, colour and other common properties before the entity
    // gives up its place.
    reference->setPropertiesFrom(entity);
    reference->setBlockTableRecord(blockId);

    // Every copy is made from the entity by its id, so all of them must exist before
    // handOverIdentityAndGsNode gives that id to the reference.
    for (const auto& [scaleEntryId, scale] : scales)
      makeDecompositionScaleCopy(entity, block.get(), scaleEntryId, scale.get());
    block.release();

    // The reference stands where the entity stood, under its handle.
    const std::vector<OdDbObjectId> attributes =
        OdDbBlockReference::cast(entity).isNull()
            ? std::vector<OdDbObjectId>()
            : static_cast<OdDbBlockReference*>(entity)->attributeIds();
    // The SEQEND and attribute ids are collected while the entity still has its identity; they are
    // needed after the handover to erase the originals.
    OdDbObjectId seqEnd;
    if (OdDbBlockReference* ref = OdDbBlockReference::cast(entity).get()) {
      OdDbSequenceEndPtr end = ref->openSequenceEnd(OdDb::kForRead);
      if (!end.isNull()) seqEnd = end->selfId();
    }
    // From here on the reference answers to the entity's id, so the cleanup and marks below go to
    // the reference.
    entity->handOverIdentityAndGsNode(reference.get());
    // What the entity owned went with its copies.
    for (const OdDbObjectId& id : attributes) {
      OdDbObjectPtr owned = id.openObject(OdDb::kForWrite);
      if (owned) owned->setErasedState(true);
    }
    // An entity without a SEQEND leaves the id null, which opens nothing.
    if (OdDbObjectPtr end = seqEnd.openObject(OdDb::kForWrite)) end->setErasedState(true);
    eraseDecomposedFiledRecords(reference.get());
    dropDecomposedXdata(reference.get(), kDecomposeAnnotativeApp);
    OdDbEntityImpl::getImpl(reference.get())
        ->convertForSaveVersion(reference.get(), format, version, false);
    // The entity object is still in memory after the handover and can be asked for its class.
    odSetAnnotativeXData(reference.get(), isMTextForDecomposition(entity) ? kDecomposeMTextRefApp
                                                                          : kDecomposeRefApp);
    // After the handover this is the id the entity had.
    OdDbDatabaseImpl::getImpl(db)->addToRecomposeList(reference->selfId());
    db->finishTransaction();
    return true;
  } catch (const OdError&) {
    // An object that cannot be copied (its copy does not read back) is saved as it is.
    db->abortTransaction();
    eraseUnfinishedBlock(blockId);
    return false;
  } catch (...) {
    // Any other exception is undone the same way but passed on, since it does not mean that the
    // entity merely cannot be copied.
    db->abortTransaction();
    eraseUnfinishedBlock(blockId);
    throw;
  }
}

// The entry of the scale list that an annotation scale of the drawing stands for, or null.
OdDbObjectId decompositionScaleEntryIdOf(OdDbDatabase* db, const OdRxObject* scale) {
  // Matches by name, because the annotation scale and the list entry are different objects; the
  // first entry with the name wins. A null scale, a missing list or an unknown name gives a null
  // id.
  const auto* annotation = OdDbAnnotationScale::cast(scale).get();
  if (!annotation) return OdDbObjectId();
  OdDbDictionaryPtr list =
      openDecomposeDictionary(db->idOfScaleListDictionary(false), OdDb::kForRead);
  if (list.isNull()) return OdDbObjectId();
  for (const auto& entry : list->entries()) {
    OdDbObjectPtr object = entry.second.openObject(OdDb::kForRead);
    const OdDbScaleEntry* named = odDbScaleEntry(object.get());
    if (named && named->scaleEntryName() == annotation->name()) return entry.second;
  }
  return OdDbObjectId();
}

// The object is the static g_annotativeSave, so reference counting does nothing and must never
// delete it.
class AnnotativeSave : public OdDbAnnotativeSavePE {
 public:
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  void takeFiledRecords(OdDbEntity* entity) override { odDbTakeFiledRecordsIntoMemory(entity); }

  // True means that a block reference replaced the entity. False covers both an untouched entity
  // and one changed in place, so it does not tell the caller that nothing happened.
  bool convertForSave(OdDbEntity* entity, int format, int version, int fidelity) override {
    // Must come before the records are looked at: an entity that was never drawn may have only
    // filed ones and would pass for one without scales.
    odDbTakeFiledRecordsIntoMemory(entity);
    OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(entity);
    const OdDbContextDataSet::Contexts* records = impl->annotationScaleRecords();
    if (!records || records->empty() || !isAnnotativeForDecomposition(entity) ||
        ownerDecomposesIt(entity))
      return false;
    // Several records with fidelity on go to the block, and the result is final: if no block can
    // be made, the steps below are not tried.
    if (fidelity != 0 && records->size() > 1) return decomposeIntoBlock(entity, format, version);

    OdDbDatabase* db = entity->hostDatabase();
    const OdRxObjectPtr current = OdDbDatabaseImpl::getImpl(db)->currentAnnotationScale();
    // Fetched before the loop below moves the default mark, because the layer choice further down
    // may still need it.
    OdDbObjectContextData* defaultRecord = decomposeMemoryDefaultOf(entity);
    OdDbObjectContextData* own = decomposeMemoryRecordOf(entity, current.get());
    if (own) {
      // The entity itself takes the look it has at the current scale.
      impl->applyContextData(entity, own);
      // The current scale's record becomes the default. With records for 1:1 (default) and 1:2 and
      // a current scale of 1:2, the mark moves to 1:2 in memory and among the filed records alike.
      if (fidelity == 0 && own != defaultRecord) {
        for (const OdDbObjectContextDataPtr& record : *records)
          record->storeIsDefault(record.get() == own);
        if (OdDbDictionaryPtr filed = odDbFiledScaleRecordsDictionary(entity, OdDb::kForRead)) {
          // Filed records name their scale by list entry id, not by the scale object, so the
          // current scale is translated first.
          const OdDbObjectId entry = decompositionScaleEntryIdOf(db, current.get());
          for (const auto& item : filed->entries()) {
            OdDbObjectPtr object = item.second.openObject(OdDb::kForWrite);
            if (auto* record = OdDbAnnotScaleObjectContextData::cast(object.get()).get())
              record->storeIsDefault(record->scaleId() == entry);
          }
        }
      }
    }
    // With fidelity off the entity keeps its layer and is not listed for recomposition.
    if (fidelity == 0) return false;
    // Without a record for the current scale, the default record's scale picks the layer.
    OdDbObjectContextData* shown = own ? own : defaultRecord;
    const auto* scale = shown ? OdDbAnnotationScale::cast(shown->scale()).get() : nullptr;
    const OdDbObjectId entry = decompositionScaleEntryIdOf(db, scale);
    // A scale missing from the list has no entry to tie a layer to, so the entity stays where it
    // is.
    if (!scale || entry.isNull()) return false;
    odDecomposeToScaleLayer(entity, entry, scale->scale());
    OdDbDatabaseImpl::getImpl(db)->addToRecomposeList(entity->selfId());
    return false;
  }
};
AnnotativeSave g_annotativeSave;
}  // namespace

// Creates nothing: a missing level gives null. The outer dictionaries are opened for read and only
// the innermost in the caller's mode.
OdDbDictionaryPtr odDbFiledScaleRecordsDictionary(const OdDbObject* object, OdDb::OpenMode mode) {
  if (!object) return OdDbDictionaryPtr();
  OdDbDictionaryPtr xdict = openDecomposeDictionary(object->xdictionaryId(), OdDb::kForRead);
  if (xdict.isNull()) return OdDbDictionaryPtr();
  OdDbDictionaryPtr manager =
      openDecomposeDictionary(xdict->getAt(kDecomposeManagerEntry), OdDb::kForRead);
  if (manager.isNull()) return OdDbDictionaryPtr();
  return openDecomposeDictionary(manager->getAt(kOdDbAnnotationScalesCollection), mode);
}

void odDbTakeFiledRecordsIntoMemory(OdDbEntity* entity) {
  OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(entity);
  OdDbDatabase* db = entity->hostDatabase();
  const OdDbContextDataSet* toRead = impl->contextDataSetToRead();
  // An existing collection in memory wins, so repeated calls neither duplicate records nor
  // overwrite changed ones.
  if (!db || !toRead || toRead->collection(kOdDbAnnotationScalesCollection)) return;
  for (const OdDbAnnotScaleObjectContextDataPtr& filed :
       odDbFiledContextRecords(entity, OdString(kOdDbAnnotationScalesCollection))) {
    OdRxObjectPtr scale = odDbAnnotationScaleOfEntry(db, filed->scaleId());
    OdDbObjectContextDataPtr record = filed->makeMemoryRecord();
    if (scale.isNull() || record.isNull()) continue;
    record->setScale(scale.get());
    // The default mark travels with the record; makeMemoryRecord copies only the values.
    record->storeIsDefault(filed->fetchIsDefault());
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, record.get());
  }
}

// Treats both sets separately: memory records are compared by scale object, filed ones by list
// entry id. Of several records for the scale only the first stays, and if none matches both sets
// end up empty.
void odDbKeepOnlyScaleRecord(OdDbEntity* entity, const OdDbObjectId& scaleEntryId) {
  OdDbDatabase* db = entity->hostDatabase();
  OdRxObjectPtr scale = odDbAnnotationScaleOfEntry(db, scaleEntryId);
  if (OdDbContextDataSet::Contexts* records =
          OdDbEntityImpl::getImpl(entity)->annotationScaleRecords()) {
    OdDbContextDataSet::Contexts kept;
    for (const OdDbObjectContextDataPtr& record : *records)
      if (kept.empty() && record->scale() == scale.get()) kept.push_back(record);
    for (const OdDbObjectContextDataPtr& record : kept) record->storeIsDefault(true);
    *records = kept;
  }
  OdDbDictionaryPtr filed = odDbFiledScaleRecordsDictionary(entity, OdDb::kForWrite);
  if (filed.isNull()) return;
  bool kept = false;
  for (const auto& [key, id] : filed->entries()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    auto* record = OdDbAnnotScaleObjectContextData::cast(object.get()).get();
    if (record && !kept && record->scaleId() == scaleEntryId) {
      record->storeIsDefault(true);
      kept = true;
      continue;
    }
    // Reached by records of other scales, by duplicates and by entries that are no scale record or
    // do not open. The key goes even when there is no object to erase.
    filed->remove(key);
    if (object) object->setErasedState(true);
  }
}

// Expects a copy already in its block, since it changes and erases the attributes' records for
// good.
void odDecomposeAttributesForScale(OdDbBlockReference* copy, const OdDbObjectId& scaleEntryId) {
  OdDbDatabase* db = copy->hostDatabase();
  OdRxObjectPtr scale = odDbAnnotationScaleOfEntry(db, scaleEntryId);
  for (const OdDbObjectId& id : copy->attributeIds()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull() || object->isMarkedErased()) continue;
    OdDbEntity* attribute = OdDbEntity::cast(object.get()).get();
    // Ends the decomposition: decomposeIntoBlock catches it and the entity is saved as it is.
    if (!attribute) throw OdError_NotThatKindOfClass();
    if (OdDbEntityImpl::getImpl(attribute)->isMultilineAttribute()) {
      odSetAnnotativeXData(attribute, kDecomposeMultilineAttributeApp);
      OdDbDatabaseImpl::getImpl(db)->addToRecomposeList(id);
    }
    odDbTakeFiledRecordsIntoMemory(attribute);
    // Both records are needed to apply the scale. An attribute lacking either keeps its present
    // look, though its other records are still dropped below.
    OdDbObjectContextData* reference = decomposeMemoryDefaultOf(attribute);
    if (OdDbObjectContextData* record = decomposeMemoryRecordOf(attribute, scale.get());
        record && reference)
      OdDbEntityImpl::getImpl(attribute)->applyContextForDecomposition(attribute, record,
                                                                       reference);
    // Comes last because it discards the default record that the step above measures from.
    odDbKeepOnlyScaleRecord(attribute, scaleEntryId);
  }
}

OdDbObjectId odReadAnnoScaleInfo(const OdDbObjectId& layerId, OdDbObjectId* formerLayer) {
  // Opened for write, and even when erased, because the layer may have to be un-erased below.
  OdDbObjectPtr layer = layerId.openObject(OdDb::kForWrite, true);
  if (layer.isNull()) return OdDbObjectId();
  OdDbDictionaryPtr xdict = openDecomposeDictionary(layer->xdictionaryId(), OdDb::kForRead);
  if (xdict.isNull()) return OdDbObjectId();
  OdDbObjectPtr entry = xdict->openEntryByName(kDecomposeScaleInfoKey, OdDb::kForRead);
  if (entry.isNull()) return OdDbObjectId();
  OdDbXrecordPtr info = OdDbXrecord::cast(entry.get());
  if (info.isNull()) throw OdError_NotThatKindOfClass();
  // 70 1, 340 the scale, 340 the former layer, 70 -1.
  OdResBufPtr item = info->rbChain();
  const OdResBuf* second = item.isNull() ? nullptr : item->next();
  const OdResBuf* third = second ? second->next() : nullptr;
  // A chain of 70 1, 340 A, 340 B, 70 -1 answers A and puts B into formerLayer. The first item's
  // value is not checked.
  const OdDbObjectId scale =
      second && second->restype() == 340 ? second->getObjectId() : OdDbObjectId();
  if (scale.isNull()) {
    if (layer->isMarkedErased()) layer->setErasedState(false);
    return OdDbObjectId();
  }
  // When the third item is no 340, formerLayer keeps the caller's value, so set it before the
  // call.
  if (formerLayer && third && third->restype() == 340) *formerLayer = third->getObjectId();
  return scale;
}

// Does nothing until both classes are registered, so call it after their registration.
void odDbAttachAnnotativeSave() {
  if (OdDbDatabase::desc() && OdDbAnnotativeSavePE::desc())
    OdDbDatabase::desc()->addX(OdDbAnnotativeSavePE::desc(), &g_annotativeSave);
}

// Makes the same test as attaching, so it does nothing once either class is gone.
void odDbDetachAnnotativeSave() {
  if (OdDbDatabase::desc() && OdDbAnnotativeSavePE::desc())
    OdDbDatabase::desc()->delX(OdDbAnnotativeSavePE::desc());
}
