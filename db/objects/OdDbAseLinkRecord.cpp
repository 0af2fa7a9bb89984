#include "db/objects/OdDbAseLinkRecord.h"
#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(CAseDLPNTableRecord, OdDbObject, OdDbObjectImpl, u"CAseDLPNTableRecord")
