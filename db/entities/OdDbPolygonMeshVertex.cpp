/*
 * Registers OdDbPolygonMeshVertex as a kind of OdDbVertex with its record type.
 */
#include "db/entities/OdDbPolygonMeshVertex.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolygonMeshVertex, OdDbVertex, OdDbPolygonMeshVertexImpl,
                          u"AcDbPolygonMeshVertex")
