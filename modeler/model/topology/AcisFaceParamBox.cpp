// The parameter boxes of faces on unbounded surfaces: planes get both ranges, cones and
// cylinders their axial range, from the extremes of the face's boundary. They are worked out
// once, on the first surface request, so that the renderer can bound and tessellate the face.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeEllipCone.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

namespace {

// The points of the arc that can be furthest along the directions: its ends and, for each
// direction, the arc's own extremes along it and against it when they lie on the arc. (The
// corners of the curve's box would do for a plane, but projected onto a cone they can fall
// short of the face's rim and cut it off.)
void ellipseExtremeCandidates(const OdGeEllipArc3d& arc, const OdGeVector3d* directions, int count,
                              std::vector<OdGePoint3d>& candidates) {
  candidates.push_back(arc.evalPoint(arc.startAng()));
  candidates.push_back(arc.evalPoint(arc.endAng()));
  const double start = arc.startAng(), sweep = arc.endAng() - arc.startAng();
  for (int i = 0; i < count; ++i) {
    const double along = arc.majorRadius() * directions[i].dotProduct(arc.majorAxis());
    const double across = arc.minorRadius() * directions[i].dotProduct(arc.minorAxis());
    if (along == 0.0 && across == 0.0) continue;
    const double top = std::atan2(across, along);
    for (double angle : {top, top + OdaPI}) {
      const double offset = std::fmod(std::fmod(angle - start, Oda2PI) + Oda2PI, Oda2PI);
      if (offset <= sweep) candidates.push_back(arc.evalPoint(start + offset));
    }
  }
}

bool knownPosition(const Vertex* vertex, OdGePoint3d& position) {
  if (!vertex) return false;
  try {
    position = vertex->position();
  } catch (const ABException&) {
    return false;
  }
  return true;
}

}  // namespace

void Face::boundaryExtremes(const OdGeVector3d* directions, int count, OdGePoint3d* points) const {
  double best[4];
  count = std::min(count, 4);
  std::fill(best, best + 4, -HUGE_VAL);
  auto offer = [&](const OdGePoint3d& candidate) {
    for (int i = 0; i < count; ++i) {
      const double along = directions[i].dotProduct(candidate.asVector());
      if (along > best[i]) {
        best[i] = along;
        points[i] = candidate;
      }
    }
  };
  const int limit = acisWalkLimit(file());
  Loop* firstLoop = loop();
  int loopSteps = 0;
  for (Loop* l = firstLoop; l && loopSteps <= limit; ++loopSteps) {
    Coedge* start = l->startCoedge();
    int steps = 0;
    for (Coedge* c = start; c && steps <= limit; ++steps) {
      if (Edge* edge = c->edge()) {
        const int kind = edge->curveKind();
        std::unique_ptr<OdGeCurve3d> curve =
            kind == 17 || kind == 42 ? edge->edgeCurve(0) : nullptr;
        if (auto* ellipse = dynamic_cast<OdGeEllipArc3d*>(curve.get())) {
          std::vector<OdGePoint3d> candidates;
          ellipseExtremeCandidates(*ellipse, directions, count, candidates);
          for (const OdGePoint3d& candidate : candidates) offer(candidate);
        } else if (auto* nurbs = dynamic_cast<OdGeNurbCurve3d*>(curve.get())) {
          for (int i = 0; i < nurbs->numControlPoints(); ++i) offer(nurbs->controlPointAt(i));
        } else {
          // The start vertex wins a tie: it is offered first. A straight edge offers its end
          // too; vertices without a point offer nothing.
          OdGePoint3d p;
          if (knownPosition(edge->startVertex(), p)) offer(p);
          if (kind == 23 && knownPosition(edge->endVertex(), p)) offer(p);
        }
      }
      c = c->next();
      if (c == start) break;
    }
    l = l->nextLoop();
    if (l == firstLoop) break;
  }
}

void Face::ensurePlaneParamBox() {
  if (m_uBounded && m_vBounded) return;
  auto* plane = dynamic_cast<PlaneDef*>(surfaceDefinition());
  if (!plane) return;
  const OdGePlane frame = plane->gePlane();
  const OdGeVector3d u = frame.uAxis(), v = frame.vAxis();
  const OdGeVector3d directions[4] = {u, -u, v, -v};
  const double unset = std::numeric_limits<double>::quiet_NaN();
  OdGePoint3d points[4];
  std::fill(points, points + 4, OdGePoint3d(unset, unset, unset));
  boundaryExtremes(directions, 4, points);
  double uMin = HUGE_VAL, uMax = -HUGE_VAL, vMin = HUGE_VAL, vMax = -HUGE_VAL;
  for (const OdGePoint3d& p : points) {
    if (std::isnan(p.x)) continue;
    const OdGePoint2d uv = frame.paramOf(p);
    uMin = std::min(uMin, uv.x);
    uMax = std::max(uMax, uv.x);
    vMin = std::min(vMin, uv.y);
    vMax = std::max(vMax, uv.y);
  }
  // A boundary without extent both ways (none, a point, or points on one line) bounds no area:
  // the plane stays unbounded.
  if (!(uMin < uMax) || !(vMin < vMax) || !std::isfinite(uMax - uMin) ||
      !std::isfinite(vMax - vMin))
    return;
  const double du = (uMax - uMin) / 100.0, dv = (vMax - vMin) / 100.0;
  setURange(uMin - du, uMax + du);
  setVRange(vMin - dv, vMax + dv);
}

void Face::ensureConeAxialRange() {
  if (m_uBounded) return;
  auto* cone = dynamic_cast<ConeDef*>(surfaceDefinition());
  if (!cone) return;
  const OdGeSurface& surface = cone->platformSurface();
  OdGeVector3d axis = cone->axis();
  if (axis.normalizeGetLength() == 0.0) return;
  const OdGeVector3d directions[2] = {axis, -axis};
  const double unset = std::numeric_limits<double>::quiet_NaN();
  OdGePoint3d points[2] = {OdGePoint3d(unset, unset, unset), OdGePoint3d(unset, unset, unset)};
  boundaryExtremes(directions, 2, points);
  if (std::isnan(points[0].x) || std::isnan(points[1].x)) return;
  const double a0 = surface.paramOf(points[0]).x, a1 = surface.paramOf(points[1]).x;
  const double low = std::min(a0, a1), high = std::max(a0, a1);
  if (!(low < high) || !std::isfinite(high - low)) return;
  const double m = (high - low) / 100.0;
  double lower = low - m, upper = high + m;
  const int kind = cone->geSurfaceKind();
  if (kind == 32 || kind == 73) {
    // A boundary within a hundredth of the range from the apex ends exactly there.
    const auto& ge = static_cast<const OdGeEllipCone&>(surface);
    const double apex = surface.paramOf(ge.apex()).x;
    if (std::fabs(high - apex) <= m) upper = apex;
    if (std::fabs(low - apex) <= m) lower = apex;
  }
  setURange(lower, upper);
}

}  // namespace ACIS
