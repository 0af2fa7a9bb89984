// Small functions the wire drawing, the shaded path and the edge samples share: the parameter
// interval of an edge on its curve, the period of a closed curve, moving a parameter pair by
// whole periods, where a (u, v) point lies in a surface's domain, the face's orientation flip
// in parameter space, and the check that decides whether a coedge's parameter-space curve
// (pcurve) can be trusted for its edge.
#pragma once

#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "modeler/render/wrSurface.h"
#include "platform/ge/OdGeNurbCurve2d.h"

// The edge's parameters on its curve, from its first to its second vertex in curve direction
// and moved into the curve's period; the curve's interval for an edge without vertices.
bool edgeInterval(const OdBrEdge& edge, const OdGeCurve3d& curve, double& t0, double& t1);

// True for a closed curve, with its period (also set for an open NURBS curve: its knot span).
bool curvePeriod(const OdGeCurve3d& curve, double* period);

// Moves the pair by whole periods into the curve's interval shrunk by margin at both ends;
// nothing for a period within 1e-10 of 0.
void shiftIntoInterval(const OdGeInterval& interval, double period, double& t0, double& t1,
                       double margin);
void shiftIntoInterval(const OdGeCurve2d& curve, double period, double& t0, double& t1,
                       double margin);
// The old t0 minus the new one after shifting with margin 0.
double shiftOffset(const OdGeCurve2d& curve, double period, double t0, double t1);

// For a closed NURBS curve, t moved into its knot range; otherwise t.
double normaliseNurbsParam(const OdGeCurve3d& curve, double t);

// Within the envelope (1e-8 to spare) in each direction that is not closed.
bool insideEnvelope(const OdGeSurface& surface, const OdGePoint2d& uv);

bool onSeam(const wrParamDomain& domain, const OdGePoint2d& uv, double tol);
bool onUSeam(const wrParamDomain& domain, const OdGePoint2d& uv, double tol);
bool onVSeam(const wrParamDomain& domain, const OdGePoint2d& uv, double tol);
bool atDomainCorner(const OdGeSurface& surface, const OdGePoint2d& uv, double tol);
// 3 on a seam and a pole, 1 on a seam only, 2 on a pole only, 4 on neither.
int classifyPoint(const wrParamDomain& domain, const OdGePoint2d& uv, double tol);

bool triangleHasArea(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c,
                     const OdGeTol& tol);
void surfacePoint(OdGePoint3d& point, const OdGeSurface& surface, const OdGePoint2d& uv);

// Whether the normal of a face on the surface (the surface's normal, or its opposite when the
// face is not oriented to it) lies along du x dv: then the face's loops run counter-clockwise
// in (u, v).
bool wrFaceNormalAlongDuDv(const OdGeSurface& surface, bool orientedToSurface);

// Whether the face's loops run the other way round in parameter space than in 3D.
bool paramOrientationFlip(const wrSurface& adapter);

// Whether the pcurve lands on the surface at the edge's inner points, in the edge's direction;
// a pcurve that runs the other way is tried reversed, and is left reversed.
bool paramCurveMatchesEdge(const OdBrEdge& edge, const OdGeCurve3d* curve, OdGeNurbCurve2d& pcurve,
                           const OdGeSurface& surface);

// The pcurve of the coedge under the traverser's cursor, checked against its edge: true and
// status 0 on a match, false and status 3013 otherwise; false with status untouched when the
// coedge has no pcurve. Without a curve the edge's own is used.
bool coedgeParamCurve(const OdBrLoopEdgeTraverser& coedges, const OdBrEdge& edge,
                      const OdGeCurve3d* curve, const OdGeSurface& surface, OdGeNurbCurve2d& pcurve,
                      int& status);

// True when every coedge of every loop of the face (loops without edges aside) has a pcurve
// that matches its edge.
bool wrCheckFaceParamCurves(const OdBrFace& face, const OdGeSurface& surface,
                            OdGeNurbCurve2d& scratchPcurve);
