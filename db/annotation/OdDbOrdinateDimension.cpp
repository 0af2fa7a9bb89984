/*
 * Defines the ordinate dimension class under its drawing name AcDbOrdinateDimension.
 */
#include "db/annotation/OdDbOrdinateDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbOrdinateDimension, OdDbDimension, OdDbOrdinateDimensionImpl,
                          u"AcDbOrdinateDimension")
