/*
 * Defines the viewport table's class through the shared macro, naming its base and implementation
 * classes.
 */
#include "db/tables/OdDbViewportTable.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewportTable, OdDbAbstractViewTable, OdDbViewportTableImpl,
                          u"AcDbViewportTable")
