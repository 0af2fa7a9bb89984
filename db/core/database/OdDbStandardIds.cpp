// The ids of a database's standard objects, each kept in a cache slot that is refreshed when its
// id is null or erased; the dictionary getters can make a missing dictionary on demand.
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "platform/kernel/OdError.h"

namespace {
using OdDbCore::newObjectOfClass;
using OdDbCore::SuppressUndo;

OdDbRecordTable* asTable(const OdDbObjectPtr& object) { return OdDbCore::asTable(object.get()); }
OdDbEntryDictionary* asDictionary(const OdDbObjectPtr& object) {
  return OdDbCore::asDictionary(object.get());
}

// Opens a table for read (the open's error when it cannot be opened).
OdDbObjectPtr openTable(const OdDbObjectId& id) { return id.openReferencedOrThrow(OdDb::kForRead); }

// Throws when the table cannot be opened, so a caller that gets an id back knows the table was
// there. The read open ends with the return, which lets idOfDefpointsLayer open the same table for
// write straight afterwards.
OdDbObjectId lookupRecord(const OdDbObjectId& tableId, const OdString& name) {
  OdDbObjectPtr table = openTable(tableId);
  return asTable(table)->recordId(name);
}

OdDbObjectId specialRecord(const OdDbObjectId& tableId, OdDbRecordTable::Special which) {
  OdDbObjectPtr table = openTable(tableId);
  return asTable(table)->specialRecordId(which);
}

// Unlike lookupRecord and specialRecord, this answers a null id when the table cannot be opened,
// and the same for a table without records. The choice is by position and not by name.
OdDbObjectId firstRecord(const OdDbObjectId& tableId) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  if (table.isNull()) return OdDbObjectId();
  const std::vector<OdDbObjectId> ids = asTable(table)->recordIds(true);
  return ids.empty() ? OdDbObjectId() : ids.front();
}

// Decides whether the id found under the key counts as missing once creation is asked for. An
// erased id is replaced under kNullOrErased but returned as it stands under kAbsent; kScaleList
// also replaces a dictionary that has no entries.
enum class CreateWhen { kNullOrErased, kAbsent, kScaleList };
// What a newly made dictionary is filled with. kPlotStyleNames does more than that: it also
// selects the class of the dictionary and turns an unopenable root dictionary into a null answer.
enum class Content { kNone, kPlotStyleNames, kMlineStyles, kScales };

// Opens the list to count its entries, so it costs more than the null or erased test. An id that
// cannot be opened or is not a dictionary fails just as an empty list does.
bool scaleListIsUsable(const OdDbObjectId& id) {
  if (id.isNullOrErased()) return false;
  OdDbObjectPtr list = id.openObject(OdDb::kForRead);
  OdDbEntryDictionary* dict = odDbEntryDictionary(list.get());
  return dict && dict->numEntries() > 0;
}

// Works in three stages: the cached id, then a lookup by key in the root dictionary, then
// creation. Each stage runs only when the one before gave no acceptable id, and `when` sets what
// is acceptable after the lookup.
OdDbObjectId dictionaryId(OdDbDatabase* db, OdDbDatabaseImpl::Cache slot, const OdChar* key, bool create,
                          CreateWhen when, Content content, bool suppressUndo = true) {
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  // A reference into the slot, so each assignment to `cache` below updates the database's copy
  // too. A lookup that finds nothing leaves null there, and the next call searches again.
  OdDbObjectId& cache = rec->m_caches[slot];
  // The scale list with create must also hold scales: an empty one is replaced.
  const bool cacheAnswers =
      when == CreateWhen::kScaleList && create ? scaleListIsUsable(cache) : !cache.isNullOrErased();
  if (cacheAnswers) return cache;
  {
    // The inner scope closes the root dictionary before the creation below opens it for write.
    OdDbObjectPtr root = rec->m_rootDictionaryId.openObject(OdDb::kForRead);
    if (root.isNull()) {
      // Plot style names are the one kind for which an unopenable root is no error: the slot is
      // cleared and null returned, even with create set. The other kinds throw on the next line.
      if (content == Content::kPlotStyleNames) return cache = OdDbObjectId();
      rec->m_rootDictionaryId.openReferencedOrThrow(OdDb::kForRead);  // raises the open's error
    }
    cache = asDictionary(root)->findIdByName(key);
  }
  // Without create the lookup result is final, so callers can receive a null or erased id, or a
  // scale list with no entries.
  if (!create) return cache;
  bool make = false;
  switch (when) {
    case CreateWhen::kNullOrErased:
      make = cache.isNullOrErased();
      break;
    // Only a null id leads to creation. If the key still leads to an erased table style
    // dictionary, that erased id is returned, whereas an erased layout dictionary would be made
    // anew.
    case CreateWhen::kAbsent:
      make = cache.isNull();
      break;
    case CreateWhen::kScaleList:
      make = !scaleListIsUsable(cache);
      break;
  }
  if (!make) return cache;

  // The guard lives until the function returns, so it spans the default content as well as the
  // dictionary. The group and mline style getters pass false here.
  SuppressUndo quiet(rec, suppressUndo);
  OdDbObjectPtr made = newObjectOfClass(
      content == Content::kPlotStyleNames ? u"AcDbDictionaryWithDefault" : u"AcDbDictionary");
  {
    // The new dictionary goes under its key before any content is added, and the id returned by
    // storeEntry becomes the cached one. `made` stays open so that the switch below can add
    // entries to it.
    OdDbObjectPtr root = rec->m_rootDictionaryId.openReferencedOrThrow(OdDb::kForWrite);
    cache = asDictionary(root)->storeEntry(key, made.get());
  }
  switch (content) {
    case Content::kPlotStyleNames: {
      OdDbObjectPtr normal = newObjectOfClass(u"AcDbPlaceHolder");
      OdDbEntryDictionary* dict = asDictionary(made);
      // The inner storeEntry runs first; the id it returns for the placeholder then becomes the
      // dictionary's default entry.
      dict->setDefaultEntryId(dict->storeEntry(u"Normal", normal.get()));
      break;
    }
    case Content::kMlineStyles: {
      OdDbObjectPtr style =
          odDbDefaultContent().createStandardMlineStyle(rec->m_caches[OdDbDatabaseImpl::kByLayer]);
      asDictionary(made)->storeEntry(u"Standard", style.get());
      break;
    }
    case Content::kScales:
      // The filler is given the database and not the open dictionary, so this reference is let go
      // before it runs.
      made.release();
      odDbDefaultContent().fillDefaultScaleList(db);
      break;
    case Content::kNone:
      break;
  }
  return cache;
}

// The id under `key` of the root dictionary, kept in `slot`; `make` fills the drawing with the
// dictionary and its default content when it is missing and creation is asked for.
template <class Make>
OdDbObjectId cachedMadeDictionaryId(OdDbDatabase* db, OdDbDatabaseImpl::Cache slot,
                                    const OdChar* key, bool create, Make make) {
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  OdDbObjectId& cache = rec->m_caches[slot];
  // A live cached id is returned whatever `create` says, so `make` does not run for it.
  if (!cache.isNullOrErased()) return cache;
  OdDbObjectPtr root = rec->m_rootDictionaryId.openReferencedOrThrow(OdDb::kForRead);
  cache = asDictionary(root)->findIdByName(key);
  // An erased entry counts as missing here, as with kNullOrErased above. Without create the null
  // or erased result is returned, and a later call looks it up afresh.
  if (cache.isNullOrErased() && create) {
    // Released before the creation opens the root dictionary for write.
    root.release();
    SuppressUndo quiet(rec);
    make(db);
    // `make` returns nothing, so the id has to come from a second lookup under the same key. If
    // the dictionary is still not there, the slot takes that lookup's result.
    OdDbObjectPtr again = rec->m_rootDictionaryId.openReferencedOrThrow(OdDb::kForRead);
    cache = asDictionary(again)->findIdByName(key);
  }
  return cache;
}
}  // namespace

// The table getters hand out the stored id without opening or checking it. A table that cannot be
// opened shows up only in the callers that open it.
OdDbObjectId OdDbDatabase::idOfBlockTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kBlockTable];
}
OdDbObjectId OdDbDatabase::idOfLayerTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kLayerTable];
}
OdDbObjectId OdDbDatabase::idOfTextStyleTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kTextStyleTable];
}
OdDbObjectId OdDbDatabase::idOfLinetypeTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kLinetypeTable];
}
OdDbObjectId OdDbDatabase::idOfViewTable() const { return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kViewTable]; }
OdDbObjectId OdDbDatabase::idOfUCSTable() const { return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kUCSTable]; }
OdDbObjectId OdDbDatabase::idOfViewportTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kViewportTable];
}
OdDbObjectId OdDbDatabase::idOfRegAppTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kRegAppTable];
}
OdDbObjectId OdDbDatabase::idOfDimStyleTable() const {
  return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kDimStyleTable];
}
OdDbObjectId OdDbDatabase::idOfVXTable() const { return m_pDbImpl->m_tableIds[OdDbDatabaseImpl::kVXTable]; }
OdDbObjectId OdDbDatabase::idOfNamedObjectsDictionary() const {
  return m_pDbImpl->m_rootDictionaryId;
}

// Though const, this writes the slot through the implementation pointer. If the cached layer is
// erased, the next call searches the table for "0" again.
OdDbObjectId OdDbDatabase::idOfLayerZero() const {
  OdDbObjectId& cache = m_pDbImpl->m_caches[OdDbDatabaseImpl::kLayerZero];
  if (cache.isNullOrErased()) cache = lookupRecord(idOfLayerTable(), u"0");
  return cache;
}

// Keeps no slot, so each call searches the layer table. With create, an erased "Defpoints" counts
// as missing and a new layer is added; without it the search result is returned as it is.
OdDbObjectId OdDbDatabase::idOfDefpointsLayer(bool create) {
  OdDbObjectId found = lookupRecord(idOfLayerTable(), u"Defpoints");
  if (!create || !found.isNullOrErased()) return found;
  SuppressUndo quiet(m_pDbImpl, true);
  OdDbObjectPtr table = idOfLayerTable().openReferencedOrThrow(OdDb::kForWrite);
  OdDbObjectPtr layer = newObjectOfClass(u"AcDbLayerTableRecord");
  OdDbNamedRecord* named = odDbNamedRecord(layer.get());
  if (!named) throw OdError_NotThatKindOfClass();
  // The name is set before the record is added, so the table receives a layer that already carries
  // it.
  named->setRecordName(u"Defpoints");
  return asTable(table)->addRecord(layer.get());
}

// Takes the first record of the table, whatever its name; odStandardTextStyleId searches for
// "Standard" instead, so the two can give different ids.
OdDbObjectId OdDbDatabase::idOfStandardTextStyle() const {
  // A picture asks for every text without a style of its own: its memo keeps the answer.
  OdDbPictureMemo* memo = OdDbPictureMemo::servingDrawing(this);
  if (memo) {
    const OdDbObjectId kept = memo->standardTextStyle();
    // A null or erased memo entry is passed over, so a style erased since it was kept is looked up
    // again and the memo overwritten.
    if (!kept.isNullOrErased()) return kept;
  }
  const OdDbObjectId found = firstRecord(idOfTextStyleTable());
  if (memo) memo->keepStandardTextStyle(found);
  return found;
}
OdDbObjectId OdDbDatabase::idOfStandardDimStyle() const { return firstRecord(idOfDimStyleTable()); }

OdDbObjectId OdDbDatabase::idOfModelSpaceBlock() const {
  OdDbObjectId& cache = m_pDbImpl->m_caches[OdDbDatabaseImpl::kModelSpace];
  if (cache.isNullOrErased()) cache = specialRecord(idOfBlockTable(), OdDbRecordTable::kModelSpace);
  return cache;
}

// No slot is used: each call asks the block table for its current paper space record.
OdDbObjectId OdDbDatabase::idOfPaperSpaceBlock() const {
  return specialRecord(idOfBlockTable(), OdDbRecordTable::kPaperSpace);
}

OdDbObjectId OdDbDatabase::idOfLayoutDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kLayoutDict, u"ACAD_LAYOUT", create, CreateWhen::kNullOrErased,
                      Content::kNone);
}
OdDbObjectId OdDbDatabase::idOfPlotSettingsDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kPlotSettingsDict, u"ACAD_PLOTSETTINGS", create,
                      CreateWhen::kNullOrErased, Content::kNone);
}
OdDbObjectId OdDbDatabase::idOfColorDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kColorDict, u"ACAD_COLOR", create, CreateWhen::kNullOrErased,
                      Content::kNone);
}
OdDbObjectId OdDbDatabase::idOfTableStyleDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kTableStyleDict, u"ACAD_TABLESTYLE", create, CreateWhen::kAbsent,
                      Content::kNone);
}
OdDbObjectId OdDbDatabase::idOfDetailViewStyleDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kDetailViewStyleDict, u"ACAD_DETAILVIEWSTYLE", create,
                      CreateWhen::kAbsent, Content::kNone);
}
OdDbObjectId OdDbDatabase::idOfSectionViewStyleDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kSectionViewStyleDict, u"ACAD_SECTIONVIEWSTYLE", create,
                      CreateWhen::kAbsent, Content::kNone);
}
OdDbObjectId OdDbDatabase::idOfMLeaderStyleDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kMLeaderStyleDict, u"ACAD_MLEADERSTYLE", create,
                      CreateWhen::kAbsent, Content::kNone);
}
// Take a list with no entries: with create false its id is returned, while with create true a new
// list is stored under the key and filled with the default scales.
OdDbObjectId OdDbDatabase::idOfScaleListDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kScaleListDict, u"ACAD_SCALELIST", create, CreateWhen::kScaleList,
                      Content::kScales);
}
OdDbObjectId OdDbDatabase::idOfPlotStyleNameDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kPlotStyleNameDict, u"ACAD_PLOTSTYLENAME", create,
                      CreateWhen::kNullOrErased, Content::kPlotStyleNames);
}
OdDbObjectId OdDbDatabase::idOfGroupDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kGroupDict, u"ACAD_GROUP", create, CreateWhen::kNullOrErased,
                      Content::kNone, false);
}
OdDbObjectId OdDbDatabase::idOfMlineStyleDictionary(bool create) {
  return dictionaryId(this, OdDbDatabaseImpl::kMlineStyleDict, u"ACAD_MLINESTYLE", create,
                      CreateWhen::kNullOrErased, Content::kMlineStyles, false);
}

// The material and visual style dictionaries are asked for by every entity that names one, so
// their ids are kept; a cached id that went null or erased is looked up again. Their default
// content is made with the database's own undo suspended, as the other standard dictionaries.
OdDbObjectId OdDbDatabase::idOfMaterialDictionary(bool create) {
  return cachedMadeDictionaryId(
      this, OdDbDatabaseImpl::kMaterialDict, u"ACAD_MATERIAL", create,
      [](OdDbDatabase* db) { odDbDefaultContent().createDefaultMaterials(db); });
}

OdDbObjectId OdDbDatabase::idOfVisualStyleDictionary(bool create) {
  return cachedMadeDictionaryId(
      this, OdDbDatabaseImpl::kVisualStyleDict, u"ACAD_VISUALSTYLE", create,
      [](OdDbDatabase* db) { odDbDefaultContent().ensureVisualStyleDictionary(db); });
}

// Neither cached nor created on demand. An unopenable root dictionary throws.
OdDbObjectId OdDbDatabase::idOfSectionManager() const {
  OdDbObjectPtr root = m_pDbImpl->m_rootDictionaryId.openReferencedOrThrow(OdDb::kForRead);
  return asDictionary(root)->findIdByName(u"ACAD_SECTION_MANAGER");
}

OdDbObjectId OdDbDatabase::idOfAcadRegApp() const {
  OdDbObjectId& cache = m_pDbImpl->m_caches[OdDbDatabaseImpl::kAcadRegApp];
  if (cache.isNullOrErased()) cache = lookupRecord(idOfRegAppTable(), u"ACAD");
  return cache;
}

OdDbObjectId OdDbDatabase::idOfByBlockLinetype() const {
  OdDbObjectId& cache = m_pDbImpl->m_caches[OdDbDatabaseImpl::kByBlock];
  if (cache.isNullOrErased()) cache = specialRecord(idOfLinetypeTable(), OdDbRecordTable::kByBlock);
  return cache;
}

// The ByBlock call is made only to refresh that slot, and its result is dropped. The creation of
// the mline style dictionary reads the ByLayer slot directly, so a call here is what fills it.
OdDbObjectId OdDbDatabase::idOfByLayerLinetype() const {
  OdDbObjectId& cache = m_pDbImpl->m_caches[OdDbDatabaseImpl::kByLayer];
  if (cache.isNullOrErased()) cache = specialRecord(idOfLinetypeTable(), OdDbRecordTable::kByLayer);
  idOfByBlockLinetype();
  return cache;
}

OdDbObjectId OdDbDatabase::idOfContinuousLinetype() const {
  OdDbObjectId& cache = m_pDbImpl->m_caches[OdDbDatabaseImpl::kContinuous];
  if (cache.isNullOrErased()) cache = lookupRecord(idOfLinetypeTable(), u"Continuous");
  // Runs on a cache hit too, so one request for Continuous leaves the ByLayer and ByBlock slots
  // refreshed as well.
  idOfByLayerLinetype();
  return cache;
}

OdDbObjectId odStandardTextStyleId(OdDbDatabase* db) {
  OdDbObjectId& cache = OdDbDatabaseImpl::getImpl(db)->m_standardTextStyleId;
  // Only a null id is looked up, unlike the slots above: once found, the id is returned even after
  // the style is erased.
  if (cache.isNull()) cache = lookupRecord(db->idOfTextStyleTable(), u"Standard");
  return cache;
}

OdDbObjectId odStandardDimStyleId(OdDbDatabase* db) {
  OdDbObjectId& cache = OdDbDatabaseImpl::getImpl(db)->m_standardDimStyleId;
  // A nonzero MEASUREMENT selects "ISO-25", zero selects "Standard". The choice is made when the
  // id is first found; changing MEASUREMENT later does not alter the kept id.
  if (cache.isNull())
    cache = lookupRecord(db->idOfDimStyleTable(), db->getMEASUREMENT() ? u"ISO-25" : u"Standard");
  return cache;
}

OdDbObjectId odStandardMlineStyleId(OdDbDatabase* db) {
  OdDbObjectPtr styles = db->idOfMlineStyleDictionary().openReferencedOrThrow(OdDb::kForRead);
  const OdDbEntryDictionary* dict = asDictionary(styles);
  // An empty dictionary is reported as an invalid drawing. One that has entries but no "Standard"
  // does not throw here; the lookup's own answer is returned.
  if (!dict || dict->numEntries() == 0) throw OdError(eInvalidDrawing);
  return dict->findIdByName(u"Standard");
}
