/*
 * Converts points and arcs from the plane of a normal and elevation to world coordinates, and
 * draws a ready-made polyline primitive in such a plane. The arc conversion builds on the point
 * conversion for its centre. Drawing goes through the shared traits of the draw object: fill type
 * and fill plane are set first, then the primitive is sent.
 */
#include "db/entities/polylines/OdDbPlanarPolyline.h"
#include "db/core/database/OdDbDatabase.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeMatrix3d.h"

OdGePoint3d odDbPlanePointToWorld(const OdGeVector3d& normal, double elevation,
                                  const OdGePoint2d& point) {
  const OdGePoint3d p(point.x, point.y, elevation);
  // For the Z axis the plane axes are the world axes, so the matrix can be skipped: point (2, 3)
  // at elevation 5 is (2, 3, 5).
  if (normal == OdGeVector3d::kZAxis) return p;
  return OdGeMatrix3d::planeToWorld(normal) * p;
}

OdGeCircArc3d odDbPlaneArcToWorld(const OdGeVector3d& normal, double elevation,
                                  const OdGeCircArc2d& arc) {
  const OdGeVector2d r = arc.refVec();
  // The reference is a direction, so its third component is 0 and not the elevation.
  OdGeVector3d reference(r.x, r.y, 0.0);
  if (normal != OdGeVector3d::kZAxis) reference = OdGeMatrix3d::planeToWorld(normal) * reference;
  return OdGeCircArc3d(odDbPlanePointToWorld(normal, elevation, arc.center()),
                       arc.isClockWise() ? -normal : normal, reference, arc.radius(),
                       arc.startAng(), arc.endAng());
}

void odDbDrawPlanarPolyline(OdGiWorldDraw* worldDraw, const OdGiPolyline& polyline,
                            const OdGeVector3d& planeNormal) {
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  OdRxObject* contextDb = worldDraw->drawContext() ? worldDraw->drawContext()->database() : nullptr;
  // Without a context or a database the fill stays on.
  bool fill = true;
  if (contextDb) fill = OdDbDatabase::cast(contextDb)->getFILLMODE();
  traits.assignFillType(fill ? kOdGiFillAlways : kOdGiFillNever);
  traits.assignFillPlane(&planeNormal);
  worldDraw->plainGeometry().drawPline(polyline, 0, 0);
  // The plane is taken back so that later primitives are not filled in it. The fill type is left
  // as set above.
  traits.assignFillPlane(nullptr);
}
