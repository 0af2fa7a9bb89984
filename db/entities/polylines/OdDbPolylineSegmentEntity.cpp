/*
 * Turns one planar segment, given by two points and a bulge, into a line or arc entity in world
 * coordinates. The plane's normal and elevation place the points, while arc angles stay measured
 * within the plane.
 */
#include "db/entities/polylines/OdDbPolylineSegmentEntity.h"
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeGbl.h"
#include "platform/ge/OdGeMatrix3d.h"

OdDbEntityPtr odDbPolylineSegmentEntity(const OdDbPolylineSegment& segment,
                                        const OdGeVector3d& normal, double elevation,
                                        double thickness) {
  // The elevation shift applies first, along the plane's own Z axis, then the turn into world
  // axes. With normal (0,0,1) and elevation 5, point (1,2) becomes (1,2,5).
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal) *
                               OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, elevation));
  auto world = [&](const OdGePoint2d& p) { return toWorld * OdGePoint3d(p.x, p.y, 0.0); };
  if (segment.straight ||
      segment.start.distanceTo(segment.end) / 2.0 <= OdGeContext::gTol.equalPoint()) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(world(segment.start));
    line->setEndPointValue(world(segment.end));
    line->setThicknessValue(thickness);
    line->setNormalValue(normal);
    return line;
  }
  OdGeCircArc2d arc;
  arc.set(segment.start, segment.end, segment.bulge);
  const double ref = std::atan2(arc.refVec().y, arc.refVec().x);
  double start = arc.startAng() + ref;
  double end = arc.endAng() + ref;
  // An arc entity runs counterclockwise, so a clockwise arc has its angles negated and its ends
  // swapped. With ref 0 and angles 0 to 1.57, it becomes -1.57 to 0.
  if (arc.isClockWise()) {
    start = ref - arc.endAng();
    end = ref - arc.startAng();
  }
  OdDbArcPtr arcEntity = OdDbArc::createObject();
  arcEntity->setNormalValue(normal);
  arcEntity->setCenterPoint(world(arc.center()));
  arcEntity->setRadiusValue(arc.radius());
  arcEntity->setStartAngleValue(start);
  arcEntity->setEndAngleValue(end);
  arcEntity->setThicknessValue(thickness);
  return arcEntity;
}
