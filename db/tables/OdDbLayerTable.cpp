#include "db/tables/OdDbLayerTable.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayerTable, OdDbSymbolTable, OdDbLayerTableImpl, u"AcDbLayerTable")
