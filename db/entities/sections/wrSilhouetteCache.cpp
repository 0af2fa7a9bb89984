#include "db/entities/sections/wrSilhouetteCache.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"

std::vector<OdDbObjectId> odDbSilhouetteViewportOrder(OdDbDatabase* db) {
  std::vector<OdDbObjectId> order;
  if (!db) return order;
  const OdDbObjectId spaceId = db->currentSpaceBlockId();
  if (spaceId.isNull()) return order;
  if (db->getTILEMODE()) {
    OdDbViewportTablePtr table(db->idOfViewportTable().openObject(OdDb::kForRead));
    if (table.isNull()) return order;
    for (OdDbSymbolTableIteratorPtr it = table->makeIterator(true, true); !it->done(); it->step())
      order.push_back(it->getRecordId());
    return order;
  }
  OdDbBlockTableRecordPtr space(spaceId.openObject(OdDb::kForRead));
  if (space.isNull()) return order;
  OdDbLayoutPtr layout(space->getLayoutId().openObject(OdDb::kForRead));
  if (layout.isNull()) return order;
  // A viewport's number is its place in this very list, so every one of them is above zero:
  // the switched-off ones are what is not displayed.
  for (const OdDbObjectId& id : layout->collectViewportIds()) {
    OdDbViewportPtr viewport(id.openObject(OdDb::kForRead));
    if (!viewport.isNull() && viewport->isOn()) order.push_back(id);
  }
  return order;
}
