/*
 * Defines the body as an entity whose record is OdDbBodyImpl.
 */
#include "db/entities/OdDbBody.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBody, OdDbEntity, OdDbBodyImpl, u"AcDbBody")
