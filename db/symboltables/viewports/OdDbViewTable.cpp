/*
 * Ties the table class to its base, implementation type and file name.
 */
#include "db/symboltables/viewports/OdDbViewTable.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewTable, OdDbAbstractViewTable, OdDbViewTableImpl, u"AcDbViewTable")
