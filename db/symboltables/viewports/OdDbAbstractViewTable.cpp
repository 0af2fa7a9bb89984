/*
 * Defines the runtime class of the view tables' common base.
 */
#include "db/symboltables/viewports/OdDbAbstractViewTable.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbAbstractViewTable, OdDbSymbolTable, u"AcDbAbstractViewTable")
