#include "modeler/entities/OdDbPlaneSurface.h"
#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPlaneSurface, OdDbSurface, OdDbPlaneSurfaceImpl,
                          u"AcDbPlaneSurface")

OdResult OdDbPlaneSurface::planeOf(OdGePlane& plane) const {
  OdGe::Planarity planarity;
  return planeOf(plane, planarity);
}

OdResult OdDbPlaneSurface::planeOf(OdGePlane& plane, OdGe::Planarity& planarity) const {
  assertReadEnabled();
  planarity = OdGe::kPlanar;
  return surfaceImpl()->planeOfRegion(plane);
}
