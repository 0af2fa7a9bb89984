/*
 * One macro ties the class to its parent, data class and name.
 */
#include "db/annotation/OdDb2LineAngularDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2LineAngularDimension, OdDbDimension, OdDb2LineAngularDimensionImpl,
                          u"AcDb2LineAngularDimension")
