#pragma once
// Ge curve helpers of the edge code: reversing an edge's Ge curve in place, by its kind, and
// filling a caller's Ge curve from a made one.
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

// Runs the curve the other way through the same points: lines and ellipses by their own
// reversal, NURBS curves by reverseNurbCurve, composite curves by reversing the order of the
// pieces and each piece, any other kind by the platform's parameter reversal.
void reverseGeCurve(OdGeCurve3d& curve);
// Control points, weights and knots in reverse order, the knots negated; the interval becomes
// [-upper, -lower] unless it already spans the new knots.
void reverseNurbCurve(OdGeNurbCurve3d& curve);
// Copies `from` into `into` when both are of the same Ge kind; false otherwise.
bool copyGeCurveInto(OdGeCurve3d& into, const OdGeCurve3d& from);

}  // namespace ACIS
