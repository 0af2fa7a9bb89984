// The blocks of an external reference's drawing entered in the host as "<block>|<name>" copies:
// every record is made first, so that an insert inside one block that names another reaches the
// host's copy, then the entities are copied with what they own, and all are filled together
// through the load's mapping (the host's layers and linetypes that stand for the reference's).
#include <utility>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbMappedCopy.h"
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "platform/kernel/OdError.h"

namespace {

// Which source blocks move: named, neither a layout's nor an attachment, not the host's already
// and not mapped (nested references are). Anonymous blocks are numbered anew on every read, so
// they have no name of their own to depend on; dependent ones came from a deeper drawing.
bool movesIntoXrefHost(const OdDbBlockTableRecord* block, const OdDbIdMapping& mapping,
                       const OdDbObjectId& hostTableId) {
  const OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(block);
  if (block->isLayout() || record->isXrefOrOverlay() || block->owningObjectId() == hostTableId)
    return false;
  if (!mapping.destinationOf(block->selfId()).isNull()) return false;
  const OdString name = block->getName();
  return !name.isEmpty() && !record->isHidden() && !block->isXrefDependent();
}

}  // namespace

void odXrefMoveBlocks(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  const OdDbIdMapping::DuplicateRecordCloning rule = mapping.duplicateRecordCloning();
  mapping.setDuplicateRecordCloning(OdDbIdMapping::kDrcIgnore);
  struct Restore {
    OdDbIdMapping& mapping;
    OdDbIdMapping::DuplicateRecordCloning rule;
    ~Restore() { mapping.setDuplicateRecordCloning(rule); }
  } restore{mapping, rule};

  OdDbObjectPtr blockName = mapping.xrefBlockId().openObject();
  auto* loading = dynamic_cast<OdDbSymbolTableRecord*>(blockName.get());
  const OdString prefix = loading ? loading->getName() : OdString();
  const OdDbObjectId blockId = mapping.xrefBlockId();
  OdDbSymbolTablePtr sourceTable =
      OdDbSymbolTable::cast(source->idOfBlockTable().openReferencedOrThrow().get());
  OdDbSymbolTablePtr hostTable = OdDbSymbolTable::cast(
      destination->idOfBlockTable().openReferencedOrThrow(OdDb::kForWrite).get());
  if (sourceTable.isNull() || hostTable.isNull()) throw OdError_NotThatKindOfClass();
  const OdDbObjectId hostTableId = destination->idOfBlockTable();

  OdDbMappedCopy copies(destination);
  for (const OdDbIdPair& pair : mapping.pairs())
    if (!pair.value.isNull()) copies.map(pair.key, pair.value);

  // Each block moved (source, host copy), or left the reference's alone when the host has a
  // block of its dependent name (kept as it is: the rule of a move) or refuses the name.
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> moved;
  for (const OdDbObjectId& id : sourceTable->recordIds(true)) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get());
    if (block.isNull() || !movesIntoXrefHost(block.get(), mapping, hostTableId)) continue;
    const OdString name = odXrefDependentName(prefix, block->getName());
    if (!hostTable->findIdByName(name).isNull()) continue;
    try {
      OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::createObject();
      copy->setName(name);
      copy->setOrigin(block->origin());
      const OdDbObjectId copyId = hostTable->addRecord(copy.get());
      OdDbSymbolTableRecordImpl* record = OdDbSymbolTableRecordImpl::getImpl(copy.get());
      record->setXrefBlockId(blockId);
      record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
      copies.map(id, copyId);
      moved.emplace_back(id, copyId);
    } catch (const OdError&) {
      // A name the host refuses: the block stays the reference's alone.
    }
  }
  for (const auto& [id, copyId] : moved) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get());
    OdDbBlockTableRecordPtr copy =
        OdDbBlockTableRecord::cast(copyId.openReferencedOrThrow(OdDb::kForWrite).get());
    if (block.isNull() || copy.isNull()) continue;
    const OdDbCompactIdList entities = OdDbBlockTableRecordImpl::getImpl(block.get())->m_entities;
    block.release();
    for (const OdDbObjectId& entity : entities) {
      if (entity.isNullOrErased()) continue;
      copies.copyEntity(entity, copy.get());
    }
  }
  copies.fill();
}
