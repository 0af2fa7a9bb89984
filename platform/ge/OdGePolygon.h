#pragma once
// Small operations on polygons given as point lists (closed implicitly: the last point joins
// the first).
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePlane.h"

// ½ Σ (x_i·y_(i+1) − x_(i+1)·y_i): positive for a counter-clockwise polygon; 0 when empty.
double odgePolygonSignedArea(const OdGePoint2d* points, unsigned count);
double odgePolygonSignedArea(const OdGePoint2dArray& points);

// The unit normal of a 3D polygon: the sum of the cross products of the fan from the first
// point, normalised (equal to Newell's normal for a closed polygon). False, normal zero, when
// the polygon encloses no area.
bool odgePolygonNormal(const OdGePoint3d* points, unsigned count, OdGeVector3d& normal);
bool odgePolygonNormal(const OdGePoint3dArray& points, OdGeVector3d& normal);

// 1 inside, 0 outside, -1 within the tolerance of the boundary (even-odd rule).
int odgePointInPolygon(const OdGePoint2d& point, const OdGePoint2d* polygon, unsigned count,
                       const OdGeTol& tol = OdGeContext::gTol);

// True when two edges that are not neighbours meet, or two neighbours overlap beyond their
// shared vertex (a polygon that doubles back). Repeated consecutive points are ignored.
bool odgeIsPolygonSelfIntersecting(const OdGePoint2d* points, unsigned count,
                                   const OdGeTol& tol = OdGeContext::gTol);
bool odgeIsPolygonSelfIntersecting(const OdGePoint2dArray& points, const OdGeTol& tol = OdGeContext::gTol);

// Makes the crossings of a self-intersecting polygon explicit: every point where two sides
// that are not neighbours cross is inserted after the first point of both sides (in order
// along the side). Collinear overlaps are left as they are. Returns the number of crossings.
unsigned odgeInsertSelfIntersections(const OdGePoint2d* points, unsigned count, OdGePoint2dArray& result,
                                     const OdGeTol& tol = OdGeContext::gTol);

// Keeps the part of the polygon on the side of the line through `linePoint` that `insideNormal`
// points to (points on the line are kept). One pass of Sutherland-Hodgman: a concave polygon
// cut into several pieces comes back as one polygon joined along the line.
void odgeClipPolygonByHalfPlane(const OdGePoint2d* points, unsigned count, const OdGePoint2d& linePoint,
                                const OdGeVector2d& insideNormal, OdGePoint2dArray& result);
// The same in 3D against a plane: keeps the side the plane's normal points to.
void odgeClipPolygonByPlane(const OdGePoint3d* points, unsigned count, const OdGePlane& plane,
                            OdGePoint3dArray& result);
