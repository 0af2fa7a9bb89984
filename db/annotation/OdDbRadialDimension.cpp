#include "db/annotation/OdDbRadialDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimension, OdDbDimension, OdDbRadialDimensionImpl,
                          u"AcDbRadialDimension")
