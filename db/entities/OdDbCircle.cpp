/*
 * Defines the circle as a curve whose record is OdDbCircleImpl.
 */
#include "db/entities/OdDbCircle.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbCircle, OdDbCurve, OdDbCircleImpl, u"AcDbCircle")
