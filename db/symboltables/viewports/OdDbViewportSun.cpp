/*
 * Makes sun objects and hands them to the views that lack one. odEnsureViewportSun serves a
 * viewport record with a new sun and a viewport entity with the one viewportSunFor picks, while
 * odEnsureViewRecordSuns walks the view table. In both, a sun is first built on its own, then an
 * attach method adds it to the database with the view as owner and keeps its id.
 * ViewportSunWriteGuard holds the view open for write around the attaching, and a sun id that is
 * already set ends the work early, so a repeated call makes no second sun.
 */
#include "db/symboltables/viewports/OdDbViewportSun.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

OdDbObjectId OdDbViewport::attachSun(OdDbObject* sun) {
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  const OdDbObjectId id = db->addObjectWithOwner(sun, selfId());
  OdDbViewportImpl::of(this)->m_sunId = id;
  return id;
}

OdDbObjectId OdDbViewportTableRecord::sunObjectId() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_sunId;
}

OdDbObjectId OdDbViewportTableRecord::attachSunObject(OdDbObject* sun) {
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  const OdDbObjectId id = db->addObjectWithOwner(sun, selfId());
  OdDbViewportTableRecordImpl::getImpl(this)->m_sunId = id;
  return id;
}

OdDbObjectPtr odNewSunObject() {
  // The sun lives with the drawing's other objects, a library above this one: it is made
  // through its registered class.
  OdRxClassPtr sunClass = odrxFindClass(OdString(u"AcDbSun"));
  if (sunClass.isNull()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = sunClass->create();
  OdDbObjectPtr sun = OdDbObject::cast(made.get());
  // The cast gives null when the registered class makes something that is not a database object,
  // which is reported like a missing class.
  if (sun.isNull()) throw OdError(eNotInitializedYet);
  return sun;
}

namespace {

// Opens the object for write for the length of one change when it is open for read only, and
// gives it back its read open (with its close notification) on every way out.
class ViewportSunWriteGuard {
 public:
  explicit ViewportSunWriteGuard(OdDbObject* object) : m_object(object) {
    // An object already open for write is left alone, so the guard does not end a write open that
    // the caller still needs.
    if (!object->isOpenForWriteFlag()) {
      object->upgradeToWrite();
      m_upgraded = true;
    }
  }
  ~ViewportSunWriteGuard() {
    if (!m_upgraded) return;
    try {
      m_object->downgradeToRead();
    } catch (...) {
      // The object stays open for write; its close finishes the change.
    }
  }
  ViewportSunWriteGuard(const ViewportSunWriteGuard&) = delete;
  ViewportSunWriteGuard& operator=(const ViewportSunWriteGuard&) = delete;

 private:
  OdDbObject* m_object;
  bool m_upgraded = false;
};

// A viewport's sun: the model's current viewport's sun copied, unless the viewport is the
// overall viewport of the paper layout (it shows the sheet, not the model) or there is none.
OdDbObjectPtr viewportSunFor(const OdDbViewport* viewport, OdDbDatabase* db) {
  OdDbObjectPtr layoutObject;
  const OdDbObjectId paperLayout = odDbPaperSpaceLayoutId(db);
  if (!paperLayout.isNull()) paperLayout.tryOpenReferenced(layoutObject, OdDb::kForRead, false);
  const auto* layout = dynamic_cast<const OdDbLayout*>(layoutObject.get());
  // Without a readable paper layout the sheet test cannot match, so the viewport is treated like
  // any other and goes on to the model's sun.
  if (!layout || layout->overallViewportId() != viewport->selfId()) {
    OdDbObjectPtr modelObject;
    const OdDbObjectId modelLayout = odDbLayoutIdOfBlock(db->idOfModelSpaceBlock());
    if (!modelLayout.isNull()) modelLayout.tryOpenReferenced(modelObject, OdDb::kForRead, false);
    const auto* model = dynamic_cast<const OdDbLayout*>(modelObject.get());
    OdDbObjectPtr recordObject;
    // From here on, a link that cannot be opened or is of another class yields a null id, so a
    // break in the chain from layout to record to sun ends at the new sun below.
    const OdDbObjectId recordId = model ? model->currentViewportId() : OdDbObjectId();
    if (!recordId.isNull()) recordId.tryOpenReferenced(recordObject, OdDb::kForRead, false);
    const auto* record = dynamic_cast<const OdDbViewportTableRecord*>(recordObject.get());
    OdDbObjectPtr modelSun;
    const OdDbObjectId modelSunId = record ? record->sunObjectId() : OdDbObjectId();
    if (!modelSunId.isNull()) modelSunId.tryOpenReferenced(modelSun, OdDb::kForRead, false);
    if (!modelSun.isNull() && modelSun->isA()) {
      // The copy is made from the source's own class and is a separate object with no place in the
      // database until attachSun adds it.
      OdDbObjectPtr copy = OdDbObject::cast(modelSun->isA()->create().get());
      if (!copy.isNull()) {
        copy->duplicateContentsFrom(modelSun.get());
        return copy;
      }
    }
  }
  return odNewSunObject();
}

}  // namespace

int odEnsureViewportSun(OdDbObject* object) {
  if (!object) return 0;
  OdDbDatabase* db = object->hostDatabase();
  if (!db || db->isUndoing() || db->isBeingLoaded()) return 0;
  if (auto* record = dynamic_cast<OdDbViewportTableRecord*>(object)) {
    if (!record->sunObjectId().isNull()) return 0;
    ViewportSunWriteGuard write(record);
    OdDbObjectPtr sun = odNewSunObject();
    record->attachSunObject(sun.get());
    return 1;
  }
  if (auto* viewport = dynamic_cast<OdDbViewport*>(object)) {
    if (!viewport->sunId().isNull()) return 0;
    // The sun is ready before the viewport is opened for write, so a failure to make it leaves the
    // viewport's open state untouched.
    OdDbObjectPtr sun = viewportSunFor(viewport, db);
    ViewportSunWriteGuard write(viewport);
    viewport->attachSun(sun.get());
    return 1;
  }
  return 0;
}

int odEnsureViewRecordSuns(OdDbDatabase* db) {
  if (!db || db->isUndoing() || db->isBeingLoaded()) return 0;
  OdDbObjectPtr tableObject;
  if (db->idOfViewTable().tryOpenReferenced(tableObject, OdDb::kForRead, false) != eOk) return 0;
  const auto* table = dynamic_cast<const OdDbSymbolTable*>(tableObject.get());
  if (!table) odThrowNotThatKindOfClass(tableObject->isA(), OdDbSymbolTable::desc());
  const std::vector<OdDbObjectId> ids = table->recordIds(true);
  tableObject.release();
  int made = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForRead);
    auto* record = dynamic_cast<OdDbAbstractViewTableRecord*>(object.get());
    // Viewport records share the abstract base, so they pass the first cast and must be turned
    // away by the second.
    if (!record || dynamic_cast<OdDbViewportTableRecord*>(record)) continue;
    if (!record->sunObjectId().isNull()) continue;
    OdDbObjectPtr sun = odNewSunObject();
    // Declared after the object pointer, the guard is destroyed before it, so the record is still
    // held when it goes back to read.
    ViewportSunWriteGuard write(record);
    record->attachSunObject(sun.get());
    ++made;
  }
  return made;
}
