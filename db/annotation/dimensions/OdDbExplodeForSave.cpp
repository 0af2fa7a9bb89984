/*
 * Swaps an entity for the pieces it explodes into. Both public functions lead to one helper and
 * differ only in where the pieces come from: the entity's own explode or the graphics it draws.
 * The helper gathers the pieces first, then puts them into the entity's owner block, directly or
 * through a new block and a reference to it. The entity is erased last, so an early return leaves
 * it in place.
 */
#include "db/annotation/dimensions/OdDbExplodeForSave.h"
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {
OdResult explodeForSave(OdDbEntity* entity, bool replace, bool fromGraphics) {
  if (!entity) return eNullObjectPointer;
  OdDbDatabase* db = entity->hostDatabase();
  if (!db) return eNoDatabase;
  OdRxObjectPtrArray exploded;
  const OdResult result =
      fromGraphics ? odExplodeGeometry(entity, exploded) : entity->explode(exploded);
  // An entity that draws nothing explodes into nothing: the older file gets no part of it.
  if (result != eOk && result != eCannotExplodeEntity) return result;
  std::vector<OdDbEntityPtr> pieces;
  for (const OdRxObjectPtr& object : exploded)
    if (OdDbEntity* piece = OdDbEntity::cast(object.get())) pieces.emplace_back(piece);

  OdDbBlockTableRecordPtr owner =
      OdDbBlockTableRecord::cast(entity->owningObjectId().openObject(OdDb::kForWrite).get());
  if (owner.isNull()) return eNotApplicable;
  // A single piece without `replace` takes the other branch too and ends up in a block of its own.
  if (pieces.size() == 1 && replace) {
    owner->appendOdDbEntity(pieces.front().get());
  } else if (!pieces.empty()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"*X");
    OdDbBlockTablePtr table =
        OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    if (table.isNull()) return eNotApplicable;
    // The id returned here is what ties the reference below to the new block.
    const OdDbObjectId blockId = table->add(block.get());
    for (const OdDbEntityPtr& piece : pieces) block->appendOdDbEntity(piece.get());
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    // The reference takes over the entity's properties; a single piece put in directly keeps those
    // the explode gave it.
    reference->setPropertiesFrom(entity);
    reference->setBlockTableRecord(blockId);
    owner->appendOdDbEntity(reference.get());
  }
  entity->setErasedState(true);
  return eOk;
}
}  // namespace

OdResult odExplodeGeometryForSave(OdDbEntity* entity, bool replace) {
  return explodeForSave(entity, replace, false);
}

OdResult odExplodeGraphicsForSave(OdDbEntity* entity, bool replace) {
  return explodeForSave(entity, replace, true);
}
