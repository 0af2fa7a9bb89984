// What the engine needs of curves: their kind, the parameters where they meet a plane, their
// points and tangents, and the joining of kept intervals over the seam of a closed curve.
#pragma once

#include <memory>
#include <optional>
#include "gi/clipengine/ClipRecords.h"
#include "gi/clipengine/ClipShape.h"

class OdGeCurve3d;

namespace ExClip {

// 21 for lines, rays and segments, 11 for circular arcs, 17 for elliptical arcs, else -1
// (the engine does not clip that curve).
int curveKind(const OdGeCurve3d* curve);

// Inserts the parameters (within the curve's own interval) where the curve meets the plane
// through `origin` with unit `normal`. True when some were found, else whether the curve's
// start lies on the kept side (signed distance above -t).
bool cutCurveByPlane(const ClipCurveRef& curve, const OdGePoint3d& origin,
                     const OdGeVector3d& normal, ClipParamChain& out, double t);

// The point at the parameter (0 when absent) and, when asked, the first derivative there.
OdGePoint3d curvePoint(const ClipCurveRef& curve, std::optional<double> param,
                       OdGeVector3d* derivative = nullptr);

// The curve's parameter interval as the bounds of a clip; absent on an unbounded side.
void curveParamRange(const ClipCurveRef& curve, std::optional<ClipParam>& lower,
                     std::optional<ClipParam>& upper);

// Merges the last and first intervals of a closed curve when they meet at its seam.
void joinSeamIntervals(const ClipCurveRef& curve, ClipIntervalList& list);

// The piece of the curve between two parameters (an unbounded line through the curve when a
// linear curve misses one); null for other kinds, or an arc missing a parameter.
std::unique_ptr<OdGeCurve3d> makeCurvePiece(const OdGeCurve3d& curve, std::optional<double> start,
                                            std::optional<double> end);

}  // namespace ExClip
