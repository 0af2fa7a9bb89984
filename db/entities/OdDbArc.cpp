/*
 * Defines the arc as a curve whose record is OdDbArcImpl.
 */
#include "db/entities/OdDbArc.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbArc, OdDbCurve, OdDbArcImpl, u"AcDbArc")
