/*
 * Saves, restores and manages named snapshots of layer properties. Each state is an Xrecord in a
 * dictionary that hangs on the layer table's extension dictionary, so the drawing itself holds the
 * states. Saving runs writeState over the layer table to build a chain of group codes; restoring
 * has readState turn that chain into a SavedState and applyLayer set the properties chosen by the
 * mask. The group codes and their order are the contract between the two. The init function
 * installs a factory for the manager in the OdDbLayerStateManager class, and the uninit function
 * removes it.
 */
#include "db/symboltables/styles/OdDbLayerStates.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/values/OdDbNameCharacters.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

const OdChar kLayerStatesKey[] = u"ACAD_LAYERSTATES";

// Bits of group 90, stored in drawings, so their values must not change. A set bit marks the
// departure from the usual: a visible, thawed, unlocked, plottable layer has 0.
enum LayerStateFlags : OdInt32 {
  kStateOff = 0x1,
  kStateFrozen = 0x2,
  kStateLocked = 0x4,
  kStateNotPlotted = 0x8,
  kStateNewViewportFrozen = 0x10
};

// One layer as a state keeps it.
struct SavedLayer {
  // The key by which a restore finds the layer again.
  OdString name;
  OdInt32 flags = 0;
  // The values given here stand when a record lacks the group. The two has... flags exist because
  // a word of 0 could otherwise not be told from an absent one.
  OdInt16 colorIndex = 7;
  bool hasColorWord = false;
  OdUInt32 colorWord = 0;
  OdInt32 lineweight = -1;
  OdString linetype;
  OdString plotStyle;
  bool hasTransparency = false;
  OdUInt32 transparency = 0;
};

// A whole state in memory, filled by readState. The layers keep the order of the record.
struct SavedState {
  OdUInt32 mask = 0;
  OdString description;
  OdString currentLayer;
  std::vector<SavedLayer> layers;
};

// Gives a null pointer for a null or erased id, so callers test the result instead of the id.
OdDbObjectPtr openForRead(const OdDbObjectId& id) {
  if (id.isNullOrErased()) return OdDbObjectPtr();
  return id.openObject(OdDb::kForRead);
}

OdString linetypeName(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(openForRead(id).get());
  return record.isNull() ? OdString() : record->getName();
}

// The result is the new tail, which the caller must keep for the next call; appending to an older
// item would cut off what follows it.
OdResBuf* append(OdResBuf* tail, const OdResBufPtr& item) { return tail->setNext(item.get()); }

// Builds the chain that readState understands: 91 with the mask has to come first, then the
// description and the current layer's name, then one run of groups for each layer. All properties
// are written whatever the mask says; the mask takes effect on restore.
OdResBufPtr writeState(OdDbDatabase* db, OdUInt32 mask, const OdString& description) {
  OdResBufPtr head = OdResBuf::newRb(91, OdInt64(mask));
  OdResBuf* tail = append(head.get(), OdResBuf::newRb(301, description));
  OdDbSymbolTableRecordPtr current =
      OdDbSymbolTableRecord::cast(openForRead(db->getCLAYER()).get());
  tail = append(tail, OdResBuf::newRb(302, current.isNull() ? OdString() : current->getName()));
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(openForRead(db->idOfLayerTable()).get());
  // Thrown before the caller has touched the dictionary, so a failed save leaves the stored states
  // as they were.
  if (table.isNull()) throw OdError(eNoDatabase);
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecord().get());
    if (layer.isNull()) continue;
    OdInt32 flags = 0;
    if (layer->isOff()) flags |= kStateOff;
    if (layer->isFrozen()) flags |= kStateFrozen;
    if (layer->isLocked()) flags |= kStateLocked;
    if (!layer->isPlottable()) flags |= kStateNotPlotted;
    if (layer->isVPDFLT()) flags |= kStateNewViewportFrozen;
    const OdCmColor color = layer->color();
    // Group 8 has to lead the run, because readState starts a new layer on it and gives the groups
    // that follow to that layer. The id in 330 is written too, but readState passes over it.
    tail = append(tail, OdResBuf::newRb(8, layer->getName()));
    tail = append(tail, OdResBuf::newRb(330, layer->selfId()));
    tail = append(tail, OdResBuf::newRb(90, OdInt64(flags)));
    tail = append(tail, OdResBuf::newRb(62, OdInt64(color.colorIndex())));
    // The index in 62 is always present; the full colour word is added when an index alone cannot
    // express the colour. The cast to 32 signed bits fits the group, so 0xFFFFFFFF is stored as -1
    // and turned back by the unsigned cast in readState.
    if (!color.isByACI())
      tail = append(tail, OdResBuf::newRb(421, OdInt64(OdInt32(color.color()))));
    tail = append(tail, OdResBuf::newRb(370, OdInt64(layer->lineweight())));
    tail = append(tail, OdResBuf::newRb(6, linetypeName(layer->linetypeObjectId())));
    tail = append(tail, OdResBuf::newRb(1, layer->plotStyleName()));
    tail = append(tail, OdResBuf::newRb(440, OdInt64(OdInt32(layer->transparency()))));
  }
  return head;
}

// A record from a file: unknown items are passed over, a record that does not start as a layer
// state is refused.
bool readState(const OdResBuf* item, SavedState& state) {
  if (!item || item->restype() != 91) return false;
  // Bits outside kAll are dropped, so a mask taken from a file meets the same limit as one passed
  // to saveLayerState.
  state.mask = OdUInt32(item->getInt32()) & OdDbLayerStateManager::kAll;
  // Points at the last element of state.layers. Growing the vector may move its elements, so the
  // pointer is taken anew after each emplace_back.
  SavedLayer* layer = nullptr;
  for (item = item->next(); item; item = item->next()) {
    switch (item->restype()) {
      case 301:
        state.description = item->getString();
        break;
      case 302:
        state.currentLayer = item->getString();
        break;
      case 8:
        state.layers.emplace_back();
        layer = &state.layers.back();
        layer->name = item->getString();
        break;
      default:
        // Property groups ahead of the first layer name have no layer to go to and are skipped.
        if (!layer) break;
        switch (item->restype()) {
          case 90:
            layer->flags = item->getInt32();
            break;
          case 62:
            layer->colorIndex = item->getInt16();
            break;
          case 421:
            layer->hasColorWord = true;
            layer->colorWord = OdUInt32(item->getInt32());
            break;
          case 370:
            layer->lineweight = item->getInt32();
            break;
          case 6:
            layer->linetype = item->getString();
            break;
          case 1:
            layer->plotStyle = item->getString();
            break;
          case 440:
            layer->hasTransparency = true;
            layer->transparency = OdUInt32(item->getInt32());
            break;
          default:
            break;
        }
    }
  }
  return true;
}

// Exact matches only: 9 passes and 10 does not. It keeps odd values from a file away from
// setLineweight.
bool isKnownLineweight(OdInt32 lineweight) {
  static const OdInt32 kLineweights[] = {-3, -2, -1,  0,   5,   9,   13,  15,  18,
                                         20, 25, 30,  35,  40,  50,  53,  60,  70,
                                         80, 90, 100, 106, 120, 140, 158, 200, 211};
  return std::find(std::begin(kLineweights), std::end(kLineweights), lineweight) !=
         std::end(kLineweights);
}

// Sets the masked properties on a layer that the caller has opened for write. A value that is
// absent or unusable leaves the layer's own value in place. Linetypes that cannot be found are
// added to missing, once for each layer that names them.
void applyLayer(OdDbDatabase* db, OdDbLayerTableRecord* layer, const SavedLayer& saved,
                OdUInt32 mask, const OdDbSymbolTable* linetypes, std::vector<OdString>& missing) {
  using M = OdDbLayerStateManager;
  if (mask & M::kOn) layer->setIsOff((saved.flags & kStateOff) != 0);
  // The current layer is never frozen.
  if ((mask & M::kFrozen) &&
      (layer->selfId() != db->getCLAYER() || !(saved.flags & kStateFrozen)))
    layer->setIsFrozen((saved.flags & kStateFrozen) != 0);
  if (mask & M::kLocked) layer->setIsLocked((saved.flags & kStateLocked) != 0);
  // The stored bit says "not plotted", hence the reversed test.
  if (mask & M::kPlot) layer->setIsPlottable((saved.flags & kStateNotPlotted) == 0);
  if (mask & M::kNewViewport) layer->setVPDFLT((saved.flags & kStateNewViewportFrozen) != 0);
  // The colour word wins over the index. If there is no word and the index is outside 1 to 255,
  // such as 256, the layer's present colour is simply set again.
  if (mask & M::kColor) {
    OdCmColor color = layer->color();
    if (saved.hasColorWord)
      color.setColor(saved.colorWord);
    else if (saved.colorIndex >= 1 && saved.colorIndex <= 255)
      color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByACI),
      color.setColorIndex(saved.colorIndex);
    layer->setColor(color);
  }
  if ((mask & M::kLineWeight) && isKnownLineweight(saved.lineweight))
    layer->setLineweight(saved.lineweight);
  if ((mask & M::kLineType) && !saved.linetype.isEmpty()) {
    // Without a linetype table every name counts as not found, and the layer keeps its linetype.
    const OdDbObjectId linetype = linetypes ? linetypes->getAt(saved.linetype) : OdDbObjectId();
    if (linetype.isNull())
      missing.push_back(saved.linetype);
    else
      layer->setLinetypeObjectId(linetype);
  }
  // Plot style names apply only while PSTYLEMODE is 0, the setting for named plot styles; with
  // colour-dependent styles the saved name is ignored.
  if ((mask & M::kPlotStyle) && !saved.plotStyle.isEmpty() && !db->getPSTYLEMODE())
    layer->setPlotStyleName(saved.plotStyle);
  if ((mask & M::kTransparency) && saved.hasTransparency)
    layer->setTransparency(saved.transparency);
}

// Holds no states itself: each call looks them up in the drawing, so changes made elsewhere, undo
// included, are seen at once. Its own data are the database pointer and the list of imported ids.
// setDatabase must be called first, because the other lookups go through that pointer.
class LayerStateManager : public OdDbLayerStateManager {
 public:
  OdDbDatabase* database() const override { return m_db; }
  void setDatabase(OdDbDatabase* database) override { m_db = database; }

  // Finds the states dictionary, or makes it on request. Without createIfNotFound nothing is
  // opened for write and a null id means there is none. With it, the extension dictionary is
  // created first if the layer table lacks one, and an erased entry is replaced under the same
  // key.
  OdDbObjectId layerStatesDictionaryId(bool createIfNotFound) override {
    OdDbObjectPtr table = openForRead(database()->idOfLayerTable());
    if (table.isNull()) throw OdError(eNoDatabase);
    OdDbDictionaryPtr extension = OdDbDictionary::cast(openForRead(table->xdictionaryId()).get());
    OdDbObjectId id = extension.isNull() ? OdDbObjectId() : extension->getAt(kLayerStatesKey);
    if (!id.isNullOrErased() || !createIfNotFound) return id.isErased() ? OdDbObjectId() : id;
    if (extension.isNull()) {
      // Raised to write only here, so that a mere lookup does not modify the layer table.
      table->upgradeToWrite();
      table->createExtensionDictionary();
      extension = OdDbDictionary::cast(table->xdictionaryId().openObject(OdDb::kForWrite).get());
      if (extension.isNull()) throw OdError_NotThatKindOfClass();
    } else {
      extension->upgradeToWrite();
    }
    OdDbDictionaryPtr states = OdDbDictionary::createObject();
    return extension->setAt(kLayerStatesKey, states.get());
  }

  bool hasLayerState(const OdString& name) override { return !stateId(name).isNull(); }

  std::vector<OdString> layerStateNames() override {
    std::vector<OdString> names;
    // Passing false keeps a listing from creating the dictionary; a drawing without states gives
    // an empty list.
    OdDbDictionaryPtr states = dictionary(false);
    if (states.isNull()) return names;
    for (OdDbDictionaryIteratorPtr it = states->makeIterator(OdDbDictionary::kDictSorted); !it->done();
         it->next())
      names.push_back(it->name());
    return names;
  }

  OdResult saveLayerState(const OdString& name, OdUInt32 mask,
                          const OdString& description) override {
    if (name.isEmpty() || odValidateSymbolName(name, database(), true) != eOk || (mask & ~kAll))
      return eInvalidInput;
    // Built before the dictionary is looked at or created, so an exception in writeState changes
    // nothing in the drawing.
    OdResBufPtr chain = writeState(database(), mask, description);
    const OdDbObjectId existing = stateId(name);
    if (!existing.isNull()) {
      // Overwriting the record in place keeps its id, so an id in the imported list still refers
      // to it.
      OdDbXrecordPtr record = OdDbXrecord::cast(existing.openObject(OdDb::kForWrite).get());
      if (record.isNull()) return eInvalidResBuf;
      record->setFromRbChain(chain.get());
      return eOk;
    }
    OdDbDictionaryPtr states = dictionary(true);
    states->upgradeToWrite();
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    record->setFromRbChain(chain.get());
    states->setAt(name, record.get());
    return eOk;
  }

  // Applies a state to the layers that still exist; layers the state does not mention are left
  // alone. Names of missing layers and linetypes go into one common list, which replaces the
  // contents of *missing on success. When the state cannot be read, neither the drawing nor
  // *missing is changed.
  OdResult restoreLayerState(const OdString& name, std::vector<OdString>* missing) override {
    SavedState state;
    if (const OdResult status = readNamed(name, state); status != eOk) return status;
    OdDbDatabase* db = database();
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(openForRead(db->idOfLayerTable()).get());
    OdDbSymbolTablePtr linetypes =
        OdDbSymbolTable::cast(openForRead(db->idOfLinetypeTable()).get());
    if (layers.isNull()) return eNoDatabase;
    std::vector<OdString> notFound;
    // The saved current layer first, so that the state may freeze the layer current before it.
    const OdDbObjectId current = layers->getAt(state.currentLayer);
    const auto savedCurrent =
        std::find_if(state.layers.begin(), state.layers.end(),
                     [&](const SavedLayer& l) { return l.name == state.currentLayer; });
    // A layer the state is about to freeze cannot be current, so in that case the current layer
    // stays as it is.
    const bool currentFrozen = savedCurrent != state.layers.end() && (state.mask & kFrozen) &&
                               (savedCurrent->flags & kStateFrozen);
    if (!current.isNullOrErased() && current != db->getCLAYER() && !currentFrozen) {
      OdDbLayerTableRecordPtr layer =
          OdDbLayerTableRecord::cast(current.openObject(OdDb::kForWrite).get());
      if (!layer.isNull()) {
        // Thawed whatever the mask says, since a frozen layer must not become current. Example: A
        // is current and the state has B current and A frozen. B takes over here, and the loop
        // below may then freeze A; in the other order applyLayer would refuse.
        layer->setIsFrozen(false);
        // Ends the write access before the database is told to make this layer current.
        layer.release();
        db->setCLAYER(current);
      }
    }
    for (const SavedLayer& saved : state.layers) {
      const OdDbObjectId id = saved.name.isEmpty() ? OdDbObjectId() : layers->getAt(saved.name);
      OdDbLayerTableRecordPtr layer =
          id.isNullOrErased() ? OdDbLayerTableRecordPtr()
                              : OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite).get());
      // Covers an empty name, a deleted layer and a record of another class alike: the name is
      // reported and the restore goes on.
      if (layer.isNull()) {
        notFound.push_back(saved.name);
        continue;
      }
      applyLayer(db, layer.get(), saved, state.mask, linetypes.get(), notFound);
    }
    if (missing) *missing = std::move(notFound);
    return eOk;
  }

  OdResult deleteLayerState(const OdString& name) override {
    // Fetched before the entry is removed, as the name no longer leads to the record afterwards.
    const OdDbObjectId id = stateId(name);
    if (id.isNull()) return eKeyNotFound;
    OdDbDictionaryPtr states = dictionary(false);
    states->upgradeToWrite();
    states->remove(name);
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
    if (!record.isNull()) record->setErasedState(true);
    // Otherwise the imported list would keep the id of an erased record.
    removeImportedLayerStateId(id);
    return eOk;
  }

  // Changes the dictionary key alone, so the record, its contents and its id stay. An unknown old
  // name is reported before a bad new one.
  OdResult renameLayerState(const OdString& oldName, const OdString& newName) override {
    if (stateId(oldName).isNull()) return eKeyNotFound;
    if (newName.isEmpty() || odValidateSymbolName(newName, database(), true) != eOk)
      return eInvalidInput;
    // Must precede the duplicate test, which would find the state itself and refuse.
    if (newName == oldName) return eOk;
    if (!stateId(newName).isNull()) return eDuplicateKey;
    OdDbDictionaryPtr states = dictionary(false);
    states->upgradeToWrite();
    return states->renameEntry(oldName, newName) ? eOk : eDuplicateKey;
  }

  OdResult layerStateMask(const OdString& name, OdUInt32& mask) override {
    SavedState state;
    const OdResult status = readNamed(name, state);
    // The caller's variable is written on success only.
    if (status == eOk) mask = state.mask;
    return status;
  }

  OdResult layerStateDescription(const OdString& name, OdString& description) override {
    SavedState state;
    const OdResult status = readNamed(name, state);
    if (status == eOk) description = state.description;
    return status;
  }

  void addImportedLayerStateId(const OdDbObjectId& id) override {
    // The list holds no null id and no id twice, so one removal is enough to forget a state.
    if (!id.isNull() && std::find(m_imported.begin(), m_imported.end(), id) == m_imported.end())
      m_imported.push_back(id);
  }
  void removeImportedLayerStateId(const OdDbObjectId& id) override {
    m_imported.erase(std::remove(m_imported.begin(), m_imported.end(), id), m_imported.end());
  }
  std::vector<OdDbObjectId> importedLayerStateIds() const override { return m_imported; }

 private:
  // Opened for read, and null if there is no dictionary and create is false. Callers that change
  // it call upgradeToWrite themselves.
  OdDbDictionaryPtr dictionary(bool create) {
    return OdDbDictionary::cast(openForRead(layerStatesDictionaryId(create)).get());
  }
  // An empty name, a missing dictionary and an erased entry all give a null id, so callers need a
  // single isNull test.
  OdDbObjectId stateId(const OdString& name) {
    OdDbDictionaryPtr states = dictionary(false);
    if (states.isNull() || name.isEmpty()) return OdDbObjectId();
    const OdDbObjectId id = states->getAt(name);
    return id.isNullOrErased() ? OdDbObjectId() : id;
  }
  // Tells two failures apart: eKeyNotFound for no such state, eInvalidResBuf for an entry that is
  // no Xrecord or does not start as a layer state. An empty chain falls under the second, as
  // readState refuses null.
  OdResult readNamed(const OdString& name, SavedState& state) {
    const OdDbObjectId id = stateId(name);
    if (id.isNull()) return eKeyNotFound;
    OdDbXrecordPtr record = OdDbXrecord::cast(id.openObject(OdDb::kForRead).get());
    if (record.isNull()) return eInvalidResBuf;
    OdResBufPtr chain = record->rbChain();
    return readState(chain.get(), state) ? eOk : eInvalidResBuf;
  }

  OdDbDatabase* m_db = nullptr;
  // A few ids a loaded reference: a list keeps their order at no cost.
  std::vector<OdDbObjectId> m_imported;
};

// kOdRxObjAttach lets the smart pointer take over the reference the new object starts with; adding
// another would keep the object from ever being freed.
OdRxObjectPtr makeLayerStateManager() {
  return OdRxObjectPtr(static_cast<OdRxObject*>(static_cast<OdDbLayerStateManager*>(
                           new OdRxObjectImpl<LayerStateManager>())),
                       kOdRxObjAttach);
}

}  // namespace

void odDbLayerStatesInitClass() {
  // Has an effect only once the class is registered; before that desc() is null and no factory is
  // set.
  if (OdRxClass* cls = OdDbLayerStateManager::desc()) cls->setConstructor(&makeLayerStateManager);
}

void odDbLayerStatesUninitClass() {
  // Taking the factory away stops the class from creating managers through this module's function
  // after shutdown.
  if (OdRxClass* cls = OdDbLayerStateManager::desc()) cls->setConstructor(nullptr);
}
