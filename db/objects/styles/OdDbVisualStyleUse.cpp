/*
 * Searches the drawing afresh on each call, caching nothing, and stops at the first reference
 * found. The viewport and view tables share one helper because the records of both are read
 * through a common base class; another helper takes a layout, trying its viewports before its
 * shade plot. Objects are opened for read and held by local smart pointers, so those of one loop
 * pass are released before the next begins.
 */
#include "db/objects/styles/OdDbVisualStyleUse.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

bool tableUses(const OdDbObjectId& tableId, const OdDbObjectId& styleId) {
  OdDbObjectPtr object;
  // A table that cannot be opened counts as holding no reference and the search goes on, whereas
  // one of the wrong class throws and ends it.
  if (tableId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return false;
  const auto* table = dynamic_cast<const OdDbSymbolTable*>(object.get());
  if (!table) throw OdError_NotThatKindOfClass();
  for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTableIterator::createFor(table, true, true);
       !it->done(); it->step()) {
    OdDbObjectPtr record;
    if (it->getRecordId().tryOpenReferenced(record, OdDb::kForRead, false) != eOk) continue;
    const auto* view = dynamic_cast<const OdDbAbstractViewTableRecord*>(record.get());
    if (view && odsysvar::sameObject(view->visualStyle(), styleId)) return true;
  }
  return false;
}

bool layoutUses(const OdDbLayout* layout, const OdDbObjectId& styleId) {
  for (const OdDbObjectId& id : layout->collectViewportIds()) {
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) continue;
    const auto* viewport = dynamic_cast<const OdDbViewport*>(object.get());
    if (viewport && odsysvar::sameObject(viewport->visualStyleId(), styleId)) return true;
  }
  // Reached only when no viewport matched. The ids alone are compared, so the shade plot's object
  // is not opened.
  return odsysvar::sameObject(layout->shadePlotId(), styleId);
}

}  // namespace

bool odIsVisualStyleInUse(OdDbDatabase* db, const OdDbObjectId& styleId) {
  // A null style id must stop here, or it would be compared with the null ids of records that name
  // no style.
  if (!db || styleId.isNull()) return false;
  if (tableUses(db->idOfViewportTable(), styleId) || tableUses(db->idOfViewTable(), styleId))
    return true;
  OdDbObjectPtr object;
  const OdDbObjectId layoutsId = db->idOfLayoutDictionary(false);
  // The tables have already been searched, so a drawing without a layout dictionary has nothing
  // left that could match.
  if (layoutsId.isNull() || layoutsId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return false;
  const auto* layouts = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!layouts) throw OdError_NotThatKindOfClass();
  for (const auto& entry : layouts->entries()) {
    OdDbObjectPtr layoutObject;
    if (entry.second.tryOpenReferenced(layoutObject, OdDb::kForRead, false) != eOk) continue;
    const auto* layout = dynamic_cast<const OdDbLayout*>(layoutObject.get());
    if (layout && layoutUses(layout, styleId)) return true;
  }
  return false;
}
