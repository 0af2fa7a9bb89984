/*
 * Binds the record class to its base, data class and class name.
 */
#include "db/objects/OdDbVXTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVXTableRecord, OdDbSymbolTableRecord, OdDbVXTableRecordImpl,
                          u"AcDbVXTableRecord")
