// The database's layer states: named snapshots of its layers' properties, kept as xrecords in the
// dictionary "ACAD_LAYERSTATES" of the layer table's extension dictionary, so that they travel
// with the drawing. The core holds one manager per database (OdDbDatabase::layerStateManager); the
// manager itself is made by the class the symbol-table library registers under this class's
// name, since it needs the tables and dictionaries.
#pragma once

#include <vector>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

class OdDbLayerStateManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerStateManager);

  // Which properties a state restores (the mask saved with it).
  enum LayerStateMask : OdUInt32 {
    kNone = 0,
    kOn = 0x1,
    kFrozen = 0x2,
    kLocked = 0x4,
    kPlot = 0x8,
    kNewViewport = 0x10,
    kColor = 0x20,
    kLineType = 0x40,
    kLineWeight = 0x80,
    kPlotStyle = 0x100,
    kTransparency = 0x400,
    kAll = 0x5FF
  };

  // The database whose layers the states hold; told once, by the database.
  virtual OdDbDatabase* database() const = 0;
  virtual void setDatabase(OdDbDatabase* database) = 0;

  // The "ACAD_LAYERSTATES" dictionary; null when it is missing and not to be made.
  virtual OdDbObjectId layerStatesDictionaryId(bool createIfNotFound = false) = 0;
  virtual bool hasLayerState(const OdString& name) = 0;
  // The saved states' names in name order.
  virtual std::vector<OdString> layerStateNames() = 0;

  // Saves every layer's present properties under `name`, replacing a state of that name: 5
  // "Invalid input" for a name that is no symbol name or a mask outside kAll.
  virtual OdResult saveLayerState(const OdString& name, OdUInt32 mask,
                                  const OdString& description = OdString()) = 0;
  // Gives the layers the properties of the state's mask, and makes its current layer current
  // when that layer is there and not frozen. Layers and linetypes the state names that the
  // drawing no longer has are left out and named in `missing`. 26 "Key not found" for no such
  // state, 68 "Invalid ResBuf" for a state whose record is no layer state.
  virtual OdResult restoreLayerState(const OdString& name,
                                     std::vector<OdString>* missing = nullptr) = 0;
  // 26 "Key not found" for no such state.
  virtual OdResult deleteLayerState(const OdString& name) = 0;
  // 26 for no state `oldName`, 5 for a new name that is no symbol name, 27 "Duplicate key" for one
  // held by another state.
  virtual OdResult renameLayerState(const OdString& oldName, const OdString& newName) = 0;
  // 26 for no such state.
  virtual OdResult layerStateMask(const OdString& name, OdUInt32& mask) = 0;
  virtual OdResult layerStateDescription(const OdString& name, OdString& description) = 0;

  // The layer states that external references' loads brought into this drawing (the host's
  // copies, by id), which dropping a reference's states takes out again. Adding an id held
  // already, or removing one not held, changes nothing; deleting a state takes its id out.
  virtual void addImportedLayerStateId(const OdDbObjectId& id) = 0;
  virtual void removeImportedLayerStateId(const OdDbObjectId& id) = 0;
  // In the order they were added.
  virtual std::vector<OdDbObjectId> importedLayerStateIds() const = 0;
};
using OdDbLayerStateManagerPtr = OdSmartPtr<OdDbLayerStateManager>;
