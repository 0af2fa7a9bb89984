/*
 * Defines the text style table's class on top of OdDbSymbolTable.
 */
#include "db/tables/OdDbTextStyleTable.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextStyleTable, OdDbSymbolTable, OdDbTextStyleTableImpl,
                          u"AcDbTextStyleTable")
