/*
 * Defines OdDbMline as a drawing class over OdDbEntity, with OdDbMlineImpl as its record.
 */
#include "db/entities/OdDbMline.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMline, OdDbEntity, OdDbMlineImpl, u"AcDbMline")
