#include "db/objects/OdDbGroup.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbGroup, OdDbObject, OdDbGroupImpl, u"AcDbGroup")
