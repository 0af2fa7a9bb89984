/*
 * Binds the UCS record class to its base, data class and class name.
 */
#include "db/objects/OdDbUCSTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbUCSTableRecord, OdDbSymbolTableRecord, OdDbUCSTableRecordImpl,
                          u"AcDbUCSTableRecord")
