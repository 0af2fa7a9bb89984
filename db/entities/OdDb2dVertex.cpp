#include "db/entities/OdDb2dVertex.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2dVertex, OdDbVertex, OdDb2dVertexImpl, u"AcDb2dVertex")
