#include "db/tables/OdDbRegAppTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, OdDbRegAppTableRecordImpl,
                          u"AcDbRegAppTableRecord")
