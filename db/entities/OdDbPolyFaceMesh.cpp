/*
 * Registers OdDbPolyFaceMesh as a direct entity class with its record type.
 */
#include "db/entities/OdDbPolyFaceMesh.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyFaceMesh, OdDbEntity, OdDbPolyFaceMeshImpl, u"AcDbPolyFaceMesh")
