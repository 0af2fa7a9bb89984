// The entity the geometry benchmarks draw: four mixed primitives (a line, a five-point polyline,
// a circle, an arc), the polyline with a normal when one is given.
#pragma once

#include "gi/OdGiCommonDraw.h"

constexpr int kKxMixedPrimitives = 4;

inline void kxDrawMixed(OdGiWorldDraw& wd, const OdGeVector3d* polylineNormal = nullptr) {
  static const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0)};
  static const OdGePoint3d poly[5] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0),
                                      OdGePoint3d(1, 1, 0), OdGePoint3d(0, 1, 0),
                                      OdGePoint3d(0, 2, 0)};
  OdGiWorldGeometry& g = wd.worldGeometry();
  g.drawPolyline(2, line);
  g.drawPolyline(5, poly, polylineNormal);
  g.drawCircle(OdGePoint3d(3, 3, 0), 2.0, OdGeVector3d::kZAxis);
  g.drawCircularArc(OdGePoint3d(3, 3, 0), 2.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.5);
}
