/*
 * Registers OdDbRay as a kind of OdDbCurve with its record type.
 */
#include "db/entities/OdDbRay.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRay, OdDbCurve, OdDbRayImpl, u"AcDbRay")
