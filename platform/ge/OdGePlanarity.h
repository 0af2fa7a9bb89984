#pragma once
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePlane.h"

// What a set of points spans, within the tolerance's equal-point distance:
// - kLinear: all points on one line (or one point); `plane` is some plane through that line;
// - kPlanar: all on one plane but not one line; `plane` is that plane (origin the first point);
// - kNonPlanar: neither; `plane` is the best three-point plane tried.
// An empty set counts as linear with the XY plane.
OdGe::Planarity odgeCalculatePlanarity(const OdGePoint3d* points, unsigned count, OdGePlane& plane,
                                       const OdGeTol& tol = OdGeContext::gTol);
OdGe::Planarity odgeCalculatePlanarity(const OdGePoint3dArray& points, OdGePlane& plane,
                                       const OdGeTol& tol = OdGeContext::gTol);

// Plane fit of a point set: kOk (planar; `plane` set), kNonCoplanarGeometry (12: a point lies
// off the plane), kDegenerateGeometry (13: no points, or all on one line) or kSingularPoint
// (14: all points coincide).
OdGe::ErrorCondition odgeFitPlane(const OdGePoint3d* points, unsigned count, OdGePlane& plane,
                                  const OdGeTol& tol = OdGeContext::gTol);
