/*
 * Defines OdDb3dSolid as a drawing class based directly on OdDbEntity.
 */
#include "db/entities/OdDb3dSolid.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3dSolid, OdDbEntity, OdDb3dSolidImpl, u"AcDb3dSolid")
