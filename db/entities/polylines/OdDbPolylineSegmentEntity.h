// One segment of a polyline in its plane as an entity of its own, for explode and for edge
// selection.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector3d.h"

struct OdDbPolylineSegment {
  OdGePoint2d start;
  OdGePoint2d end;
  double bulge = 0.0;
  // Taken as a line whatever the bulge; ends closer than the equal-point tolerance always are,
  // since no arc runs through a single point.
  bool straight = false;
};

// A new line or arc in the plane of `normal` at `elevation`, outside any drawing, with that
// normal and thickness and default properties.
OdDbEntityPtr odDbPolylineSegmentEntity(const OdDbPolylineSegment& segment,
                                        const OdGeVector3d& normal, double elevation,
                                        double thickness);
