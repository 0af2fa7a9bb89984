/*
 * Defines the run-time class of OdDbXline as an OdDbCurve.
 */
#include "db/entities/OdDbXline.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbXline, OdDbCurve, OdDbXlineImpl, u"AcDbXline")
