/*
 * Registers OdDbShape as a direct entity class with its record type.
 */
#include "db/entities/OdDbShape.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbShape, OdDbEntity, OdDbShapeImpl, u"AcDbShape")
