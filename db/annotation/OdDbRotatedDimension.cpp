/*
 * Defines the rotated dimension class under its drawing name AcDbRotatedDimension.
 */
#include "db/annotation/OdDbRotatedDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRotatedDimension, OdDbDimension, OdDbRotatedDimensionImpl,
                          u"AcDbRotatedDimension")
