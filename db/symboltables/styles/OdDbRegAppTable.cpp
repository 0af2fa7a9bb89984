/*
 * Binds the table class to its Impl and to the class name AcDbRegAppTable.
 */
#include "db/symboltables/styles/OdDbRegAppTable.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRegAppTable, OdDbSymbolTable, OdDbRegAppTableImpl, u"AcDbRegAppTable")
