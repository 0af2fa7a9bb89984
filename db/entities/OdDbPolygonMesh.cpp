/*
 * Registers OdDbPolygonMesh as a direct entity class with its record type.
 */
#include "db/entities/OdDbPolygonMesh.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolygonMesh, OdDbEntity, OdDbPolygonMeshImpl, u"AcDbPolygonMesh")
