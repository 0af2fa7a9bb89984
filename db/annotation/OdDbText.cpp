#include "db/annotation/OdDbText.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbText, OdDbEntity, OdDbTextImpl, u"AcDbText")
