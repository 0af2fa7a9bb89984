/*
 * Defines the hatch's class and ties it to its record type.
 */
#include "db/entities/hatches/OdDbHatch.h"
#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbHatch, OdDbEntity, OdDbHatchImpl, u"AcDbHatch")
