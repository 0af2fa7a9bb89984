#include "db/entities/OdDb2dPolyline.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2dPolyline, OdDbCurve, OdDb2dPolylineImpl, u"AcDb2dPolyline")
