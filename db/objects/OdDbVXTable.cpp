/*
 * Binds the table class to its base, data class and class name.
 */
#include "db/objects/OdDbVXTable.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVXTable, OdDbSymbolTable, OdDbVXTableImpl, u"AcDbVXTable")
