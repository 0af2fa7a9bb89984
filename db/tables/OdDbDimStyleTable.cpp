#include "db/tables/OdDbDimStyleTable.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDimStyleTable, OdDbSymbolTable, OdDbDimStyleTableImpl,
                          u"AcDbDimStyleTable")
