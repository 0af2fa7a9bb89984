/*
 * Registers OdDbSolid as an entity class of its own, not under OdDbTrace.
 */
#include "db/entities/OdDbSolid.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSolid, OdDbEntity, OdDbSolidImpl, u"AcDbSolid")
