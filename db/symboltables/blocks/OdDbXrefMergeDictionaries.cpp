// The merge steps over the dictionaries an external reference's drawing shares with the host:
// plot-style names, materials, the scale list and the layer states kept in the layer table's
// extension dictionary.
#include <unordered_set>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "db/symboltables/blocks/OdDbXrefClone.h"
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"

namespace {

// The source lookup, the host lookup and the creation of a missing host dictionary share this key,
// so they must keep using the same one.
const OdString kXrefLayerStatesKey(u"ACAD_LAYERSTATES");

// The result is never null: an object of another class ends the merge with an exception, which is
// why callers use the dictionary without a test.
OdDbDictionaryPtr openXrefDictionary(const OdDbObjectId& id, OdDb::OpenMode mode) {
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(id.openReferencedOrThrow(mode).get());
  if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
  return dictionary;
}

// A null id on either side leaves the mapping as it was. The cloned flag matters later:
// odXrefTranslateLayerStates rewrites only host states that are the value of a pair marked cloned,
// so an entry the host already had is passed with false.
void mapXrefDictionaryPair(OdDbIdMapping& mapping, const OdDbObjectId& source,
                           const OdDbObjectId& destination, bool cloned) {
  if (!source.isNull() && !destination.isNull())
    mapping.assign(OdDbIdPair{source, destination, cloned, true});
}

// A clone stored in the host's dictionary under `key`.
OdDbObjectId cloneIntoXrefDictionary(OdDbIdMapping& mapping, const OdDbObjectId& source,
                                     const OdDbObjectId& dictionaryId, const OdString& key) {
  // The dictionary is opened for write only inside the callback and closed with it, so callers
  // must not hold it open themselves while a clone is made.
  return odXrefCloneObject(mapping, source, [&](OdDbObject* made) {
    return openXrefDictionary(dictionaryId, OdDb::kForWrite)->setAt(key, made);
  });
}

// The source's extension dictionary of the layer table and its layer states; null ids when the
// source has none.
struct XrefLayerStateSource {
  OdDbObjectId extension, states;
};
// The two ids can be null independently of each other: a layer table with an extension dictionary
// but no layer states gives {extension, null}. Callers therefore test states before they use it.
// Erased dictionaries count as absent.
XrefLayerStateSource xrefLayerStatesOf(OdDbDatabase* database) {
  OdDbObjectPtr layers = database->idOfLayerTable().openReferencedOrThrow(OdDb::kForRead);
  const OdDbObjectId extension = layers->xdictionaryId();
  if (extension.isNullOrErased()) return {};
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(extension.openObject().get());
  if (dictionary.isNull()) return {};
  const OdDbObjectId states = dictionary->getAt(kXrefLayerStatesKey);
  if (states.isNullOrErased()) return {extension, OdDbObjectId()};
  return {extension, states};
}

// The first key "A<n>" the dictionary lacks, from its entry count on.
OdString freeXrefScaleKey(const OdDbDictionary* list) {
  // With three entries the first try is "A3"; if that is taken, "A4" follows. Starting at the
  // count usually skips the keys already numbered, and the loop ends because a dictionary holds
  // finitely many keys.
  for (OdUInt32 n = list->entryCount();; ++n) {
    OdString key;
    key.format(u"A%u", unsigned(n));
    if (!list->has(key)) return key;
  }
}

}  // namespace

void odXrefMapPlotStyleNames(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  OdDbDictionaryPtr sourceNames =
      openXrefDictionary(source->idOfPlotStyleNameDictionary(true), OdDb::kForRead);
  const OdDbObjectId hostNamesId = destination->idOfPlotStyleNameDictionary(true);
  for (const auto& [name, id] : sourceNames->entries()) {
    if (id.isNullOrErased()) continue;
    // Opened for write in each round, since a missing name adds a placeholder to it.
    OdDbDictionaryPtr hostNames = openXrefDictionary(hostNamesId, OdDb::kForWrite);
    OdDbObjectId hostEntry = hostNames->getAt(name);
    // The placeholder gives the source's entry something to map to; an existing host entry is used
    // unchanged.
    if (hostEntry.isNull())
      hostEntry = hostNames->setAt(name, OdDbPlaceHolder::createObject().get());
    mapXrefDictionaryPair(mapping, id, hostEntry, false);
  }
}

void odXrefMergeMaterials(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  const OdDbObjectId sourceId = source->idOfMaterialDictionary(false);
  // Tested before the host's dictionary is asked for with true, so a reference without materials
  // does not make the host grow one.
  if (sourceId.isNullOrErased()) return;
  const OdDbObjectId hostId = destination->idOfMaterialDictionary(true);
  mapXrefDictionaryPair(mapping, sourceId, hostId, true);
  OdDbDictionaryPtr materials = openXrefDictionary(sourceId, OdDb::kForRead);
  for (const auto& [name, id] : materials->entries()) {
    if (id.isNullOrErased()) continue;
    // The dictionary is open only for this statement, so the clone below can open it for write.
    const OdDbObjectId existing = openXrefDictionary(hostId, OdDb::kForRead)->getAt(name);
    // Equal names are enough for a match: the host's material is kept and nothing of the source's
    // is copied into it.
    if (!existing.isNull())
      mapXrefDictionaryPair(mapping, id, existing, false);
    else
      cloneIntoXrefDictionary(mapping, id, hostId, name);
  }
}

void odXrefCloneScaleList(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  const OdDbObjectId sourceId = source->idOfScaleListDictionary(false);
  if (sourceId.isNullOrErased()) return;
  const OdDbObjectId hostId = destination->idOfScaleListDictionary(true);
  mapXrefDictionaryPair(mapping, sourceId, hostId, true);
  OdDbDictionaryPtr scales = openXrefDictionary(sourceId, OdDb::kForRead);
  for (const auto& [key, id] : scales->entries()) {
    // A scale that already has a destination is passed over, otherwise it would be entered in the
    // host a second time.
    if (id.isNullOrErased() || !mapping.destinationOf(id).isNull()) continue;
    OdDbDictionaryPtr list = openXrefDictionary(hostId, OdDb::kForRead);
    // Unlike materials, an equal key is no match: the scale is still cloned, under another key. If
    // the host holds A0, A1 and A2 and the source scale is A1, the count of 3 gives the key A3.
    const OdString hostKey = list->has(key) ? freeXrefScaleKey(list.get()) : key;
    // The read access has to end here, because the clone opens the same dictionary for write.
    list.release();
    cloneIntoXrefDictionary(mapping, id, hostId, hostKey);
  }
}

bool odXrefMapLayerStateDictionaries(OdDbIdMapping& mapping, OdDbObjectId& sourceStates,
                                     OdDbObjectId& hostStates) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return false;
  const XrefLayerStateSource from = xrefLayerStatesOf(source);
  // Leaving before the host's layer table is touched means a source without layer states causes no
  // new dictionaries in the host. The two output ids are set only when the result is true.
  if (from.states.isNull()) return false;
  OdDbObjectPtr hostLayers = destination->idOfLayerTable().openReferencedOrThrow(OdDb::kForWrite);
  // The layer table was opened for write because it may have to take a new extension dictionary
  // here.
  if (hostLayers->xdictionaryId().isNull()) hostLayers->createExtensionDictionary();
  const OdDbObjectId hostExtension = hostLayers->xdictionaryId();
  OdDbDictionaryPtr extension = openXrefDictionary(hostExtension, OdDb::kForWrite);
  mapXrefDictionaryPair(mapping, from.extension, hostExtension, false);
  hostStates = extension->getAt(kXrefLayerStatesKey);
  // An erased host dictionary is treated like a missing one, and a new one is stored under the
  // key.
  if (hostStates.isNullOrErased())
    hostStates = extension->setAt(kXrefLayerStatesKey, OdDbDictionary::createObject().get());
  mapXrefDictionaryPair(mapping, from.states, hostStates, false);
  sourceStates = from.states;
  return true;
}

void odXrefMergeLayerStates(OdDbIdMapping& mapping, const OdString& blockName) {
  OdDbObjectId sourceStates, hostStates;
  if (!odXrefMapLayerStateDictionaries(mapping, sourceStates, hostStates)) return;
  OdDbDictionaryPtr states = openXrefDictionary(sourceStates, OdDb::kForRead);
  for (const auto& [name, id] : states->entries()) {
    if (id.isNullOrErased()) continue;
    // State "Plan" of block "Site" gets the key "Site__Plan", with two underscores where symbol
    // table records have a bar.
    const OdString key = blockName + u"__" + name;
    // A state already under this key is neither mapped nor registered here, so
    // odXrefTranslateLayerStates does not count it as cloned by this load.
    if (openXrefDictionary(hostStates, OdDb::kForRead)->has(key)) continue;
    if (!OdDbXrecord::cast(id.openReferencedOrThrow().get())) throw OdError_NotThatKindOfClass();
    const OdDbObjectId copy = cloneIntoXrefDictionary(mapping, id, hostStates, key);
    if (!copy.isNull()) mapping.destDb()->layerStateManager()->addImportedLayerStateId(copy);
  }
}

// Has to run after odXrefMergeLayerStates has made the copies and while the mapping still holds
// the source's layers, since both are looked up in it.
void odXrefTranslateLayerStates(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  const XrefLayerStateSource host = xrefLayerStatesOf(destination);
  if (host.states.isNull()) return;
  // The states this load cloned: the host's entries that are a cloned pair's destination.
  std::unordered_set<const OdDbStub*> clones;
  // Stubs are collected so that each host state can be checked by identity; the set also holds
  // clones of other kinds, which no layer state entry matches.
  for (const OdDbIdPair& pair : mapping.pairs())
    if (pair.cloned && pair.value.stub()) clones.insert(pair.value.stub());
  OdDbDictionaryPtr states = openXrefDictionary(host.states, OdDb::kForRead);
  for (const auto& [name, id] : states->entries()) {
    // Skips the host's own states and those other references brought in; their references must not
    // be translated through this mapping.
    if (!clones.count(id.stub())) continue;
    OdDbXrecordPtr state = OdDbXrecord::cast(id.openReferencedOrThrow(OdDb::kForWrite).get());
    if (state.isNull()) throw OdError_NotThatKindOfClass();
    // A fresh copy of the data first: the change is then recorded before it is made.
    state->setFromRbChain(state->rbChain().get());
    // Fetched again after the data was set, so the items changed below belong to the new chain and
    // not to the one passed in.
    OdResBufPtr chain = state->rbChain();
    for (OdResBuf* item = chain.get(); item; item = item->next()) {
      if (item->restype() != 330) continue;
      // A reference may be held as an object id or as a bare handle. An id is looked up in the
      // mapping directly, and one without a destination stays as it is.
      if (const auto* ref = std::get_if<OdDbObjectId>(&item->value())) {
        if (const OdDbObjectId mapped = mapping.destinationOf(*ref); !mapped.isNull())
          item->setObjectId(mapped);
      } else if (const auto* handle = std::get_if<OdDbHandle>(&item->value())) {
        // A handle is unique only within its drawing, so it is first resolved in the source. If
        // source handle 2F is a layer whose host counterpart has handle 1A4, the item ends up with
        // 1A4.
        const OdDbObjectId sourceId = source->getOdDbObjectId(OdUInt64(*handle));
        const OdDbObjectId mapped = mapping.destinationOf(sourceId);
        if (!mapped.isNull()) item->setHandle(OdDbHandle(mapped.handle()));
      }
    }
  }
}

void odXrefUnmapLayerStateDictionaries(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  if (!source || source == mapping.destDb()) return;
  const XrefLayerStateSource from = xrefLayerStatesOf(source);
  // Must come before odXrefRedirectMappedIds, which would otherwise make both source ids open the
  // host's dictionaries.
  if (!from.extension.isNull()) mapping.del(from.extension);
  if (!from.states.isNull()) mapping.del(from.states);
}

void odXrefDropLayerStates(OdDbDatabase* host, OdDbDatabase* external, bool unmap,
                           bool unregister) {
  if (!host || !external || host == external) return;
  const XrefLayerStateSource from = xrefLayerStatesOf(external);
  if (from.states.isNull()) return;
  OdDbDictionaryPtr states = openXrefDictionary(from.states, OdDb::kForRead);
  const std::shared_ptr<OdDbIdMapping> mapping =
      OdDbDatabaseImpl::getImpl(external)->m_xrefIdMapping;
  // The walk goes over the external drawing's entries, but a redirected id opens the host's copy.
  // That is how the copies are found without rebuilding their keys.
  for (const auto& [name, id] : states->entries()) {
    if (id.isNull()) continue;
    // Done before the state is opened: with the redirect cleared, the id opens the external
    // drawing's own state, and the database test below then leaves it alone.
    if (unmap) {
      if (mapping) mapping->del(id);
      if (OdDbStub* stub = id.stub()) stub->setRedirectTarget(nullptr);
    }
    OdDbObjectPtr state = id.openObject();
    if (state.isNull()) continue;
    // Takes the id of the object actually opened, which for a redirected entry is the host's copy
    // and not the dictionary's entry.
    if (unregister) host->layerStateManager()->removeImportedLayerStateId(state->selfId());
    // Without this test an entry that is not redirected would have the external drawing's own
    // layer state erased.
    if (state->hostDatabase() != host) continue;
    state->upgradeToWrite();
    state->setErasedState(true);
  }
}
