// The anonymous block the external-reference graph keeps in a database.
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"

// Makes the block on the first call and keeps its id. An erased block counts as absent, so the
// next call adds a fresh one and replaces the kept id.
OdDbObjectId OdDbDatabaseImpl::xrefScratchBlockId() {
  if (!m_xrefScratchBlockId.isNullOrErased()) return m_xrefScratchBlockId;
  OdDbObjectPtr block = OdDbCore::newObjectOfClass(u"AcDbBlockTableRecord");
  OdDbCore::asNamedRecord(block.get())->setRecordName(OdString(u"*U"));
  OdDbObjectPtr table = m_tableIds[kBlockTable].openReferencedOrThrow(OdDb::kForWrite);
  m_xrefScratchBlockId = OdDbCore::asTable(table.get())->addRecord(block.get());
  return m_xrefScratchBlockId;
}
