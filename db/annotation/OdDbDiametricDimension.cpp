#include "db/annotation/OdDbDiametricDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDiametricDimension, OdDbDimension, OdDbDiametricDimensionImpl,
                          u"AcDbDiametricDimension")
