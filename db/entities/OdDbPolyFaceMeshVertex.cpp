#include "db/entities/OdDbPolyFaceMeshVertex.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyFaceMeshVertex, OdDbVertex, OdDbPolyFaceMeshVertexImpl,
                          u"AcDbPolyFaceMeshVertex")
