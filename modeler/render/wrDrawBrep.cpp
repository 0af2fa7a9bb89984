/*
 * Draws the isolines of a brep's faces in wire mode. For each face the edges are traced into loops
 * in (u, v), the loops are oriented and assembled into regions, and lines of constant u or v are
 * cut against the boundary and drawn piece by piece through the surface adapter. Faces share the
 * sample cache, the node pool and a budget of inversions, so the order of charging and rewinding
 * matters. A face that runs out of budget or throws a kit error is counted and left out while the
 * following faces go on.
 */
#include "modeler/render/wrDrawBrep.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include "gi/OdGiGeometry.h"
#include "modeler/render/OdBrException.h"
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "modeler/render/wrEdgeSampleCache.h"
#include "modeler/render/wrEdgeSampling.h"
#include "modeler/render/wrExplicitIsolines.h"
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrFaceTable.h"
#include "modeler/render/wrHatchStrokes.h"
#include "modeler/render/wrParamBox.h"
#include "modeler/render/wrTraitsGuards.h"
#include "platform/ge/OdGeExternalSurface.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/kernel/OdError.h"

namespace {

// Looks through a bounded external surface to the kind of surface beneath it, so that a trimmed
// cylinder is treated as a cylinder. If there is no base to ask, the surface's own kind is
// returned.
int baseSurfaceKind(const OdGeSurface& surface) {
  if (surface.type() != OdGe::kExternalBoundedSurface) return surface.type();
  const auto* bounded = dynamic_cast<const OdGeExternalBoundedSurface*>(&surface);
  std::unique_ptr<OdGeSurface> base = bounded ? bounded->baseSurface() : nullptr;
  return base ? base->type() : surface.type();
}

// The segments of a face's loops: runs along one line of constant u or v become one segment.
void boundarySegments(const wrFaceLoops& loops, std::vector<wrBoundarySegment>& segments) {
  // Advanced only for loops that yield segments, so the numbers stay consecutive when a degenerate
  // loop is skipped.
  std::int32_t number = 0;
  for (const wrFaceLoop& loop : loops.loops()) {
    std::vector<OdGePoint2d> p;
    for (const stNode* n : loop.nodes) p.push_back(n->point());
    // Drops repeated closing points, because the closing segment is added explicitly at the end
    // and would otherwise have zero length.
    auto sameAsFirst = [&](const OdGePoint2d& q) {
      return std::fabs(q.x - p[0].x) <= 1e-8 && std::fabs(q.y - p[0].y) <= 1e-8;
    };
    while (p.size() > 1 && sameAsFirst(p.back())) p.pop_back();
    if (p.size() < 3) continue;
    wrBoundarySegment s{p[0], p[1], number};
    for (std::size_t i = 2; i < p.size(); ++i) {
      const OdGePoint2d& b = s.end;
      const OdGePoint2d& q = p[i];
      // Only runs along u or v are merged: (0,0), (0,1), (0,2), (3,2) give one segment up to
      // (0,2), one to (3,2) and the closing one. Slanted points in line stay separate segments.
      if ((std::fabs(s.start.x - b.x) <= 1e-8 && std::fabs(q.x - b.x) <= 1e-8) ||
          (std::fabs(s.start.y - b.y) <= 1e-8 && std::fabs(q.y - b.y) <= 1e-8)) {
        s.end = q;
      } else {
        segments.push_back(s);
        // b refers to s.end, so the new segment has to be built in full before s is overwritten,
        // as this assignment of a temporary does.
        s = wrBoundarySegment{b, q, number};
      }
    }
    segments.push_back(s);
    // The closing segment is added as it is, without merging it with its neighbours.
    segments.push_back(wrBoundarySegment{s.end, p[0], number});
    ++number;
  }
}

void extentOf(const std::vector<wrBoundarySegment>& segments, int direction, double& lo,
              double& hi) {
  // Without segments lo stays above hi; drawFaceIsolines returns before asking for the extent in
  // that case.
  lo = HUGE_VAL;
  hi = -HUGE_VAL;
  for (const wrBoundarySegment& s : segments)
    for (const OdGePoint2d& p : {s.start, s.end}) {
      const double x = direction == 0 ? p.x : p.y;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
}

// Strokes with an end more than 0.01 outside the surface's envelope are dropped.
void dropStrokesOutside(std::vector<wrStroke>& strokes, const OdGeSurface& surface) {
  OdGeInterval uRange(1e-12), vRange(1e-12);
  surface.getEnvelope(uRange, vRange);
  auto outside = [](double x, const OdGeInterval& range) {
    // A side without a bound rejects nothing, so surfaces of infinite extent keep their strokes.
    return (range.isBoundedBelow() && x < range.lowerBound() - 0.01) ||
           (range.isBoundedAbove() && x > range.upperBound() + 0.01);
  };
  std::erase_if(strokes, [&](const wrStroke& s) {
    return outside(s.start.x, uRange) || outside(s.end.x, uRange) || outside(s.start.y, vRange) ||
           outside(s.end.y, vRange);
  });
}

// The pieces of one line that meet at the seam of a closed direction (one ends on the upper
// side of the period, the other starts on the lower) become one piece running across it, its
// end beyond the period, as the line is one curve on the surface.
void joinAcrossSeam(std::vector<wrStroke>& strokes, int direction, const OdGeSurface& surface) {
  const wrEnvelope envelope = wrEnvelope::of(surface);
  // The direction the pieces run along.
  const bool closed = direction == 0 ? surface.isClosedInV() : surface.isClosedInU();
  // Lines of constant u run along v, so direction 0 looks at the closure and bounds of v, and
  // direction 1 at those of u.
  const bool bounded = direction == 0 ? envelope.vBounded : envelope.uBounded;
  if (!closed || !bounded) return;
  const double lower = direction == 0 ? envelope.vLower : envelope.uLower;
  const double upper = direction == 0 ? envelope.vUpper : envelope.uUpper;
  auto along = [direction](const OdGePoint2d& p) { return direction == 0 ? p.y : p.x; };
  auto fixed = [direction](const OdGePoint2d& p) { return direction == 0 ? p.x : p.y; };
  // All pieces must ascend first, as the matching below relies on a start at the lower side and an
  // end at the upper.
  for (wrStroke& s : strokes)
    if (along(s.end) < along(s.start)) std::swap(s.start, s.end);
  // The pieces that start on the lower side, by their line.
  std::multimap<double, std::size_t> startingLow;
  // Keyed by the constant coordinate, so the partner of a piece is found by its line and not by
  // scanning all strokes.
  for (std::size_t i = 0; i < strokes.size(); ++i)
    if (std::fabs(along(strokes[i].start) - lower) <= 1e-9)
      startingLow.emplace(fixed(strokes[i].start), i);
  std::vector<bool> joined(strokes.size(), false);
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (joined[i] || std::fabs(along(strokes[i].end) - upper) > 1e-9) continue;
    const double line = fixed(strokes[i].start);
    // Searches a window of 1e-9 around the line, since the same line may carry slightly different
    // values in two pieces.
    for (auto it = startingLow.lower_bound(line - 1e-9);
         it != startingLow.end() && it->first <= line + 1e-9; ++it) {
      const std::size_t j = it->second;
      // A stroke over the whole period both starts low and ends high; without this test it would
      // be joined to itself and then dropped.
      if (j == i || joined[j]) continue;
      // With a period from 0 to 6.28, the pieces 5 to 6.28 and 0 to 1 become a single one from 5
      // to 7.28.
      OdGePoint2d end = strokes[j].end;
      (direction == 0 ? end.y : end.x) += upper - lower;
      strokes[i].end = end;
      joined[j] = true;
      // Erasing invalidates the iterator, so the loop has to be left right after it.
      startingLow.erase(it);
      break;
    }
  }
  // Closes the gaps in place and keeps the order; kept never runs ahead of i, so no stroke is
  // overwritten before it is read.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < strokes.size(); ++i)
    if (!joined[i]) strokes[kept++] = strokes[i];
  strokes.resize(kept);
}

}  // namespace

void wrLoneLoopOrientation(const wrFaceLoops& loops, bool& flip) {
  // With several loops, or none, the flip the caller worked out stands.
  if (loops.loops().size() != 1) return;
  const int kind = baseSurfaceKind(loops.adapter().geSurface());
  // On cylinders and cones the low bit of the lone loop's kind replaces the flip derived from the
  // surface; the other kinds, such as spheres and tori, keep theirs.
  if (kind == OdGe::kCylinder || kind == OdGe::kCone || kind == OdGe::kEllipCone ||
      kind == OdGe::kEllipCylinder)
    flip = (loops.loops().front().kind & 1) != 0;
}

// With explicit counts the first number is for lines of constant u and the second for constant v.
// Without them, a first count of 0 turns the isolines off in drawWires.
wrDrawBrep::wrDrawBrep(std::int32_t firstCount, std::int32_t secondCount, bool explicitCounts,
                       bool nurbsPlainInversion) {
  m_request.first = firstCount;
  m_request.second = secondCount;
  m_request.explicitCounts = explicitCounts ? 1 : 0;
  m_request.nurbsPlainInversion = nurbsPlainInversion ? 1 : 0;
}

wrDrawBrep::Omitted wrDrawBrep::drawWires(const OdBrBrep& brep, OdGiCommonDraw* drawObject,
                                          const std::unordered_set<std::int64_t>* onlyFaces) {
  Omitted omitted;
  // Has to precede the transform guard, which already dereferences the draw object.
  if (!drawObject) return omitted;
  AutoModelTransform placement(brep, &drawObject->plainGeometry());
  OdGePoint3dArray points;
  wrEdgeSampleCache edgeCache;
  stNodePool nodePool;
  std::int32_t k = 1;
  std::int64_t brepInversionsLeft = kTracingInversionsPerBrep;
  // The flag is a member and would otherwise carry over from an earlier drawing, letting
  // traceLoops pass over straight edges before any deviation has been asked for in this one.
  m_isolineDeviationAsked = false;
  OdBrBrepFaceTraverser faces;
  if (faces.setBrep(brep) != odbrOK) return omitted;
  // The counter advances for skipped faces too, so a face's selection marker depends on its place
  // in the brep and not on which faces are drawn.
  for (; !faces.done(); faces.next(), ++k) {
    const OdBrFace face = faces.getFace();
    if (onlyFaces && !onlyFaces->count(wrFaceTable::keyOf(face))) continue;
    std::unique_ptr<wrSurface> adapter = wrCreateSurfaceAdapter(face);
    if (!adapter) continue;
    AutoColor color(face, drawObject->entityTraits());
    adapter->orientedToSurface = face.getOrientToSurface();
    adapter->edgeCache = &edgeCache;
    adapter->wireMode = true;
    adapter->isolineRequest = &m_request;
    // Cleared for each face, because explicitCountValues prefers this box whenever it is valid and
    // would otherwise use the previous face's.
    m_controlBox = OdGeExtents2d();
    // A face gets its own limit or what the brep has left, whichever is less, so one costly face
    // cannot use up everything and many of them still meet a common cap.
    const std::int64_t faceBudget = std::min(kTracingInversionsPerFace, brepInversionsLeft);
    adapter->faceInversionsLeft = faceBudget;
    const bool noU = adapter->noUIsolines(&m_request);
    const bool noV = adapter->noVIsolines(&m_request);
    // False if neither direction has lines, if no count was given or if either flag bit in 0xC is
    // set. Such a face still passes through buildFaceRegions: its edges are visited, its deviation
    // is asked for and its failures are counted, but nothing is drawn.
    const bool wanted = !(noU && noV) && !(m_request.explicitCounts == 0 && m_request.first == 0) &&
                        (face.getFlags() & 0xC) == 0;
    // A face whose data is broken loses its isolines, not the isolines of the faces after it.
    try {
      wrFaceLoops loops(*adapter, points, nullptr, nodePool);
      const Regions regions = buildFaceRegions(loops, face, *drawObject, wanted);
      // Loops cut short by the budget do not bound the face, so it is left out as a whole and
      // counted.
      if (wanted && !regions.traced) {
        ++omitted.facesOverBudget;
      } else if (wanted) {
        // The first face gets marker 5, the second 9, the third 13; it has to be set before the
        // lines are drawn.
        drawObject->entityTraits().assignSelectionMarker(4 * k + 1);
        drawFaceIsolines(loops, *adapter, noU, noV, *drawObject);
      }
    } catch (const OdError&) {
      ++omitted.brokenFaces;
    }
    // Charges only what was used: a face granted 1000 with 400 left costs 600. Placed after the
    // catch, so the work of a broken face is charged as well.
    brepInversionsLeft -= faceBudget - adapter->faceInversionsLeft;
    // The loops holding nodes of the pool have gone out of scope with the try block, so the nodes
    // can be reused for the next face.
    nodePool.rewind();
  }
  return omitted;
}

wrDrawBrep::Regions wrDrawBrep::buildFaceRegions(wrFaceLoops& loops, const OdBrFace& face,
                                                 OdGiCommonDraw& drawObject, bool wanted) {
  Regions regions;
  wrSurface& adapter = loops.adapter();
  // A plane's box reads nothing that can fail, so a plane that wants no isolines needs none;
  // another surface's box asks the surface, which may fail on broken data.
  std::optional<wrParamBox> box;
  if (wanted || adapter.geSurface().type() != OdGe::kPlane)
    box.emplace(adapter, loops.points(), nullptr, loops.nodePool());
  traceLoops(loops, adapter, face, drawObject, wanted);
  regions.traced = !adapter.tracingBudgetSpent;
  // Past this point the box exists, since it can be absent only for a face that wants no isolines.
  // Incomplete loops must not reach the assembly either.
  if (!wanted || !regions.traced) return regions;
  bool flip = paramOrientationFlip(adapter);
  // Takes the flip as derived from the surface; only afterwards may a lone loop on a cylinder or
  // cone replace it for the steps that follow.
  loops.normaliseLoops(flip, false, true);
  wrLoneLoopOrientation(loops, flip);
  box->splitLoops(loops);
  if (flip) {
    // The kinds in the box and in the loops are turned over together, as the assembly works with
    // both.
    box->flipKinds();
    loops.flipLoopKinds();
  }
  box->sortSides();
  regions.cornersAgree = box->addCorners(loops);
  // Sorted a second time because corners have been added since the first sort, and the assembly
  // comes next.
  box->sortSides();
  regions.assembled = box->assembleRegions(loops, false);
  loops.removeDegenerateLoops();
  return regions;
}

void wrDrawBrep::traceLoops(wrFaceLoops& loops, wrSurface& adapter, const OdBrFace& face,
                            OdGiCommonDraw& drawObject, bool wanted) {
  const double matrixScale = drawObject.plainGeometry().modelToWorldMatrix().scale();
  // Deviations are divided by this scale to bring them into model units: 0.1 at scale 2 becomes
  // 0.05. A zero, negative or non-finite scale counts as 1, so the division cannot spoil the
  // tolerance.
  const double scale = matrixScale > 0.0 && std::isfinite(matrixScale) ? matrixScale : 1.0;
  // Decided once for the whole face, before any edge is traced; if one coedge fails the check, all
  // edges are traced without a parameter curve.
  const bool pcurvesUsable = wrCheckFaceParamCurves(face, adapter.geSurface(), m_scratchCurve);
  // An explicit count pair divides a plane face's box of control polygons.
  const bool controlBox =
      wanted && m_request.explicitCounts != 0 && adapter.geSurface().type() == OdGe::kPlane;
  OdBrFaceLoopTraverser faceLoops;
  if (faceLoops.setFace(face) != odbrOK) return;
  for (; !faceLoops.done(); faceLoops.next()) {
    const OdBrLoop loop = faceLoops.getLoop();
    OdBrLoopEdgeTraverser coedges;
    const OdBrErrorStatus status = coedges.setLoop(loop);
    // A loop without edges consists of a vertex, whose image in (u, v) becomes the whole loop.
    if (status == kBrErrNoLoopTopology) {
      OdBrLoopVertexTraverser vertices;
      if (vertices.setLoop(loop) != odbrOK || vertices.done()) continue;
      const OdGePoint3d point = vertices.getVertex().getPoint();
      adapter.curveDeviation = drawObject.deviationFor(kOdGiMaxDevForIsoline, point) / scale;
      m_isolineDeviationAsked = true;
      // Without isolines the image is still computed, but into no output, and no loop is started.
      if (!wanted) {
        adapter.vertexImage(point, nullptr, &m_request);
        continue;
      }
      loops.beginLoopClearingFlags();
      OdGePoint2dArray image;
      adapter.vertexImage(point, &image, &m_request);
      loops.appendSamples(image, nullptr, false);
      loops.closeLoop();
      continue;
    }
    if (status != odbrOK) continue;
    double gap = 0.0;
    // Takes the tolerance for inverting points from the gaps of this loop. The traverser is handed
    // over for this, so it is restarted before the edges are walked.
    loopWidthTolerance(coedges, gap);
    adapter.inversionTolerance = gap;
    coedges.restart();
    if (wanted) loops.beginLoopClearingFlags();
    // Stops as soon as the budget is spent; the loop is then incomplete, and buildFaceRegions
    // discards the result through its traced flag.
    for (; !coedges.done() && !adapter.tracingBudgetSpent; coedges.next()) {
      const OdBrEdge edge = coedges.getEdge();
      // A straight edge traced for a face that wants no isolines leaves nothing behind: it
      // inverts no point, its curve and its ends cannot fail once its kind is read, and its two
      // samples go to the unshared entry that the next edge clears. Only the query of the
      // isoline deviation is seen (the view notes which deviations a drawing asked for), so
      // such edges are passed over once one has been asked for.
      if (!wanted && !pcurvesUsable && m_isolineDeviationAsked &&
          edge.getCurveType() == OdGe::kLineSeg3d)
        continue;
      std::unique_ptr<OdGeCurve3d> curve = edge.getCurve();
      if (!curve) continue;
      const bool isNurbs = curve->type() == OdGe::kNurbCurve3d;
      const OdGeCurve2d* pcurve = nullptr;
      if (pcurvesUsable) {
        int pcurveStatus = 0;
        // Checks and refills the shared scratch curve for this coedge, reversing it if needed. The
        // pointer is therefore good for this edge only and stays null if the check fails.
        if (coedgeParamCurve(coedges, edge, curve.get(), adapter.geSurface(), m_scratchCurve,
                             pcurveStatus))
          pcurve = &m_scratchCurve;
      }
      OdGePoint3d start, end;
      // An edge without end points starts and ends at the start of its curve.
      if (!edgeEndPoints(edge, &start, &end)) start = end = curve->startPoint();
      adapter.curveDeviation = drawObject.deviationFor(kOdGiMaxDevForIsoline, start) / scale;
      m_isolineDeviationAsked = true;
      if (adapter.edgeCache) adapter.edgeCache->selectEdge(edge, isNurbs);
      // Two separate directions: the edge against its curve, and the coedge against its loop. The
      // tracing needs both to deliver the samples in loop order.
      const bool curveForward = edge.getOrientToCurve();
      const bool outputForward = coedges.getEdgeOrientToLoop();
      if (!wanted) {
        adapter.traceEdge(start, end, curveForward, outputForward, *curve, pcurve, nullptr);
        continue;
      }
      OdGePoint2dArray traced;
      adapter.traceEdge(start, end, curveForward, outputForward, *curve, pcurve, &traced);
      if (controlBox)
        wrAddControlPolygonToBox(*curve, adapter.geSurface(),
                                 std::vector<OdGePoint2d>(traced.begin(), traced.end()),
                                 m_controlBox);
      loops.appendSamples(traced, nullptr, isNurbs);
    }
    if (wanted) loops.closeLoop();
  }
}

void wrDrawBrep::drawFaceIsolines(wrFaceLoops& loops, wrSurface& adapter, bool noU, bool noV,
                                  OdGiCommonDraw& drawObject) {
  std::vector<wrBoundarySegment> segments;
  boundarySegments(loops, segments);
  if (segments.empty()) return;
  wrLattice lattice;
  // The first call has no box; when it returns true, the lattice is asked for again with the
  // extent of the loops.
  if (adapter.isolineLattice(nullptr, lattice, &m_request)) {
    const OdGeExtents2d box = loops.parameterBox();
    adapter.isolineLattice(&box, lattice, &m_request);
  }
  const OdGeSurface& surface = adapter.geSurface();
  for (int direction = 0; direction < 2; ++direction) {
    if (direction == 0 ? noU : noV) continue;
    double lo = 0.0, hi = 0.0;
    extentOf(segments, direction, lo, hi);
    // Explicit counts divide the covered range into a given number of lines, while the default
    // takes the lattice lines of fixed step that fall between lo and hi.
    const std::vector<double> values =
        m_request.explicitCounts != 0 ? explicitCountValues(loops, surface, direction)
        : direction == 0              ? wrEqualStepValues(lattice.uStart, lattice.uStep, lo, hi)
                                      : wrEqualStepValues(lattice.vStart, lattice.vStep, lo, hi);
    std::vector<wrStroke> strokes;
    wrCutLines(segments, values, direction, strokes);
    // Must come before the joining: a joined stroke ends beyond the period and would be dropped
    // here as lying outside the envelope.
    dropStrokesOutside(strokes, surface);
    if (m_request.explicitCounts != 0) joinAcrossSeam(strokes, direction, surface);
    for (const wrStroke& s : strokes) {
      // A stroke of constant u carries its line in x and its ends in y; for constant v it is the
      // other way round.
      if (direction == 0)
        adapter.drawIsolineAtU(s.start.x, s.start.y, s.end.y, drawObject);
      else
        adapter.drawIsolineAtV(s.start.y, s.start.x, s.end.x, drawObject);
    }
  }
}

std::vector<double> wrDrawBrep::explicitCountValues(wrFaceLoops& loops, const OdGeSurface& surface,
                                                    int direction) const {
  const std::int32_t count = direction == 0 ? m_request.first : m_request.second;
  const wrEnvelope envelope = wrEnvelope::of(surface);
  const bool closed = direction == 0 ? surface.isClosedInU() : surface.isClosedInV();
  const bool bounded = direction == 0 ? envelope.uBounded : envelope.vBounded;
  // The control polygon box is filled only for planes with explicit counts; in all other cases it
  // is invalid and the box of the loops is used.
  const OdGeExtents2d box = m_controlBox.isValidExtents() ? m_controlBox : loops.parameterBox();
  if (!box.isValidExtents()) return {};
  const double lo = direction == 0 ? box.minPoint().x : box.minPoint().y;
  const double hi = direction == 0 ? box.maxPoint().x : box.maxPoint().y;
  // An open or unbounded direction has no seam, so the lines are simply spread over the box.
  if (!(closed && bounded)) return wrExplicitIsolineValues(count, lo, hi);
  // A closed direction: the whole period, or the part of it the face covers, which may run
  // across the seam (its lines beyond the period are taken back into it).
  const double periodLo = direction == 0 ? envelope.uLower : envelope.vLower;
  const double periodHi = direction == 0 ? envelope.uUpper : envelope.vUpper;
  const double period = periodHi - periodLo;
  std::vector<std::pair<double, double>> pieces;
  for (const wrFaceLoop& loop : loops.loops())
    for (std::size_t i = 0; i < loop.nodes.size(); ++i) {
      const OdGePoint2d a = loop.nodes[i]->point();
      // The modulo pairs the last node with the first, so the closing piece counts towards the
      // covered part.
      const OdGePoint2d b = loop.nodes[(i + 1) % loop.nodes.size()]->point();
      pieces.emplace_back(direction == 0 ? a.x : a.y, direction == 0 ? b.x : b.y);
    }
  double from = 0.0, range = 0.0;
  // If no partial cover is found, the lines are spread over the full period.
  if (!wrCoveredPartOfPeriod(pieces, periodLo, period, from, range))
    return wrExplicitIsolineValues(count, periodLo, periodHi);
  // The count applies to the full period, so it is first converted to the number of lines for the
  // covered part.
  std::vector<double> values =
      wrExplicitIsolineValues(wrPartialPeriodLines(count, range, period), from, from + range);
  for (double& value : values)
    if (value > periodHi) value -= period;
  return values;
}
