/*
 * Registers OdDbSpline as a kind of OdDbCurve with its record type.
 */
#include "db/entities/OdDbSpline.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSpline, OdDbCurve, OdDbSplineImpl, u"AcDbSpline")
