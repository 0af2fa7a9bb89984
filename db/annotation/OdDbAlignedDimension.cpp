/*
 * One macro joins the class to its parent, data and name.
 */
#include "db/annotation/OdDbAlignedDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAlignedDimension, OdDbDimension, OdDbAlignedDimensionImpl,
                          u"AcDbAlignedDimension")
