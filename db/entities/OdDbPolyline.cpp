/*
 * Registers OdDbPolyline as a kind of OdDbCurve with its record type.
 */
#include "db/entities/OdDbPolyline.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyline, OdDbCurve, OdDbPolylineImpl, u"AcDbPolyline")
