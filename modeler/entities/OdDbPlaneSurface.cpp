#include "modeler/entities/OdDbPlaneSurface.h"
#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPlaneSurface, OdDbSurface, OdDbPlaneSurfaceImpl,
                          u"AcDbPlaneSurface")
