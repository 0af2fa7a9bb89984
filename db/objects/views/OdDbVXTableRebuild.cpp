/*
 * Brings the table of viewport headers into line with the paper-space layout's viewports, and
 * erases that table for certain saves. The rebuild finds the layout through the paper-space block,
 * collects its viewport ids and does all its changes inside one change bracket. It reuses old
 * header records in table order, creates more when they run out and erases those left over. Each
 * header and its viewport refer to each other, and the headers are linked into a chain whose start
 * is kept in the database.
 */
#include "db/objects/views/OdDbVXTableRebuild.h"
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/objects/views/OdDbVXTable.h"
#include "db/objects/views/OdDbVXTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// A null object gives null, which callers treat as absent; an object of another class throws,
// naming both classes.
template <class Wanted>
Wanted* openedAs(OdDbObjectPtr& object) {
  Wanted* wanted = Wanted::cast(object.get()).get();
  if (!wanted && !object.isNull())
    throw OdError_NotThatKindOfClass(object->isA()->name(), Wanted::desc()->name());
  return wanted;
}

OdDbVXTableRecordImpl* headerImpl(OdDbObject* record) {
  return static_cast<OdDbVXTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}

// The rebuild is one bracket of changes: closed when it completes, aborted when it leaves by an
// exception (which goes on to the caller).
class VXRebuildBracket {
 public:
  explicit VXRebuildBracket(OdDbDatabase* db) : m_db(db) { m_db->beginChangeBracket(); }
  VXRebuildBracket(const VXRebuildBracket&) = delete;
  VXRebuildBracket& operator=(const VXRebuildBracket&) = delete;
  ~VXRebuildBracket() {
    if (m_db) m_db->abortChangeBracket();
  }
  void close() {
    // The pointer is cleared only after the bracket has ended, so if ending throws, the destructor
    // still aborts.
    m_db->endChangeBracket();
    m_db = nullptr;
  }

 private:
  OdDbDatabase* m_db;
};

void rebuildHeaders(OdDbDatabase* db, const OdDbObjectIdArray& viewports);

}  // namespace

void odRebuildVXTable(OdDbDatabase* db) {
  if (!db) return;
  OdDbObjectPtr spaceObject = db->idOfPaperSpaceBlock().openObject(OdDb::kForRead);
  OdDbBlockTableRecord* space = openedAs<OdDbBlockTableRecord>(spaceObject);
  if (!space) return;
  OdDbObjectPtr layoutObject = space->getLayoutId().openObject(OdDb::kForRead);
  OdDbLayout* layout = openedAs<OdDbLayout>(layoutObject);
  if (!layout) return;
  // Collected before the bracket opens, so the early returns above and a failure here leave
  // nothing to abort.
  const OdDbObjectIdArray viewports = layout->collectViewportIds();
  VXRebuildBracket bracket(db);
  rebuildHeaders(db, viewports);
  bracket.close();
}

namespace {

// With three old records and two viewports, two records are reused and the third is erased; with
// five viewports, two more are created.
void rebuildHeaders(OdDbDatabase* db, const OdDbObjectIdArray& viewports) {
  OdDbDatabaseImpl* dbImpl = OdDbDatabaseImpl::getImpl(db);
  // A reference into the database's own list of tables, so storing the id of a new table below
  // also registers it there.
  OdDbObjectId& tableId = dbImpl->m_tableIds[OdDbDatabaseImpl::kVXTable];
  OdDbObjectPtr tableObject = tableId.openObject(OdDb::kForWrite, true);
  OdDbVXTable* table = openedAs<OdDbVXTable>(tableObject);
  if (!table) {
    tableObject = OdDbVXTable::createObject();
    table = OdDbVXTable::cast(tableObject.get()).get();
    tableId = db->addObjectWithOwner(table, OdDbObjectId());
  }
  if (table->isMarkedErased()) table->setErasedState(false);
  table->suppressUndoRecording(true);
  // The existing records stay as they are, and `headers.front()` below can rely on at least one
  // entry.
  if (viewports.empty()) return;

  // The table's records in order, erased ones too: each viewport takes the next one.
  std::vector<OdDbObjectId> kept;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(true, false); !it->done();
       it->step(true, false))
    kept.push_back(it->getRecordId());
  std::vector<OdDbObjectId> headers;
  std::size_t next = 0;
  for (std::size_t i = 0; i < viewports.size(); ++i) {
    OdDbObjectPtr recordObject;
    // Ids that do not open are skipped, so a viewport can use up several of them before it gets a
    // record.
    while (next < kept.size() && recordObject.isNull())
      recordObject = kept[next++].openObject(OdDb::kForWrite, true);
    OdDbVXTableRecord* record = openedAs<OdDbVXTableRecord>(recordObject);
    if (record) {
      if (record->isMarkedErased()) record->setErasedState(false);
      record->suppressUndoRecording(true);
      if (i == 0) {
        record->setViewportId(OdDbObjectId());
        record->setNextRecordId(OdDbObjectId());
        record->setIsOn(false);
      }
    } else {
      // The add names a record "1" when the table holds one already; the headers taken so far
      // have no name yet, so that name is free: the first header takes it at the end.
      recordObject = OdDbVXTableRecord::createObject();
      record = OdDbVXTableRecord::cast(recordObject.get()).get();
      table->add(record);
    }
    // Names change beside the name index: the table's records take part in no name check.
    record->assertWriteEnabled();
    headerImpl(record)->assignName(OdString());
    OdDbObjectPtr viewportObject = viewports[i].openObject(OdDb::kForWrite);
    OdDbViewport* viewport = openedAs<OdDbViewport>(viewportObject);
    if (viewport) {
      record->setViewportId(viewports[i]);
      record->setIsOn(viewport->isDisplayed());
      viewport->assertWriteEnabled();
      // The link back from the viewport to its header, set together with the header's link to the
      // viewport.
      static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(viewport))->m_vxRecordId =
          record->selfId();
    }
    headers.push_back(record->selfId());
  }
  {
    OdDbObjectPtr first = headers.front().openObject(OdDb::kForWrite);
    headerImpl(first.get())->assignName(OdString(u"1"));
  }
  // Names were changed without going through the index, so the stored order can no longer be taken
  // as sorted.
  OdDbSymbolTableImpl::getImpl(table)->m_sorted = false;
  for (; next < kept.size(); ++next) {
    // Opened without asking for erased objects, unlike the reuse above, and what does not open is
    // left alone.
    OdDbObjectPtr leftOver = kept[next].openObject(OdDb::kForWrite);
    if (!leftOver.isNull()) leftOver->setErasedState(true);
  }
  dbImpl->m_firstVXRecordId = headers.front();
  // Linked in a second pass, once all ids are known: A points to B, B to C, and C gets a null id
  // that ends the chain.
  for (std::size_t i = 0; i < headers.size(); ++i) {
    OdDbObjectPtr recordObject = headers[i].openObject(OdDb::kForWrite);
    OdDbVXTableRecord::cast(recordObject.get())
        ->setNextRecordId(i + 1 < headers.size() ? headers[i + 1] : OdDbObjectId());
  }
}

}  // namespace

void odDbVXTableConvertForSave(OdDbDatabase* db, int format, int version) {
  if (!db || format != 0 || version <= OdDb::vAC15) return;
  OdDbObjectPtr tableObject = db->idOfVXTable().openObject(OdDb::kForWrite);
  OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
  if (!table) return;
  std::vector<OdDbObjectId> records;
  // The ids are gathered first, so erasing does not disturb the iteration. The table itself is
  // erased last, after its records.
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step())
    records.push_back(it->getRecordId());
  for (const OdDbObjectId& id : records) {
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
    if (!record.isNull()) record->setErasedState(true);
  }
  table->setErasedState(true);
}
