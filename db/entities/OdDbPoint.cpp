/*
 * Registers OdDbPoint as a direct entity class with OdDbPointImpl as record.
 */
#include "db/entities/OdDbPoint.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPoint, OdDbEntity, OdDbPointImpl, u"AcDbPoint")
