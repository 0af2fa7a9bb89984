// The corner and join computations of wide lightweight polylines. They are free so that an
// extents accumulator can bound wide polylines exactly as the simplifier draws them.
#pragma once

#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGePoint3d.h"

class OdGiGeometrySimplifier;
class OdGiPolyline;

// The four corners of a straight segment with full widths at its start and end, at elevation z:
// 0 start right, 1 start left, 2 end left, 3 end right. `corners` has room for five points.
void odGiPlineSegmentCorners(const OdGeLineSeg2d& segment, double startWidth, double endWidth,
                             double elevation, OdGePoint3d* corners);
// Segment b's corners, with corners 2 and 3 mitred against straight segment c when the join is
// accepted (true).
bool odGiPlineLineLineJoin(OdGiGeometrySimplifier& simplifier, const OdGiPolyline& pline,
                           unsigned b, unsigned c, OdGePoint3d* corners);
// The start corners of straight segment c where it follows arc b.
bool odGiPlineArcLineJoin(OdGiGeometrySimplifier& simplifier, const OdGiPolyline& pline,
                          const OdGeCircArc2d& arcB, unsigned b, unsigned c,
                          OdGePoint3d* startCorners);
// Segment b's corners, with corners 2 and 3 on the radial line of arc c's start when accepted.
bool odGiPlineLineArcJoin(OdGiGeometrySimplifier& simplifier, const OdGiPolyline& pline, unsigned b,
                          unsigned c, OdGePoint3d* corners);
// n arc samples become 2n points: the outer side in order, then the inner side backwards.
void odGiWidenArcPoints(OdGePoint3dArray& samples, double startWidth, double endWidth,
                        double radius, const OdGePoint3d& center);
