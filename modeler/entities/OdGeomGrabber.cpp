#include "modeler/entities/OdGeomGrabber.h"
#include <cmath>
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdError.h"

wrWire& OdGeomGrabberWires::newWire() {
  wrWire& wire = m_target.emplace_back();
  wire.faceIndex = (m_currentMarker - 1) / -4;
  wire.color = m_realTraits.currentTrueColor();
  return wire;
}

void OdGeomGrabberWires::recordCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                         const OdGePoint3d& p3) {
  wrWire& wire = newWire();
  wire.kind = 2;
  wire.points = {p1, p2, p3};
}

void OdGeomGrabberWires::recordCircle(const OdGePoint3d& center, double radius,
                                      const OdGeVector3d& normal) {
  // A circle the geometry library cannot make (zero or non-finite normal) is passed on for the
  // real geometry to judge, but there is no wire to keep for it.
  OdGeCircArc3d circle;
  try {
    circle.set(center, normal, radius);
  } catch (const OdError&) {
    return;
  }
  wrWire& wire = newWire();
  wire.kind = 2;
  wire.points = {circle.evalPoint(-OdaPI), circle.evalPoint(-OdaPI / 3.0),
                 circle.evalPoint(OdaPI / 3.0)};
}

void OdGeomGrabberWires::recordArc3pt(const OdGePoint3d& start, const OdGePoint3d& middle,
                                      const OdGePoint3d& end) {
  wrWire& wire = newWire();
  wire.kind = 3;
  wire.points = {start, middle, end};
}

void OdGeomGrabberWires::recordArc(const OdGePoint3d& center, double radius,
                                   const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                   double sweepAngle) {
  OdGeCircArc3d arc;
  try {
    arc.set(center, normal, startVector, radius, 0.0, sweepAngle);
  } catch (const OdError&) {
    return;
  }
  OdGeInterval interval;
  arc.getInterval(interval);
  const double s = interval.lowerBound(), e = interval.upperBound();
  wrWire& wire = newWire();
  wire.kind = 3;
  wire.points = {arc.evalPoint(s), arc.evalPoint((s + e) / 2.0), arc.evalPoint(e)};
}

void OdGeomGrabberWires::recordPolyline(OdInt32 count, const OdGePoint3d* points) {
  wrWire& wire = newWire();
  wire.kind = 1;
  if (count > 0 && points) wire.points.assign(points, points + count);
}

void OdGeomGrabberWires::recordNurbs() { newWire().kind = 4; }
