/*
 * Defines OdDb3dPolyline as a drawing class on OdDbCurve, with its record type.
 */
#include "db/entities/OdDb3dPolyline.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3dPolyline, OdDbCurve, OdDb3dPolylineImpl, u"AcDb3dPolyline")
