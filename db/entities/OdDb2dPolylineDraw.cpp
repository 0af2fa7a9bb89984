// Drawing and exploding a 2D polyline: both go through a temporary lightweight polyline with the
// same plane, properties, vertices, bulges and widths, so that every rule of width, bulge,
// linetype generation and thickness is the lightweight polyline's.
#include "db/entities/OdDb2dPolyline.h"
#include "db/entities/OdDbPolyline.h"
#include "gi/OdGiCommonDraw.h"

namespace {
// The lightweight form of the polyline's curve vertices (spline frame points left out), or null
// when it has none.
OdDbPolylinePtr lightweightCopy(const OdDb2dPolyline* polyline) {
  OdDbPolylinePtr copy = OdDbPolyline::createObject();
  if (copy->copyFromOldStyle(polyline, true) != eOk || copy->numVerts() == 0)
    return OdDbPolylinePtr();
  return copy;
}
}  // namespace

bool OdDb2dPolyline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  OdDbPolylinePtr copy = lightweightCopy(this);
  if (!copy.isNull()) copy->drawInWorld(worldDraw);
  return true;
}

OdResult OdDb2dPolyline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdDbPolylinePtr copy = lightweightCopy(this);
  if (copy.isNull()) return eDegenerateGeometry;
  return copy->explode(pieces);
}
