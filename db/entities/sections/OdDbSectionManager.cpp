/*
 * Keeps a list of section ids and uses it to find the live section and to switch off its rivals.
 * The list and its rebuild flag are shared state: a read fills both, and the first live query,
 * section change or DWG write that finds the flag set scans the blocks and clears it. After that,
 * sectionChanged maintains the list one section at a time. DXF output and the plain accessors take
 * the list as it stands, without a scan.
 */
#include "db/entities/sections/OdDbSectionManager.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSectionManager, OdDbObject, OdDbSectionManagerImpl,
                          u"AcDbSectionManager")

namespace {

constexpr const OdChar* kManagerSubclass = u"AcDbSectionManager";

bool atManagerGroupsEnd(OdDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject()) return true;
  const int code = filer->peekGroupCode();
  return code == 100 || code == 1001 || code < 0;
}

// True only when the id opens to a section whose live switch is on. The opened section is handed
// back through the second argument, so the caller can change it without opening it again.
bool isLiveSection(const OdDbObjectId& id, OdDbSectionPtr& section) {
  section = OdDbSection::cast(id.openObject().get());
  return !section.isNull() && section->isLiveSectionEnabled();
}

}  // namespace

// Const, yet it fills the list through the impl pointer, so read-only callers such as
// getLiveSection can trigger it.
void OdDbSectionManager::rebuildSectionList() const {
  OdDbSectionManagerImpl* impl = managerImpl();
  if (!impl->m_requiresRebuild) return;
  // Cleared before the scan, so a call arriving while blocks are being opened returns at once and
  // does not start a second scan.
  impl->m_requiresRebuild = false;
  OdDbDatabase* db = hostDatabase();
  if (!db) return;
  OdDbObjectPtr tableObject = db->idOfBlockTable().safeOpenObject();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableObject.get());
  if (table.isNull()) odThrowNotThatKindOfClass(tableObject->isA(), OdDbSymbolTable::desc());
  // A record that yields no object is skipped, while an object of another class in the block table
  // is an error and throws.
  for (OdDbSymbolTableIteratorPtr records = table->makeIterator(); !records->done();
       records->step()) {
    OdDbObjectPtr recordObject = records->getRecord();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordObject.get());
    if (record.isNull()) {
      if (recordObject.isNull()) continue;
      odThrowNotThatKindOfClass(recordObject->isA(), OdDbBlockTableRecord::desc());
    }
    // Only sections are opened: a drawing's other entities stay where they are.
    for (OdDbBlockEntityIteratorPtr it = record->newIterator(); it->seekKindOf(OdDbSection::desc());
         it->step())
      if (!OdDbSection::cast(it->entity().get()).isNull())
        impl->m_sectionIds.push_back(it->objectId());
  }
}

OdDbObjectId OdDbSectionManager::getLiveSection() const {
  assertReadEnabled();
  rebuildSectionList();
  for (const OdDbObjectId& id : managerImpl()->m_sectionIds) {
    OdDbObjectPtr object = id.openObject();
    // An id that opens to nothing is passed over, but one that opens to an object of another class
    // throws.
    if (object.isNull()) continue;
    OdDbSectionPtr section = OdDbSection::cast(object.get());
    if (section.isNull()) odThrowNotThatKindOfClass(object->isA(), OdDbSection::desc());
    if (section->isLiveSectionEnabled()) return id;
  }
  return OdDbObjectId();
}

void OdDbSectionManager::sectionChanged(const OdDbSection* section) {
  // The erase status must have changed in this opening and now be erased. A section that was
  // merely modified, or has just been unerased, does not count as erased here.
  const bool justErased = section->eraseStatusToggled() && section->isMarkedErased();
  const bool current = section->isNewObject() || (section->isModified() && !justErased);
  if (!current && !justErased) return;
  // The manager may have been opened for read only, and the list is about to change.
  if (!isOpenForWriteFlag()) upgradeToWrite();
  assertWriteEnabled();
  OdDbSectionManagerImpl* impl = managerImpl();
  const OdDbObjectId self = section->selfId();
  if (!current) {
    // While a rebuild is due the list is not edited here.
    if (impl->m_requiresRebuild) return;
    auto at = std::find(impl->m_sectionIds.begin(), impl->m_sectionIds.end(), self);
    if (at != impl->m_sectionIds.end()) impl->m_sectionIds.erase(at);
    return;
  }
  // The scan comes before the search because it may already find this section. Searching
  // afterwards keeps the id from being added twice.
  rebuildSectionList();
  if (std::find(impl->m_sectionIds.begin(), impl->m_sectionIds.end(), self) ==
      impl->m_sectionIds.end())
    impl->m_sectionIds.push_back(self);
  if (!section->isLiveSectionEnabled()) return;
  // The section that closed last wins. If A is live and B closes live, A is switched off and B is
  // skipped as self.
  for (const OdDbObjectId& id : impl->m_sectionIds) {
    OdDbSectionPtr other;
    if (id == self || !isLiveSection(id, other)) continue;
    // When this section closes and reports itself in turn, its id is already listed and its switch
    // is off. That nested call therefore returns without changing the vector being walked here.
    other->upgradeToWrite();
    other->enableLiveSection(false);
  }
}

bool OdDbSectionManager::requiresRebuild() const {
  assertReadEnabled();
  return managerImpl()->m_requiresRebuild;
}

// Returns a copy, and does not rebuild first, so the list can be incomplete while requiresRebuild
// is true.
std::vector<OdDbObjectId> OdDbSectionManager::sectionIds() const {
  assertReadEnabled();
  return managerImpl()->m_sectionIds;
}

// ---- file fields ----------------------------------------------------------------------------

OdResult OdDbSectionManager::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSectionManagerImpl* impl = managerImpl();
  impl->m_requiresRebuild = filer->rdBool();
  const OdInt32 count = filer->rdInt32();
  // The ids stand in the handle stream of newer files, so the count cannot be checked against
  // the bytes left here: nothing is reserved, and every id read past the data throws.
  if (count < 0) return eInvalidInput;
  // Cleared only after the count is accepted, so a negative count leaves the earlier ids in place.
  impl->m_sectionIds.clear();
  // Null ids are dropped only when reading a file. Other filers get the list back entry for entry.
  const bool file = filer->filerType() == OdDb::kFileFiler;
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdSoftPointerId();
    if (!file || !id.isNull()) impl->m_sectionIds.push_back(id);
  }
  return eOk;
}

void OdDbSectionManager::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  // Must come before the flag is written: it clears the flag, so the stored list goes out complete
  // and marked as needing no rebuild.
  rebuildSectionList();
  OdDbObject::writeDwgFields(filer);
  const OdDbSectionManagerImpl* impl = managerImpl();
  filer->wrBool(impl->m_requiresRebuild);
  // The count precedes the ids, so the ids are filtered into a list first. With three ids, one of
  // them erased, a file gets a count of 2, while another filer gets all 3.
  std::vector<OdDbObjectId> ids;
  for (const OdDbObjectId& id : impl->m_sectionIds)
    if (filer->filerType() != OdDb::kFileFiler || (!id.isNull() && !id.isErased()))
      ids.push_back(id);
  filer->wrInt32(OdInt32(ids.size()));
  for (const OdDbObjectId& id : ids) filer->wrSoftPointerId(id);
}

OdResult OdDbSectionManager::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (filer->atEOF() || !filer->atSubclassData(kManagerSubclass)) return eOk;
  OdDbSectionManagerImpl* impl = managerImpl();
  impl->m_sectionIds.clear();
  while (!atManagerGroupsEnd(filer)) {
    switch (filer->nextItem()) {
      case 70:
        // Only the value 1 asks for a rebuild; other values leave the list as read.
        impl->m_requiresRebuild = filer->rdInt16() == 1;
        break;
      // The count is only a hint: the ids that follow are what is read.
      case 90:
        filer->rdInt32();
        break;
      case 330:
        impl->m_sectionIds.push_back(filer->rdObjectId());
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbSectionManager::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbSectionManagerImpl* impl = managerImpl();
  filer->wrSubclassMarker(kManagerSubclass);
  // Unlike the DWG form, the flag goes out as it stands and null or erased ids are not filtered.
  filer->wrInt16(70, impl->m_requiresRebuild ? 1 : 0);
  filer->wrInt32(90, OdInt32(impl->m_sectionIds.size()));
  for (const OdDbObjectId& id : impl->m_sectionIds) filer->wrObjectId(330, id);
}
