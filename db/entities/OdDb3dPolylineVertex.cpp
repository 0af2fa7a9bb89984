/*
 * Defines OdDb3dPolylineVertex as a drawing class on OdDbVertex.
 */
#include "db/entities/OdDb3dPolylineVertex.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3dPolylineVertex, OdDbVertex, OdDb3dPolylineVertexImpl,
                          u"AcDb3dPolylineVertex")
