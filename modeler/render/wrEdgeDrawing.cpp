/*
 * Sends a B-rep's edges to a geometry sink, walking either its edge list or the loops of its
 * faces. The list walks share drawEdgesWhere, which hands the edges its predicate accepts to
 * wrDrawMarkedEdge and on to wrDrawEdgeCurve; the loop walk goes through wrDrawLoopCoedge, which
 * heeds the coedge's direction. Both first build a wrEdgeDrawingSetup, because the placement has
 * to be pushed before the scale is read and before anything is drawn. Results travel back as
 * wrEdgeOutcome, and kUnreadable or an exception puts the edge into wrUndrawnEdges, whose size is
 * the answer.
 */
#include "modeler/render/wrEdgeDrawing.h"
#include <cmath>
#include <numbers>
#include "gi/OdGiGeometry.h"
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrTraitsGuards.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace {

// What the three drawers share: the geometry sink with the B-rep's placement pushed, and the
// scale by which that placement stretches lengths, so that deviations asked in world units can
// be applied to the model's own coordinates.
class wrEdgeDrawingSetup {
 public:
  // m_placement is built from m_geometry, so the members must stay declared in this order; the
  // scale is read in the body, after the placement has been pushed.
  wrEdgeDrawingSetup(const OdBrBrep& brep, OdGiCommonDraw& drawObject)
      : m_drawObject(drawObject),
        m_geometry(drawObject.plainGeometry()),
        m_placement(brep, &m_geometry) {
    const double scale = m_geometry.modelToWorldMatrix().scale();
    // deviationFor divides by the scale, so a zero, negative or non-finite one is replaced and the
    // placement counts as unscaled.
    m_scale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
  }
  OdGiGeometry& geometry() const { return m_geometry; }
  OdGiSubEntityTraits& traits() const { return m_drawObject.entityTraits(); }
  // A world deviation of 0.1 under a placement that enlarges ten times becomes 0.01 in model
  // units. Reading the start vertex's point may throw, so callers keep this call inside their try
  // block.
  double deviationFor(const OdBrEdge& edge) const {
    return m_drawObject.deviationFor(kOdGiMaxDevForCurve, wrEdgeStartPoint(edge)) / m_scale;
  }

 private:
  OdGiCommonDraw& m_drawObject;
  OdGiGeometry& m_geometry;
  AutoModelTransform m_placement;
  double m_scale = 1.0;
};

// The edge's curve, or why there is none.
std::unique_ptr<OdGeCurve3d> wrEdgeCurveOf(const OdBrEdge& edge, wrEdgeOutcome& missing) {
  std::unique_ptr<OdGeCurve3d> curve;
  const int status = edge.getCurveWithStatus(curve);
  // The status matters only without a curve: a degenerate edge simply has nothing to draw, while
  // the other failures are unreadable and get counted by the drawers.
  if (!curve)
    missing =
        status == odbrDegenerateGeometry ? wrEdgeOutcome::kNoCurve : wrEdgeOutcome::kUnreadable;
  return curve;
}

void wrDrawSegment(OdGiGeometry& geometry, const OdGePoint3d& start, const OdGePoint3d& end) {
  const OdGePoint3d points[2] = {start, end};
  geometry.drawPolyline(2, points, nullptr, -1);
}

// A curve sampled over its whole interval as a polyline; when sampling or drawing fails, the
// straight segment between the edge's end points, when it has them.
wrEdgeOutcome wrDrawSampledCurve(const OdGeCurve3d& curve, const OdBrEdge& edge,
                                 OdGiGeometry& geometry, double deviation) {
  try {
    OdGeInterval interval;
    curve.getInterval(interval);
    OdGePoint3dArray points;
    curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), deviation, points);
    geometry.drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
    return wrEdgeOutcome::kDrawn;
  } catch (const std::exception&) {
    OdGePoint3d start, end;
    if (!edgeEndPoints(edge, &start, &end)) return wrEdgeOutcome::kUnreadable;
    wrDrawSegment(geometry, start, end);
    return wrEdgeOutcome::kDrawn;
  }
}

// Draws one edge with its colour and marker, as all-edge and free-edge drawing do.
void wrDrawMarkedEdge(const wrEdgeDrawingSetup& setup, const OdBrEdge& edge, std::int32_t marker,
                      wrUndrawnEdges& undrawn) {
  AutoColor color(edge, setup.traits());
  setup.traits().assignSelectionMarker(marker);
  // A broken record (a vertex without a point) leaves out its edge, not the edges after it.
  try {
    if (wrDrawEdgeCurve(edge, setup.geometry(), setup.deviationFor(edge)) ==
        wrEdgeOutcome::kUnreadable)
      undrawn.add(edge);
  } catch (const std::exception&) {
    undrawn.add(edge);
  }
}

// The end points of the coedge under the cursor in the order the loop runs.
bool wrLoopEndPoints(const OdBrLoopEdgeTraverser& loopEdges, const OdBrEdge& edge,
                     OdGePoint3d& start, OdGePoint3d& end) {
  if (!edgeEndPoints(edge, &start, &end)) return false;
  // The vertices come in the edge's own order, so a coedge that runs against its edge needs them
  // exchanged.
  if (!loopEdges.getEdgeOrientToLoop()) std::swap(start, end);
  return true;
}

// An elliptical arc of a face loop: a full circle, a three-point arc through the middle of the
// arc's interval, a closed ellipse or an elliptical arc between the loop's end points.
wrEdgeOutcome wrDrawLoopArc(const OdBrLoopEdgeTraverser& loopEdges, const OdBrEdge& edge,
                            OdGiGeometry& geometry) {
  std::unique_ptr<OdGeCurve3d> curve = loopEdges.getOrientedCurve();
  auto* arc = dynamic_cast<OdGeEllipArc3d*>(curve.get());
  if (!arc) return wrEdgeOutcome::kUnreadable;
  const bool closed = arc->isClosed();
  // The arc's own ends are the starting value: edgeEndPoints fetches both vertices before writing,
  // so an edge that lacks one leaves them in place.
  OdGePoint3d ends[2] = {arc->startPoint(), arc->endPoint()};
  if (!closed) wrLoopEndPoints(loopEdges, edge, ends[0], ends[1]);
  if (arc->isCircular()) {
    if (closed) {
      geometry.drawCircle(arc->center(), arc->minorRadius(), arc->normal());
      return wrEdgeOutcome::kDrawn;
    }
    OdGeInterval interval(1e-12);
    arc->getInterval(interval);
    const double a = interval.lowerBound();
    // The interval may wrap past a full turn, and its plain middle would then lie on the opposite
    // side of the circle. With a = 3π/2 and b = π/2, b becomes 5π/2 and the middle 2π, which is on
    // the arc, instead of π.
    double b = interval.upperBound();
    while (a > b) b += 2.0 * std::numbers::pi;
    geometry.drawCircularArc3pt(ends[0], arc->evalPoint((a + b) / 2.0), ends[1], kOdGiArcSimple);
    return wrEdgeOutcome::kDrawn;
  }
  geometry.drawEllipArc(*arc, closed ? nullptr : ends, kOdGiArcSimple);
  return wrEdgeOutcome::kDrawn;
}

// One coedge of a face loop, by its edge's curve kind.
wrEdgeOutcome wrDrawLoopCoedge(const OdBrLoopEdgeTraverser& loopEdges, const OdBrEdge& edge,
                               OdGiGeometry& geometry, double deviation) {
  switch (edge.getCurveType()) {
    case OdGe::kEllipArc3d:
      return wrDrawLoopArc(loopEdges, edge, geometry);
    case OdGe::kLineSeg3d: {
      OdGePoint3d start, end;
      if (!wrLoopEndPoints(loopEdges, edge, start, end)) return wrEdgeOutcome::kUnreadable;
      wrDrawSegment(geometry, start, end);
      return wrEdgeOutcome::kDrawn;
    }
    case OdGe::kNurbCurve3d: {
      std::unique_ptr<OdGeCurve3d> curve = loopEdges.getOrientedCurve();
      if (!curve) return wrEdgeOutcome::kUnreadable;
      // The edge's curve type and the class of the returned curve can differ; a curve that is no
      // NURBS object is sampled instead.
      if (auto* nurbs = dynamic_cast<OdGeNurbCurve3d*>(curve.get())) {
        geometry.drawNurbs(*nurbs);
        return wrEdgeOutcome::kDrawn;
      }
      return wrDrawSampledCurve(*curve, edge, geometry, deviation);
    }
    // The curve is taken in the edge's own direction here, not the loop's. This is the one branch
    // that can answer kNoCurve.
    default: {
      wrEdgeOutcome missing = wrEdgeOutcome::kDrawn;
      std::unique_ptr<OdGeCurve3d> curve = wrEdgeCurveOf(edge, missing);
      if (!curve) return missing;
      return wrDrawSampledCurve(*curve, edge, geometry, deviation);
    }
  }
}

// Edges whose flags say they are not drawn in face loops.
constexpr int kWrHiddenEdgeFlags = 0x04 | 0x08;

}  // namespace

wrEdgeOutcome wrDrawEdgeCurve(const OdBrEdge& edge, OdGiGeometry& geometry, double deviation) {
  const int kind = edge.getCurveType();
  // A straight edge is settled from its vertices alone, before any curve is asked for.
  if (kind == OdGe::kLineSeg3d) {
    OdGePoint3d start, end;
    if (!edgeEndPoints(edge, &start, &end)) return wrEdgeOutcome::kUnreadable;
    wrDrawSegment(geometry, start, end);
    return wrEdgeOutcome::kDrawn;
  }
  wrEdgeOutcome missing = wrEdgeOutcome::kDrawn;
  std::unique_ptr<OdGeCurve3d> curve = wrEdgeCurveOf(edge, missing);
  if (!curve) return missing;
  if (kind == OdGe::kEllipArc3d) {
    auto* arc = dynamic_cast<OdGeEllipArc3d*>(curve.get());
    if (!arc) return wrEdgeOutcome::kUnreadable;
    // Null ends leave the arc bounded by its own interval, whereas loop drawing passes the end
    // points of an open arc.
    geometry.drawEllipArc(*arc, nullptr, kOdGiArcSimple);
    return wrEdgeOutcome::kDrawn;
  }
  if (kind == OdGe::kNurbCurve3d) {
    if (auto* nurbs = dynamic_cast<OdGeNurbCurve3d*>(curve.get())) {
      geometry.drawNurbs(*nurbs);
      return wrEdgeOutcome::kDrawn;
    }
  }
  return wrDrawSampledCurve(*curve, edge, geometry, deviation);
}

OdGePoint3d wrEdgeStartPoint(const OdBrEdge& edge) {
  OdBrVertex vertex;
  return edge.getVertex1(vertex) ? vertex.getPoint() : OdGePoint3d::kOrigin;
}

bool edgeEndPoints(const OdBrEdge& edge, OdGePoint3d* start, OdGePoint3d* end) {
  try {
    OdBrVertex first, second;
    if (!edge.getVertex1(first) || !edge.getVertex2(second)) return false;
    if (start) *start = first.getPoint();
    if (end) *end = second.getPoint();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool wrCollectEdges(std::vector<OdBrEdge>& list, const OdBrBrep& brep) {
  OdBrBrepEdgeTraverser edges;
  // A traversal that cannot start leaves the list as it was and still counts as success, so an
  // empty list may mean either no edges or a B-rep that could not be walked.
  if (edges.setBrep(brep) != odbrOK) return true;
  for (; !edges.done(); edges.next()) list.push_back(edges.getEdge());
  return true;
}

std::int32_t wrEdgeMarkerIn(const std::vector<OdBrEdge>& list, const OdBrEdge& edge) {
  // The comparison is isEqualTo, not the address of the wrapper, so two wrappers of one edge
  // match. The first entry gives 4 * 1 + 2 = 6, the second 10.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].isEqualTo(&edge)) return std::int32_t(4 * (i + 1) + 2);
  return -1;
}

wrEdgeMarkers::wrEdgeMarkers(const OdBrBrep& brep) {
  wrCollectEdges(m_edges, brep);
  // emplace keeps the first marker when an interface occurs twice, which is the entry a scan from
  // the front would find.
  for (std::size_t i = 0; i < m_edges.size(); ++i)
    m_markers.emplace(m_edges[i].brInterface(), std::int32_t(4 * (i + 1) + 2));
}

std::int32_t wrEdgeMarkers::markerOf(const OdBrEdge& edge) const {
  auto found = m_markers.find(edge.brInterface());
  // An edge may equal a listed one without sharing its interface pointer; the scan covers that
  // case and gives -1 for an edge not listed.
  return found != m_markers.end() ? found->second : wrEdgeMarkerIn(m_edges, edge);
}

namespace {

// Draws the B-rep's edges that `wanted` takes, each with its marker (6, 10, ... in edge order,
// whether drawn or not); answers how many of those drawn had no curve to draw.
template <class Wanted>
int drawEdgesWhere(const OdBrBrep& brep, OdGiCommonDraw& drawObject, Wanted wanted) {
  wrEdgeDrawingSetup setup(brep, drawObject);
  wrUndrawnEdges undrawn;
  OdBrBrepEdgeTraverser edges;
  if (edges.setBrep(brep) != odbrOK) return 0;
  std::int32_t marker = 6;
  // The marker advances for refused edges too, so the third edge has 14 here just as it has in
  // wrEdgeMarkers, and the numbers agree between the ways of drawing.
  for (; !edges.done(); edges.next(), marker += 4) {
    const OdBrEdge edge = edges.getEdge();
    if (wanted(edge)) wrDrawMarkedEdge(setup, edge, marker, undrawn);
  }
  return undrawn.count();
}

}  // namespace

int wrDrawAllEdges(const OdBrBrep& brep, OdGiCommonDraw* drawObject) {
  if (!drawObject) return 0;
  return drawEdgesWhere(brep, *drawObject, [](const OdBrEdge&) { return true; });
}

int wrDrawFreeEdges(const OdBrBrep& brep, OdGiCommonDraw* drawObject) {
  if (!drawObject) return 0;
  return drawEdgesWhere(brep, *drawObject, [](const OdBrEdge& edge) {
    // An edge is free when starting the loop walk reports missing loop topology; another error
    // does not make it free.
    OdBrEdgeLoopTraverser loops;
    return loops.setEdge(edge) == kBrErrNoLoopTopology;
  });
}

int wrDrawEdgesOfFaces(const OdBrBrep& brep, OdGiCommonDraw* drawObject,
                       const std::unordered_set<std::int64_t>& faceKeys) {
  if (!drawObject || faceKeys.empty()) return 0;
  return drawEdgesWhere(brep, *drawObject, [&](const OdBrEdge& edge) {
    OdBrEdgeLoopTraverser loops;
    if (loops.setEdge(edge) != odbrOK) return false;
    // One bounding face in the set is enough, and the edge is drawn once even if two are. The key
    // is the address of the face's interface as an integer, so it has meaning only while that
    // entity exists.
    for (; !loops.done(); loops.next())
      if (faceKeys.count(std::int64_t(
              reinterpret_cast<std::intptr_t>(loops.getLoop().getFace().brInterface()))))
        return true;
    return false;
  });
}

int wrDrawEdgesMode8(const OdBrBrep& brep, OdGiCommonDraw* drawObject) {
  if (!drawObject) return 0;
  wrEdgeDrawingSetup setup(brep, *drawObject);
  // The markers are collected up front because the loops meet the edges in their own order, not in
  // that of the edge traversal that numbers them.
  const wrEdgeMarkers markers(brep);
  wrUndrawnEdges undrawn;
  OdBrBrepFaceTraverser faces;
  if (faces.setBrep(brep) != odbrOK) return 0;
  for (; !faces.done(); faces.next()) {
    OdBrFaceLoopTraverser loops;
    if (loops.setFace(faces.getFace()) != odbrOK) continue;
    for (; !loops.done(); loops.next()) {
      OdBrLoopEdgeTraverser loopEdges;
      if (loopEdges.setLoop(loops.getLoop()) != odbrOK) continue;
      for (; !loopEdges.done(); loopEdges.next()) {
        const OdBrEdge edge = loopEdges.getEdge();
        if (edge.isNull() || (edge.getFlags() & kWrHiddenEdgeFlags)) continue;
        const std::int32_t marker = markers.markerOf(edge);
        if (marker != -1) setup.traits().assignSelectionMarker(marker);
        AutoColor color(edge, setup.traits());
        try {
          if (wrDrawLoopCoedge(loopEdges, edge, setup.geometry(), setup.deviationFor(edge)) ==
              wrEdgeOutcome::kUnreadable)
            undrawn.add(edge);
        } catch (const std::exception&) {
          undrawn.add(edge);
        }
      }
    }
  }
  // An unreadable edge met from two faces was added twice but counts once, since the set is keyed
  // by its interface.
  return undrawn.count();
}
