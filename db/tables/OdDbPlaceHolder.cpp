#include "db/tables/OdDbPlaceHolder.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPlaceHolder, OdDbObject, OdDbObjectImpl, u"AcDbPlaceHolder")
