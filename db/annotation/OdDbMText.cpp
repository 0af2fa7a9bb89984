/*
 * Registers multiline text as a drawing class with its record.
 */
#include "db/annotation/OdDbMText.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMText, OdDbEntity, OdDbMTextImpl, u"AcDbMText")
