// The merge steps of an external reference's load: symbols of the referenced drawing mapped to
// the host's dependent records, made where the host has none, and the source ids redirected.
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefClone.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"

namespace {

// Kinds without a case of their own end at the linetype table, since kLinetypes breaks out to the
// last return.
OdDbObjectId xrefTableIdOf(OdDbDatabase* database, OdDbXrefTable which) {
  switch (which) {
    case OdDbXrefTable::kLayers:
      return database->idOfLayerTable();
    case OdDbXrefTable::kTextStyles:
      return database->idOfTextStyleTable();
    case OdDbXrefTable::kDimStyles:
      return database->idOfDimStyleTable();
    case OdDbXrefTable::kLinetypes:
      break;
  }
  return database->idOfLinetypeTable();
}

// Never hands back null: a table that cannot be opened, or an object that is no symbol table,
// throws. Callers use the result unchecked, and during a load the error reaches odXrefLoad, which
// takes the host's changes back.
OdDbSymbolTablePtr openXrefTable(OdDbDatabase* database, OdDbXrefTable which, OdDb::OpenMode mode) {
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(xrefTableIdOf(database, which).openReferencedOrThrow(mode).get());
  if (table.isNull()) throw OdError_NotThatKindOfClass();
  return table;
}

// `cloned` tells the later steps what to do with the pair. With true, odXrefTranslateClones gives
// a host layer its linetype; with false the host's record just stands for the source's and keeps
// what it has.
void mapXrefPair(OdDbIdMapping& mapping, const OdDbObjectId& source,
                 const OdDbObjectId& destination, bool cloned = false) {
  // A null on either side adds no pair, so callers may pass ids of objects that one of the two
  // drawings lacks.
  if (source.isNull() || destination.isNull()) return;
  mapping.assign(OdDbIdPair{source, destination, cloned, true});
}

OdString xrefBlockNameOf(const OdDbIdMapping& mapping) {
  OdDbObjectPtr block = mapping.xrefBlockId().openObject();
  auto* record = dynamic_cast<OdDbSymbolTableRecord*>(block.get());
  return record ? record->getName() : OdString();
}

// A dependent record of the reference: by its xref block id, or for a record read without one
// (a DXF file names the block only in the record's name) by the name before its "|". A record
// of another block of the same name (a nested reference reached through two drawings) is not
// this reference's: its load resolves it, and no other load purges it.
bool isDependentRecordOf(const OdDbSymbolTableRecordImpl* record, const OdDbObjectId& blockId,
                         const OdString& blockName) {
  if (!(record->flags() & OdDbSymbolTableRecordImpl::kXrefDependent)) return false;
  // A block id, once set, decides alone; the name is not looked at, even when it begins with this
  // block's name.
  if (!record->m_xrefBlockId.isNull()) return record->m_xrefBlockId == blockId;
  // With "Plan|Walls" the bar is at 4 and left(4) gives "Plan", which matches a block named "PLAN"
  // because case is ignored. A bar at position 0 has no block name before it and does not count.
  const int bar = record->m_name.find(u'|');
  return bar > 0 && !blockName.isEmpty() && record->m_name.left(bar).iCompare(blockName) == 0;
}

// The host's record stands for the reference's from now on.
void markXrefResolved(const OdDbObjectId& id, const OdDbObjectId& blockId) {
  // The kXrefResolved mark set below is what odXrefPurgeDependentRecords looks for: under
  // VISRETAIN, a dependent record that misses this call during the merge is erased at the end of
  // the load. An id that opens to nothing is passed over.
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  if (object.isNull()) return;
  OdDbSymbolTableRecordImpl* record = OdDbSymbolTableRecordImpl::getImpl(object.get());
  // A record known so far by its name alone gets the block's id here, so later checks match it by
  // id. An id already there is not overwritten, and a record that is not dependent gets none.
  if (record->m_xrefBlockId.isNull() &&
      (record->flags() & OdDbSymbolTableRecordImpl::kXrefDependent))
    record->m_xrefBlockId = blockId;
  record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
}

// The linetype is left out on purpose: at this point the source layer's linetype id has no
// counterpart in the host yet. odXrefTranslateClones sets it once the linetypes have been moved.
void copyLayerProperties(const OdDbLayerTableRecord* from, OdDbLayerTableRecord* to) {
  to->setColor(from->color());
  to->setIsOff(from->isOff());
  to->setIsFrozen(from->isFrozen());
  to->setIsLocked(from->isLocked());
  to->setIsPlottable(from->isPlottable());
  to->setVPDFLT(from->isVPDFLT());
  to->setLineweight(from->lineweight());
}

void copyLinetypePattern(const OdDbLinetypeTableRecord* from, OdDbLinetypeTableRecord* to,
                         const OdDbIdMapping& mapping) {
  const OdDbLinetypeTableRecordImpl* source = OdDbLinetypeTableRecordImpl::getImpl(from);
  OdDbLinetypeTableRecordImpl* copy = OdDbLinetypeTableRecordImpl::getImpl(to);
  // Assigning through the base class copies the pattern part alone. The new record's name, xref
  // block and resolved mark are set afterwards by addDependentRecord.
  static_cast<OdDbLinetypePattern&>(*copy) = static_cast<const OdDbLinetypePattern&>(*source);
  copy->m_comments = source->m_comments;
  copy->m_alignment = source->m_alignment;
  // A shape's style: the host's that stands for it, else the referenced drawing's own.
  for (OdDbLinetypeDash& dash : copy->m_dashes) {
    // Relies on the text styles and shape files being in the mapping already; the load enters them
    // before it moves the linetypes.
    const OdDbObjectId style = mapping.destinationOf(dash.styleId);
    if (!style.isNull()) dash.styleId = style;
  }
}

// A new dependent record of the host: named, added, belonging to the reference and resolved.
OdDbObjectId addDependentRecord(OdDbSymbolTable* hostTable, OdDbSymbolTableRecord* record,
                                const OdString& name, const OdDbObjectId& blockId) {
  // The name comes first because the record is entered in the table under it. When addRecord
  // throws, the callers' mapXrefPair is not reached, so no pair points at a record the host
  // refused.
  record->setName(name);
  const OdDbObjectId id = hostTable->addRecord(record);
  OdDbSymbolTableRecordImpl* impl = OdDbSymbolTableRecordImpl::getImpl(record);
  impl->setXrefBlockId(blockId);
  impl->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
  return id;
}

// One record of the source's layer or text style table entered in the host (see
// odXrefCloneTableRecords).
void mergeXrefRecord(OdDbIdMapping& mapping, OdDbSymbolTable* hostTable, const OdDbObjectId& id,
                     OdDbLayerTableRecord* layer, const OdDbObjectId& existing,
                     const OdString& name) {
  // Three ways lead out of here: a host record of that name is marked and mapped, a new text style
  // is cloned whole, and a new layer is built from the copied properties. Marking the existing
  // record matters under VISRETAIN, where it would otherwise be purged as no longer in the
  // reference.
  const OdDbObjectId blockId = mapping.xrefBlockId();
  if (!existing.isNull()) {
    // Only a replaced layer is translated afterwards; the host's retained one keeps its own.
    const bool replace = layer && mapping.duplicateRecordCloning() == OdDbIdMapping::kDrcReplace;
    if (replace) {
      OdDbObjectPtr target = existing.openReferencedOrThrow(OdDb::kForWrite);
      if (auto* hostLayer = dynamic_cast<OdDbLayerTableRecord*>(target.get()))
        copyLayerProperties(layer, hostLayer);
    }
    markXrefResolved(existing, blockId);
    // `replace` doubles as the pair's cloned mark: a replaced layer gets its linetype translated
    // later, a retained one is skipped there. An existing text style is kept in both modes, since
    // `replace` needs a layer.
    mapXrefPair(mapping, id, existing, replace);
    return;
  }
  if (!layer) {
    // A text style enters as a copy of the whole record, filled with the other clones.
    odXrefCloneObject(mapping, id, [&](OdDbObject* made) {
      auto* record = static_cast<OdDbSymbolTableRecord*>(made);
      return addDependentRecord(hostTable, record, name, blockId);
    });
    return;
  }
  OdDbLayerTableRecordPtr copy = OdDbLayerTableRecord::createObject();
  copyLayerProperties(layer, copy.get());
  // Marked as cloned so that odXrefTranslateClones finds the new layer and gives it a linetype;
  // copyLayerProperties has set none.
  mapXrefPair(mapping, id, addDependentRecord(hostTable, copy.get(), name, blockId), true);
  if (const OdUInt32 transparency = layer->transparency()) copy->setTransparency(transparency);
}

// The special linetypes are mapped as fixed objects and never moved.
bool isSpecialLinetype(const OdDbDatabase* source, const OdDbObjectId& id) {
  // Needed beside the check of the mapping: mapXrefPair adds no pair when the host's id is null,
  // and then this test alone keeps such a linetype from being copied under a dependent name.
  return id == source->idOfContinuousLinetype() || id == source->idOfByLayerLinetype() ||
         id == source->idOfByBlockLinetype();
}

// The fixed objects, each as (source id, destination id), the layers last: the unmapping
// keeps those.
std::vector<std::pair<OdDbObjectId, OdDbObjectId>> fixedXrefObjects(OdDbDatabase* source,
                                                                    OdDbDatabase* destination) {
  // Mapping and unmapping both walk this one list, so whatever is added here is also taken out
  // again. Layer "0" and "Defpoints" are not in it: odXrefMapFixedObjects maps them separately,
  // and so they stay mapped after odXrefUnmapFixedObjects.
  return {
      {source->idOfBlockTable(), destination->idOfBlockTable()},
      {source->idOfLayerTable(), destination->idOfLayerTable()},
      {source->idOfLinetypeTable(), destination->idOfLinetypeTable()},
      {source->idOfContinuousLinetype(), destination->idOfContinuousLinetype()},
      {source->idOfByBlockLinetype(), destination->idOfByBlockLinetype()},
      {source->idOfByLayerLinetype(), destination->idOfByLayerLinetype()},
      {source->idOfRegAppTable(), destination->idOfRegAppTable()},
      {source->idOfTextStyleTable(), destination->idOfTextStyleTable()},
      {source->idOfDimStyleTable(), destination->idOfDimStyleTable()},
      {source->idOfViewTable(), destination->idOfViewTable()},
      {source->idOfViewportTable(), destination->idOfViewportTable()},
      {source->idOfUCSTable(), destination->idOfUCSTable()},
      {source->idOfNamedObjectsDictionary(), destination->idOfNamedObjectsDictionary()},
  };
}

}  // namespace

// Block "Plan" and layer "Walls" give "Plan|Walls". isDependentRecordOf takes the name apart at
// the same bar, so the two must agree on it.
OdString odXrefDependentName(const OdString& blockName, const OdString& recordName) {
  return blockName + u"|" + recordName;
}

// Has to run before the other merge steps, which pass over any source record that already has a
// destination. Without these pairs, layer "0" would be entered as a dependent layer of its own.
void odXrefMapFixedObjects(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!destination || source == destination) return;
  if (!source) throw OdError(eNoDatabase);
  for (const auto& [from, to] : fixedXrefObjects(source, destination))
    mapXrefPair(mapping, from, to);
  if (!source->idOfLayerZero().isNullOrErased())
    mapXrefPair(mapping, source->idOfLayerZero(), destination->idOfLayerZero());
  // The host is asked for its layer only when the source has one, so a reference without
  // "Defpoints" does not touch the host's.
  const OdDbObjectId defpoints = source->idOfDefpointsLayer(false);
  if (!defpoints.isNull()) mapXrefPair(mapping, defpoints, destination->idOfDefpointsLayer(true));
}

// Used for layers and text styles. Each source record is looked up in the host under its dependent
// name: "Walls" of block "Plan" meets a "Plan|Walls" kept from an earlier load, or is entered as
// new.
void odXrefCloneTableRecords(OdDbIdMapping& mapping, OdDbXrefTable which) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  const OdString blockName = xrefBlockNameOf(mapping);
  OdDbSymbolTablePtr sourceTable = openXrefTable(source, which, OdDb::kForRead);
  OdDbSymbolTablePtr hostTable = openXrefTable(destination, which, OdDb::kForWrite);
  for (const OdDbObjectId& id : sourceTable->recordIds(true)) {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject().get());
    // Records that are themselves dependent belong to a drawing nested in the source. That
    // drawing's own load merges them, under its own block's name.
    if (record.isNull() || record->isXrefDependent()) continue;
    if (!mapping.destinationOf(id).isNull()) continue;  // layer "0", "Defpoints", shape files
    if (record->getName().isEmpty()) continue;          // a nameless shape file's style
    const OdString name = odXrefDependentName(blockName, record->getName());
    const OdDbObjectId existing = hostTable->findIdByName(name);
    auto* layer = dynamic_cast<OdDbLayerTableRecord*>(record.get());
    // Caught for each record, so that one refusal does not end the whole merge; the loop goes on
    // with the next record.
    try {
      mergeXrefRecord(mapping, hostTable.get(), id, layer, existing, name);
    } catch (const OdError&) {
      // A name or record the host refuses: the reference's own record stays in charge of its
      // entities.
    }
  }
}

namespace {
// The dimension styles of the source enter the host as copies under their dependent names and
// leave the mapping: the reference's dimensions keep their own styles.
void moveXrefDimStyles(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  const OdString blockName = xrefBlockNameOf(mapping);
  const OdDbObjectId blockId = mapping.xrefBlockId();
  OdDbSymbolTablePtr sourceTable = openXrefTable(source, OdDbXrefTable::kDimStyles, OdDb::kForRead);
  OdDbSymbolTablePtr hostTable =
      openXrefTable(destination, OdDbXrefTable::kDimStyles, OdDb::kForWrite);
  const OdDbObjectId hostTableId = destination->idOfDimStyleTable();
  for (const OdDbObjectId& id : sourceTable->recordIds(true)) {
    if (!mapping.destinationOf(id).isNull()) continue;
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject().get());
    // A record that already lives in the host's table is not copied into it a second time.
    if (record.isNull() || record->owningObjectId() == hostTableId || record->isXrefDependent() ||
        record->getName().isEmpty())
      continue;
    const OdString name = odXrefDependentName(blockName, record->getName());
    const OdDbObjectId existing = hostTable->findIdByName(name);
    if (!existing.isNull()) {
      // Marked so that the purge keeps it, but not mapped: the source's style id goes on leading
      // to the source's own style.
      markXrefResolved(existing, blockId);
      continue;
    }
    OdDbObjectId copy;
    try {
      copy = odXrefCloneObject(mapping, id, [&](OdDbObject* made) {
        // The dependent name must be in place before addRecord. Under its bare name, the copy
        // could meet a style of the host's own.
        OdDbSymbolTableRecordImpl::getImpl(made)->m_name = name;
        const OdDbObjectId added = hostTable->addRecord(made);
        OdDbSymbolTableRecordImpl* impl = OdDbSymbolTableRecordImpl::getImpl(made);
        impl->setXrefBlockId(blockId);
        impl->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
        return added;
      });
    } catch (const OdError&) {
      continue;  // a name the host's table refuses: the style stays the reference's alone
    }
    // Filled at once, because odXrefTranslateClones has already run when the load moves the
    // dimension styles. The pair is then deleted, so odXrefRedirectMappedIds does not turn the
    // source's style into the host's copy.
    odXrefFillClone(mapping, id, copy);
    mapping.del(id);
  }
}
}  // namespace

void odXrefMoveTableRecords(OdDbIdMapping& mapping, OdDbXrefTable which) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  if (which == OdDbXrefTable::kDimStyles) {
    moveXrefDimStyles(mapping);
    return;
  }
  // Layers and text styles are ignored here without an error; they enter through
  // odXrefCloneTableRecords.
  if (which != OdDbXrefTable::kLinetypes) return;
  const OdString blockName = xrefBlockNameOf(mapping);
  const OdDbObjectId blockId = mapping.xrefBlockId();
  OdDbSymbolTablePtr sourceTable = openXrefTable(source, which, OdDb::kForRead);
  OdDbSymbolTablePtr hostTable = openXrefTable(destination, which, OdDb::kForWrite);
  for (const OdDbObjectId& id : sourceTable->recordIds(true)) {
    if (isSpecialLinetype(source, id) || !mapping.destinationOf(id).isNull()) continue;
    OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::cast(id.openObject().get());
    if (record.isNull() || record->isXrefDependent() || record->getName().isEmpty()) continue;
    const OdString name = odXrefDependentName(blockName, record->getName());
    // Moved records meet the host's of the same name as under VISRETAIN: the host's stays.
    const OdDbObjectId existing = hostTable->findIdByName(name);
    if (!existing.isNull()) {
      markXrefResolved(existing, blockId);
      // Mapped without the cloned mark: the host's pattern stays whether or not VISRETAIN is set,
      // and layers and dashes of the reference are led to it.
      mapXrefPair(mapping, id, existing);
      continue;
    }
    try {
      OdDbLinetypeTableRecordPtr copy = OdDbLinetypeTableRecord::createObject();
      copyLinetypePattern(record.get(), copy.get(), mapping);
      mapXrefPair(mapping, id, addDependentRecord(hostTable.get(), copy.get(), name, blockId),
                  true);
    } catch (const OdError&) {
      // A name the host refuses: the entities keep the reference's own linetype.
    }
  }
}

// The general fill comes first, then the layers' linetypes. It needs the linetypes moved and the
// fixed objects still mapped, because "Continuous", "ByLayer" and "ByBlock" are found through
// those pairs.
void odXrefTranslateClones(OdDbIdMapping& mapping) {
  OdDbDatabase* destination = mapping.destDb();
  if (!destination) return;
  odXrefFillClones(mapping);
  for (const OdDbIdPair& pair : mapping.pairs()) {
    if (!pair.cloned || pair.value.isNull()) continue;
    OdDbObjectPtr sourceObject = pair.key.openObject();
    auto* sourceLayer = dynamic_cast<OdDbLayerTableRecord*>(sourceObject.get());
    if (!sourceLayer) continue;
    OdDbObjectPtr hostObject = pair.value.openObject(OdDb::kForWrite);
    auto* hostLayer = dynamic_cast<OdDbLayerTableRecord*>(hostObject.get());
    if (!hostLayer) continue;
    // A layer drawn with "Dashed" gets the host's "Plan|Dashed". When the linetype has no pair,
    // for instance because the host refused its name, the layer falls back to the host's
    // continuous linetype, so no id of the source is left in a host layer.
    const OdDbObjectId linetype = mapping.destinationOf(sourceLayer->linetypeObjectId());
    hostLayer->setLinetypeObjectId(linetype.isNull() ? destination->idOfContinuousLinetype()
                                                     : linetype);
  }
}

void odXrefMergeNestedReferences(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  OdDbSymbolTablePtr blocks =
      OdDbSymbolTable::cast(source->idOfBlockTable().openReferencedOrThrow().get());
  if (blocks.isNull()) throw OdError_NotThatKindOfClass();
  for (const OdDbObjectId& id : blocks->recordIds(true)) {
    OdDbObjectPtr object = id.openObject();
    if (!dynamic_cast<OdDbBlockTableRecord*>(object.get())) continue;
    const OdDbBlockTableRecordImpl* nested = OdDbBlockTableRecordImpl::getImpl(object.get());
    // Only overlays are cut. A nested block that is attached gets no pair here and loads in its
    // turn when drawn.
    if (!(nested->flags() & OdDbBlockTableRecordImpl::kOverlay)) continue;
    // All overlays share the host's one scratch block. Once the ids are redirected, whatever in
    // the source inserts an overlay reaches that block instead of the overlay's drawing.
    mapXrefPair(mapping, id, OdDbDatabaseImpl::getImpl(destination)->xrefScratchBlockId(), true);
  }
}

// Must run before odXrefRedirectMappedIds. With these pairs still present, the source's own table
// ids would lead into the host's tables, and reading the source's blocks or layers would give the
// host's.
void odXrefUnmapFixedObjects(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source) throw OdError(eNoDatabase);
  if (!destination || source == destination) return;
  for (const auto& [from, to] : fixedXrefObjects(source, destination)) mapping.del(from);
}

// From here on, opening a mapped id of the source reaches the host's record, so the reference's
// entities draw with the host's layers and styles. abandonXrefLoad takes this back by setting the
// targets to null.
void odXrefRedirectMappedIds(const OdDbIdMapping& mapping) {
  for (const OdDbIdPair& pair : mapping.pairs()) {
    OdDbStub* from = pair.key.stub();
    OdDbStub* to = pair.value.stub();
    // Only ids that belong to the source are redirected; a pair whose key lives in another
    // drawing, or that maps an id to itself, is left alone.
    if (!from || !to || from == to || from->database() != mapping.origDb()) continue;
    from->setRedirectTarget(to);
  }
}

// First half of a mark and sweep, used under VISRETAIN: marks are cleared here, set again by the
// merge for what the reference still has, and odXrefPurgeDependentRecords erases the rest. If the
// reference has lost layer "Old", "Plan|Old" stays unmarked and goes, while "Plan|Walls" is marked
// again and stays.
void odXrefClearResolvedMarks(OdDbDatabase* host, const OdDbObjectId& blockId,
                              const OdString& blockName) {
  for (OdDbXrefTable which : {OdDbXrefTable::kLayers, OdDbXrefTable::kLinetypes,
                              OdDbXrefTable::kTextStyles, OdDbXrefTable::kDimStyles}) {
    OdDbSymbolTablePtr table = openXrefTable(host, which, OdDb::kForRead);
    for (const OdDbObjectId& id : table->recordIds(true)) {
      OdDbObjectPtr object = id.openObject();
      if (object.isNull()) continue;
      const OdDbSymbolTableRecordImpl* record = OdDbSymbolTableRecordImpl::getImpl(object.get());
      if (!isDependentRecordOf(record, blockId, blockName) ||
          !(record->flags() & OdDbSymbolTableRecordImpl::kXrefResolved))
        continue;
      try {
        // Records are opened for read and raised to write only when their mark has to change, so
        // other records of the table are not opened for write.
        object->upgradeToWrite();
        OdDbSymbolTableRecordImpl::getImpl(object.get())
            ->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, false);
      } catch (const OdError&) {
        // A record that cannot be opened for write keeps its mark, and with it its place.
      }
    }
  }
}

// The order of the calls matters: layers, then linetypes, then text styles. A kept layer marks its
// linetype and a kept linetype marks its dashes' styles, each before its own table is swept; the
// other way round, records still in use would be erased.
void odXrefPurgeDependentRecords(OdDbDatabase* host, OdDbXrefTable which,
                                 const OdDbObjectId& blockId, const OdString& blockName) {
  OdDbSymbolTablePtr table = openXrefTable(host, which, OdDb::kForRead);
  auto keepIfDependent = [&](const OdDbObjectId& id) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull()) return;
    const OdDbSymbolTableRecordImpl* record = OdDbSymbolTableRecordImpl::getImpl(object.get());
    // The host's own records, such as its continuous linetype, are never purged and so need no
    // mark.
    if (record->flags() & OdDbSymbolTableRecordImpl::kXrefDependent) markXrefResolved(id, blockId);
  };
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull()) continue;
    const OdDbSymbolTableRecordImpl* record = OdDbSymbolTableRecordImpl::getImpl(object.get());
    if (!isDependentRecordOf(record, blockId, blockName)) continue;
    if (!(record->flags() & OdDbSymbolTableRecordImpl::kXrefResolved)) {
      try {
        object->upgradeToWrite();
        object->setErasedState(true);
      } catch (const OdError&) {
        // A record the host will not let go stays, unresolved.
      }
      continue;
    }
    if (auto* layer = dynamic_cast<OdDbLayerTableRecord*>(object.get())) {
      // A layer retained from an earlier load may use a dependent linetype that the reference has
      // since dropped. Marking it here saves it from the linetype sweep that follows.
      keepIfDependent(layer->linetypeObjectId());
    } else if (auto* linetype = dynamic_cast<OdDbLinetypeTableRecord*>(object.get())) {
      for (const OdDbLinetypeDash& dash : OdDbLinetypeTableRecordImpl::getImpl(linetype)->m_dashes)
        if (!dash.styleId.isNull()) keepIfDependent(dash.styleId);
    }
  }
}
