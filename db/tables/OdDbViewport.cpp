/*
 * Ties the viewport entity class to its impl type.
 */
#include "db/tables/OdDbViewport.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewport, OdDbEntity, OdDbViewportImpl, u"AcDbViewport")
