#include "db/entities/OdDbMInsertBlock.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMInsertBlock, OdDbBlockReference, OdDbMInsertBlockImpl,
                          u"AcDbMInsertBlock")
