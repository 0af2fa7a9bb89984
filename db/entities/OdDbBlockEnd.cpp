#include "db/entities/OdDbBlockEnd.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockEnd, OdDbEntity, OdDbBlockEndImpl, u"AcDbBlockEnd")
