#include "db/objects/OdDbViewTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewTableRecord, OdDbAbstractViewTableRecord, OdDbViewTableRecordImpl,
                          u"AcDbViewTableRecord")
