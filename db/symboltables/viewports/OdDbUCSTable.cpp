/*
 * Defines the UCS table's class members and its registered class name.
 */
#include "db/symboltables/viewports/OdDbUCSTable.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbUCSTable, OdDbSymbolTable, OdDbUCSTableImpl, u"AcDbUCSTable")
