// Entity properties given by name (layer, linetype, material, plot style), the resolution of a
// null material, the named colour objects of "ACAD_COLOR", and taking the database's current
// values for every property that was not given explicitly.
#include "db/core/values/OdDbColorObject.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityCurrentValues.h"
#include "platform/kernel/OdError.h"

namespace {
// A table that does not open as a record table and a name it does not hold both give a null id, so
// callers cannot tell the two apart.
OdDbObjectId recordInTable(const OdDbObjectId& tableId, const OdString& name) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  const OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

OdDbObjectId entryOf(const OdDbObjectId& dictionaryId, const OdString& name) {
  OdDbObjectPtr dict = dictionaryId.openObject(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  return entries ? entries->findIdByName(name) : OdDbObjectId();
}

// Null while the entity's record has no database, which is why the setters below test it before
// looking a name up.
OdDbDatabase* databaseOf(const OdDbEntity* entity) {
  return OdDbEntityImpl::getImpl(entity)->database();
}
}  // namespace

// Failures come back as result codes here, while setLinetypeByName and setMaterialByName throw.
// The lookup comes first, so an unknown name leaves the entity as it was.
OdResult OdDbEntity::setLayerByName(const OdString& layerName, bool propagate, bool allowHidden) {
  OdDbDatabase* db = databaseOf(this);
  if (!db) return eNoDatabase;
  const OdDbObjectId id = recordInTable(db->idOfLayerTable(), layerName);
  if (id.isNull()) return eKeyNotFound;
  return setLayerId(id, propagate, allowHidden);
}

void OdDbEntity::setLinetypeByName(const OdString& linetypeName, bool propagate) {
  OdDbDatabase* db = databaseOf(this);
  if (!db) throw OdError(eNoDatabase);
  const OdDbObjectId id = recordInTable(db->idOfLinetypeTable(), linetypeName);
  if (id.isNull()) throw OdError(eInvalidSymbolTableName);
  setLinetypeId(id, propagate);
}

void OdDbEntity::setMaterialByName(const OdString& materialName, bool propagate) {
  OdDbDatabase* db = databaseOf(this);
  if (!db) throw OdError(eNoDatabase);
  const OdDbObjectId id = entryOf(db->idOfMaterialDictionary(false), materialName);
  if (id.isNull()) throw OdError(eInvalidSymbolTableName);
  setMaterialId(id, propagate);
}

// An existing dictionary entry wins over the keywords: if an entry called "ByLayer" exists, the
// entity gets type 3 with its id, not type 0. Without one, "bylayer" in either case gives type 0,
// and an unknown name such as "Draft" is added to the dictionary and set as type 3. A missing
// database throws, while the other failures are returned.
OdResult OdDbEntity::setPlotStyleNameByName(const OdString& plotStyleName, bool propagate) {
  OdDbDatabase* db = databaseOf(this);
  if (!db) throw OdError(eNoDatabase);
  // Tested before the dictionary is asked for, so a drawing in colour-dependent mode is refused
  // without a lookup or a new entry.
  if (odDbEntityCurrentValues(db).colorDependentPlotStyles) return ePlotStyleInColorDependentMode;
  const OdDbObjectId found = entryOf(db->idOfPlotStyleNameDictionary(true), plotStyleName);
  if (!found.isNull()) return setPlotStyleNameType(3, found, propagate);
  if (plotStyleName.iCompare(u"ByLayer") == 0)
    return setPlotStyleNameType(0, OdDbObjectId(), propagate);
  if (plotStyleName.iCompare(u"ByBlock") == 0)
    return setPlotStyleNameType(1, OdDbObjectId(), propagate);
  OdDbObjectId added;
  const OdResult result = odPlotStyleNameIdFor(db, plotStyleName, added);
  if (result != eOk) return result;
  return setPlotStyleNameType(3, added, propagate);
}

OdString OdDbEntity::linetypeName() const {
  const OdDbObjectId id = linetypeId();
  if (id.isNull()) return OdString();
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  const OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString();
}

// Although const, this may write: a material found by its kind is kept in the record, and later
// calls return that id without looking at the kind. Code that changes the kind must therefore
// clear the stored id first, as auditObject does.
OdDbObjectId OdDbEntity::resolvedMaterialId() const {
  assertReadEnabled();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  OdDbDatabase* db = record->database();
  const OdUInt8 kind = record->materialKind();
  // Kind 3 stands for an explicit id, so a null one is returned as it is. The other kinds index
  // kNames, so kind 1 looks up "ByBlock".
  if (!record->entityRare().m_materialId.isNull() || !db || kind == 3) return record->entityRare().m_materialId;
  static const OdChar* const kNames[] = {u"ByLayer", u"ByBlock", u"Global"};
  const OdDbObjectId found = entryOf(db->idOfMaterialDictionary(false), OdString(kNames[kind]));
  // An id from another database is returned but not kept.
  if (!found.isNull() && found.databaseOfStub() == db) record->storeRareId(&OdDbEntityRareFields::m_materialId, found);
  return found;
}

void OdDbEntity::applyDatabaseDefaultsHook(OdDbDatabase*, bool) {}

void OdDbEntity::applyDatabaseCurrentProperties(OdDbDatabase* database, bool propagate) {
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  OdDbDatabase* own = record->database();
  // Either database is enough, but two different ones are refused. Both checks come before the
  // first write, so a refused call changes nothing.
  if (!own && !database) throw OdError(eNoDatabase);
  if (own && database && own != database) throw OdError(eWrongDatabase);
  OdDbDatabase* db = own ? own : database;
  assertWriteEnabled();
  record->setDatabase(db);
  const OdDbEntityCurrentValues current = odDbEntityCurrentValues(db);

  // Layer, linetype and material have no mark to test here: a non-null id counts as given, and
  // that includes a material id kept by resolvedMaterialId.
  if (record->m_layerId.isNull())
    record->m_layerId = current.layer.isNull() ? db->idOfLayerZero() : current.layer;
  if (record->m_linetypeId.isNull())
    record->m_linetypeId = current.linetype.isNull() ? db->idOfByLayerLinetype() : current.linetype;
  if (record->entityRare().m_materialId.isNull() && !current.material.isNull()) {
    record->storeRareId(&OdDbEntityRareFields::m_materialId, current.material);
    record->setMaterialKind(3);
  }

  // Not propagated from here, since the owned entities take the current colour in their own call
  // further down.
  if (!record->isMarked(OdDbEntityImpl::kColorSet)) setColor(current.color, false);
  if (!record->isMarked(OdDbEntityImpl::kLinetypeScaleSet))
    record->storeLinetypeScale(current.linetypeScale);
  if (!record->isMarked(OdDbEntityImpl::kLineweightSet)) {
    // 255 means the lineweight has no index, and by layer is used in its place.
    const OdUInt8 index = odDbEntityIndexOfLineweight(current.lineweight);
    record->m_lineweightIndex = index == 255 ? OdDbEntityImpl::kLineweightIndexByLayer : index;
  }
  // The type is marked once taken, so a second call keeps it. Lineweight and transparency are
  // assigned without a mark and would be taken again.
  if (!record->isMarked(OdDbEntityImpl::kPlotStyleSet)) {
    record->m_plotStyleNameType = current.plotStyleType;
    record->mark(OdDbEntityImpl::kPlotStyleSet);
  }
  // Filled in whatever the type is, even when the type was already marked as set.
  if (record->entityRare().m_plotStyleNameId.isNull()) record->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, current.plotStyleId);

  // No mark guards this: each call makes the entity visible and replaces its two shadow bits,
  // leaving the other flags alone. Low bits 01 with shadow mode 2 become 10.
  record->m_flags = OdUInt8((record->m_flags & ~(OdDbEntityImpl::kInvisible | 0x03)) |
                            (current.shadowMode & 0x03));
  if (!record->isMarked(OdDbEntityImpl::kThicknessSet)) record->setThickness(current.thickness);
  if (!record->isMarked(OdDbEntityImpl::kTransparencySet))
    record->m_transparency = current.transparency;
  // Owned entities run the same tests for themselves, so values they were given stay. They always
  // pass true on, which carries the call down through every nested level.
  record->propagateToOwned(
      propagate, [&](OdDbEntity* owned) { owned->applyDatabaseCurrentProperties(db, true); });
  applyDatabaseDefaultsHook(db, propagate);
}

// ---- colour objects
// -------------------------------------------------------------------------------

OdDbObjectId odFindOrAddColorObject(OdDbDatabase* database, const OdString& key, OdUInt32 colorWord,
                                    bool createDictionary) {
  if (!database) return OdDbObjectId();
  const OdDbObjectId dictId = database->idOfColorDictionary(createDictionary);
  OdDbObjectPtr dict = dictId.openObject(OdDb::kForRead);
  OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  if (!entries) return OdDbObjectId();
  const OdDbObjectId found = entries->findIdByName(key);
  // Only a word whose top byte is kByColor can add an entry; for other words this is a pure lookup
  // that may return null.
  if (!found.isNull() || (colorWord >> 24) != OdCmEntityColor::kByColor) return found;
  OdRxObjectPtr made = odrxCreateObject(u"AcDbColor");
  OdDbObjectPtr object = OdDbObjectPtr(made);
  OdDbColorObject* colorObject = odDbColorObject(object.get());
  if (!colorObject) return OdDbObjectId();
  OdCmColor color;
  color.setColor(colorWord);
  color.setNamesFromKey(key);
  colorObject->setCmColor(color);
  // Opened for reading until now, so that finding an existing colour needs no write access.
  dict->upgradeToWrite();
  return entries->storeEntry(key, object.get());
}

// ---- plot style names ---------------------------------------------------------------------------

OdString odPlotStyleNameText(OdDbDatabase* database, const OdDbObjectId& id, int colorIndex) {
  if (!database) return OdString();
  // In this mode the id is ignored and the index alone decides: 0 gives "ByBlock", 7 gives
  // "Color_7", and 256 or -1 gives "ByLayer".
  if (odDbEntityCurrentValues(database).colorDependentPlotStyles) {
    if (colorIndex == 0) return OdString(u"ByBlock");
    if (colorIndex >= 256 || colorIndex < 0) return OdString(u"ByLayer");
    return OdString().format(u"Color_%d", colorIndex);
  }
  OdDbObjectPtr dict = database->idOfPlotStyleNameDictionary(false).openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  if (!entries) return OdString(u"Normal");
  // With named styles the colour index is ignored, and a null id reads as the default entry.
  return entries->nameOfId(id.isNull() ? entries->defaultEntryId() : id);
}

// The early error returns leave id untouched, so it is meaningful only after eOk.
OdResult odPlotStyleNameIdFor(OdDbDatabase* database, const OdString& name, OdDbObjectId& id) {
  if (!database) return eNoDatabase;
  if (odDbEntityCurrentValues(database).colorDependentPlotStyles)
    return ePlotStyleInColorDependentMode;
  OdDbObjectPtr dict = database->idOfPlotStyleNameDictionary(true).openObject();
  OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  if (!entries) return eInvalidDrawing;
  id = entries->findIdByName(name);
  if (!id.isNull()) return eOk;
  // A named style is stored as a bare placeholder object; the entry's name is the only information
  // written here.
  OdDbObjectPtr placeholder = OdDbCore::newObjectOfClass(u"AcDbPlaceHolder");
  dict->upgradeToWrite();
  id = entries->storeEntry(name, placeholder.get());
  return eOk;
}
