/*
 * Builds section hatches from the B-rep of a region or surface. For each face, the curves of its
 * loops are collected and moved by the B-rep's transformation; the first loop then fixes the
 * plane, and the curves of all its loops are projected into that plane as hatch edges. A plane is
 * known only by its normal and offset: the projection runs through the origin, so the offset
 * travels separately as the hatch's elevation. Sampling serves two ends here, the planarity test
 * and the chords that stand in for curves without an edge kind.
 */
#include "modeler/entities/sections/OdModelerSectionFills.h"
#include <cmath>
#include <memory>
#include <vector>
#include "db/entities/hatches/OdDbHatch.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrFace.h"
#include "modeler/render/OdBrTraversers.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace {

// Samples of a loop for its plane: enough to tell a curved loop from a flat one.
constexpr int kSamplesPerCurve = 16;
// A loop is planar when no sample lies farther from its plane than this share of its size.
constexpr double kFlatness = 1e-6;

using Curves = std::vector<std::unique_ptr<OdGeCurve3d>>;

// The point comes in by value, so the caller's copy stays in world coordinates. Dropping z loses
// nothing for a planar loop: z is the same for all its points and is kept as the elevation.
OdGePoint2d flat(const OdGeMatrix3d& toPlane, OdGePoint3d p) {
  p.transformBy(toPlane);
  return {p.x, p.y};
}
OdGeVector2d flatVector(const OdGeMatrix3d& toPlane, OdGeVector3d v) {
  v.transformBy(toPlane);
  return {v.x, v.y};
}

// Both ends are included, so a bounded curve gives 17 points: over the range 2 to 6, k = 4 falls
// on 3. An unbounded curve gives none and so adds nothing to the plane test or to the edges.
std::vector<OdGePoint3d> samplesOf(const OdGeCurve3d& curve) {
  std::vector<OdGePoint3d> points;
  OdGeInterval range;
  curve.getInterval(range);
  if (!range.isBounded()) return points;
  for (int k = 0; k <= kSamplesPerCurve; ++k)
    points.push_back(curve.evalPoint(range.lowerBound() + range.length() * k / kSamplesPerCurve));
  return points;
}

// The unit normal of the loop by Newell's sum (it turns counter-clockwise about it), and its
// plane's offset along it; false when the loop is not planar or encloses nothing.
bool loopPlane(const Curves& loop, OdGeVector3d& normal, double& offset) {
  std::vector<OdGePoint3d> points;
  for (const auto& curve : loop) {
    std::vector<OdGePoint3d> samples = samplesOf(*curve);
    points.insert(points.end(), samples.begin(), samples.end());
  }
  if (points.size() < 3) return false;
  normal = OdGeVector3d();
  OdGePoint3d low = points.front(), high = points.front();
  // The modulo closes the loop from the last sample to the first. Where one curve ends on the
  // start of the next, the point occurs twice, which is harmless: equal neighbours add zero to the
  // sum.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[(i + 1) % points.size()];
    normal += OdGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                           (a.x - b.x) * (a.y + b.y));
    low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
    high.set(std::max(high.x, a.x), std::max(high.y, a.y), std::max(high.z, a.z));
  }
  const double size = low.distanceTo(high);
  // The sum's length is twice the enclosed area, 2 for a unit square, so it is compared with the
  // squared size and the test does not depend on scale. The negated comparison also turns away NaN
  // and a loop shrunk to a point, before normalize() could divide by zero.
  if (!(normal.length() > 1e-12 * size * size)) return false;
  normal.normalize();
  offset = normal.dotProduct(points.front() - OdGePoint3d::kOrigin);
  for (const OdGePoint3d& p : points)
    if (std::fabs(normal.dotProduct(p - OdGePoint3d::kOrigin) - offset) > kFlatness * size)
      return false;
  return true;
}

// The curve as hatch edges in the plane: lines, circular and elliptical arcs, NURBS curves as
// splines, anything else as the chords of its samples.
void appendEdges(const OdGeCurve3d& curve, const OdGeMatrix3d& toPlane,
                 std::vector<OdDbHatchEdge>& edges) {
  if (curve.type() == OdGe::kCircArc3d) {
    const auto& arc = static_cast<const OdGeCircArc3d&>(curve);
    // The arc goes over as its two half-axis vectors rather than as a radius. If its normal points
    // against the hatch plane's, the projected pair turns the other way, so the direction of
    // travel survives the projection.
    const OdGeVector3d u = arc.refVec() * arc.radius();
    const OdGeVector3d v = arc.normal().crossProduct(arc.refVec()) * arc.radius();
    edges.push_back(odDbHatchLoops::ellipticalEdge(flat(toPlane, arc.center()),
                                                   flatVector(toPlane, u), flatVector(toPlane, v),
                                                   arc.startAng(), arc.endAng()));
    return;
  }
  if (curve.type() == OdGe::kEllipArc3d) {
    const auto& arc = static_cast<const OdGeEllipArc3d&>(curve);
    edges.push_back(odDbHatchLoops::ellipticalEdge(
        flat(toPlane, arc.center()), flatVector(toPlane, arc.majorAxis() * arc.majorRadius()),
        flatVector(toPlane, arc.minorAxis() * arc.minorRadius()), arc.startAng(), arc.endAng()));
    return;
  }
  if (curve.type() == OdGe::kNurbCurve3d) {
    const auto& nurbs = static_cast<const OdGeNurbCurve3d&>(curve);
    OdDbHatchEdge edge;
    edge.kind = 4;
    edge.degree = nurbs.degree();
    edge.rational = nurbs.isRational();
    for (int k = 0; k < nurbs.knots().length(); ++k) edge.knots.push_back(nurbs.knots()[k]);
    // Moving the control points moves the whole curve, since the map is affine; knots and weights
    // carry over unchanged.
    for (int i = 0; i < nurbs.numControlPoints(); ++i) {
      edge.controlPoints.push_back(flat(toPlane, nurbs.controlPointAt(i)));
      if (edge.rational) edge.weights.push_back(nurbs.weightAt(i));
    }
    edges.push_back(edge);
    return;
  }
  // Lines, and the chords of what no edge kind holds.
  std::vector<OdGePoint3d> ends;
  // A segment needs just its two ends; sampling it would split it into 16 collinear edges.
  if (curve.type() == OdGe::kLineSeg3d) {
    OdGeInterval range;
    curve.getInterval(range);
    ends = {curve.evalPoint(range.lowerBound()), curve.evalPoint(range.upperBound())};
  } else {
    ends = samplesOf(curve);
  }
  // Writing the test as i + 1 < size keeps an empty list from wrapping the unsigned count.
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    OdDbHatchEdge edge;
    edge.start = flat(toPlane, ends[i]);
    edge.end = flat(toPlane, ends[i + 1]);
    edges.push_back(edge);
  }
}

// Gives null for a null entity as well, since dynamic_cast passes null through.
OdModelerGeometry* modelOf(const OdDbEntity* entity) {
  if (const auto* region = dynamic_cast<const OdDbRegion*>(entity)) return region->modelerObject();
  if (const auto* surface = dynamic_cast<const OdDbSurface*>(entity))
    return surface->modelerObject();
  return nullptr;
}

}  // namespace

int odAppendSectionFills(const OdDbEntity* entity, OdDbDatabase* database,
                         OdRxObjectPtrArray& fills) {
  OdModelerGeometry* model = modelOf(entity);
  OdBrBrep brep;
  // A result of 0 therefore also covers an entity without a model or B-rep, not just one whose
  // faces are all planar.
  if (!model || !model->getBrep(brep)) return 0;
  OdGeMatrix3d placement;
  const bool placed = brep.getTransformation(placement);
  int curved = 0;
  OdBrBrepFaceTraverser faces;
  if (faces.setBrep(brep) != odbrOK) return 0;
  for (; !faces.done(); faces.next()) {
    std::vector<Curves> loops;
    OdBrFaceLoopTraverser faceLoops;
    if (faceLoops.setFace(faces.getFace()) != odbrOK) continue;
    for (; !faceLoops.done(); faceLoops.next()) {
      Curves curves;
      OdBrLoopEdgeTraverser edges;
      if (edges.setLoop(faceLoops.getLoop()) != odbrOK) continue;
      for (; !edges.done(); edges.next())
        if (std::unique_ptr<OdGeCurve3d> curve = edges.getOrientedCurve()) {
          // This has to happen before loopPlane runs, so that the normal, the offset and the edges
          // share one coordinate system.
          if (placed) curve->transformBy(placement);
          curves.push_back(std::move(curve));
        }
      if (!curves.empty()) loops.push_back(std::move(curves));
    }
    // A face that yields no curves is passed over without being counted as curved.
    if (loops.empty()) continue;
    OdGeVector3d normal;
    double offset = 0.0;
    // The first loop alone decides for the face. A loop that encloses no area fails here too and
    // is counted with the curved ones.
    if (!loopPlane(loops.front(), normal, offset)) {
      ++curved;
      continue;
    }
    OdGeMatrix3d planeToWorld;
    planeToWorld.setToPlaneToWorld(normal);
    const OdGeMatrix3d toPlane = planeToWorld.inverse();
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    if (database) hatch->applyDatabaseCurrentProperties(database);
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_normal = normal;
    // The plane's point nearest the origin, seen in plane coordinates, has the elevation as its z:
    // normal (0, 0, 1) with offset 5 gives 5. Values within 1e-10 are taken as rounding noise and
    // leave the elevation at its default.
    OdGePoint3d onPlane = OdGePoint3d::kOrigin + normal * offset;
    onPlane.transformBy(toPlane);
    if (std::fabs(onPlane.z) > 1e-10) impl->m_elevation = onPlane.z;
    for (std::size_t k = 0; k < loops.size(); ++k) {
      std::vector<OdDbHatchEdge> edges;
      for (const auto& curve : loops[k]) appendEdges(*curve, toPlane, edges);
      hatch->addEdgeBoundaryLoop(
          k == 0 ? OdDbHatchLoop::kExternal | OdDbHatchLoop::kOutermost : OdDbHatchLoop::kExternal,
          edges);
    }
    fills.push_back(OdRxObjectPtr(hatch.get()));
  }
  return curved;
}
