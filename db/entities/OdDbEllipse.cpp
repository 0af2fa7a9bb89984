/*
 * Binds OdDbEllipse, with OdDbEllipseImpl holding its data, to the class name AcDbEllipse.
 */
#include "db/entities/OdDbEllipse.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbEllipse, OdDbCurve, OdDbEllipseImpl, u"AcDbEllipse")
