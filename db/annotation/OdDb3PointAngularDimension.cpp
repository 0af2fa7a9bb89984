/*
 * One macro binds the class to its parent, data class and name.
 */
#include "db/annotation/OdDb3PointAngularDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3PointAngularDimension, OdDbDimension, OdDb3PointAngularDimensionImpl,
                          u"AcDb3PointAngularDimension")
