// Hatches are the only entities converted here: the other entities' own conversions (attribute
// text, for one) are not part of this pass and must not start because of it.
#include "db/entities/OdDbHatchAfterLoad.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/entities/OdDbHatch.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbSymbolTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// With an audit running the failure goes into its report; otherwise the host application gets a
// warning, provided the database has one.
void report(OdDbDatabase* database, OdDbAuditInfo* audit, const OdDbObject* hatch,
            const OdError& error) {
  if (audit) {
    audit->printError(odDbGetObjectName(hatch), OdString(u"Hatch data of an older version"),
                      error.description(), OdString(u"Skipped"));
  } else if (OdDbHostAppServices* host = database->appServices()) {
    host->warning(OdString(u"Hatch data of an older version skipped: ") + error.description());
  }
}
}  // namespace

// Walks every block the table yields and converts its hatches in place. A failure is reported for
// that hatch and the walk goes on.
void odDbHatchesConvertAfterLoad(OdDbDatabase* database, int version, OdDbAuditInfo* audit) {
  OdDbObjectPtr tableObject;
  // Without a database or a block table that opens there is nothing to convert, and this is not
  // reported.
  if (!database || database->idOfBlockTable().tryOpenReferenced(tableObject) != eOk) return;
  auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
  if (!table) return;
  // Tells the conversion where the data came from: 1 for DXF, 0 otherwise.
  const int format = database->loadedFromDxf() ? 1 : 0;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecord();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      auto* hatch = dynamic_cast<OdDbHatch*>(entity.get());
      // Hatches without an extension dictionary are passed over before they are opened for
      // writing.
      if (!hatch || hatch->xdictionaryId().isNull()) continue;
      try {
        // Entities are opened for reading and upgraded here, so only hatches to be converted are
        // touched. Being inside the try block, an OdError from the upgrade is reported too.
        hatch->upgradeToWrite();
        hatch->hatchImpl()->convertAfterLoad(hatch, format, version);
      } catch (const OdError& error) {
        report(database, audit, hatch, error);
      }
    }
  }
}
