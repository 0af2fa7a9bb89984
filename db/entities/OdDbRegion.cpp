/*
 * Registers OdDbRegion as a direct entity class with its record type.
 */
#include "db/entities/OdDbRegion.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRegion, OdDbEntity, OdDbRegionImpl, u"AcDbRegion")
