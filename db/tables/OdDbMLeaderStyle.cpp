#include "db/tables/OdDbMLeaderStyle.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMLeaderStyle, OdDbObject, OdDbMLeaderStyleImpl, u"AcDbMLeaderStyle")
