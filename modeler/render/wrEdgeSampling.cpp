/*
 * Turns an edge's curve into parameters and 3D points, and measures how narrow a loop is.
 * sampleEdge settles the density first: straight segments take their two ends, and other curves
 * follow the curve's own sampling, the settings' count or a fixed six, depending on what
 * noSteppedFaceAround reports. NURBS curves are then split at the knots from knotsInRange.
 * loopWidthTolerance works apart from this, on polylines it samples itself, and shares no state
 * with the sampling.
 */
#include "modeler/render/wrEdgeSampling.h"
#include <algorithm>
#include <cmath>
#include "modeler/render/wrCurveFunctions.h"
#include "platform/ge/OdGeExternalSurface.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeSurface.h"

namespace {

// Distinct knots strictly inside (t0, t1), and past the last knot those one period on while
// they stay below t1.
void knotsInRange(const OdGeNurbCurve3d& curve, double t0, double t1, OdGeDoubleArray& out) {
  OdGeDoubleArray knots;
  curve.knots().getDistinctKnots(knots);
  if (knots.empty()) return;
  for (double k : knots)
    if (k > t0 && k < t1) out.push_back(k);
  // The range may run past the last knot on a periodic curve. With knots 0, 1, 2, 3 and the range
  // 2.5 to 4.5 the first pass gives 3; the shifted knots are 3, dropped as a repeat of the last
  // entry, then 4, and 5 ends the loop.
  const double period = knots.back() - knots.front();
  if (t1 > knots.back() && period > 0.0)
    for (double k : knots) {
      const double shifted = k + period;
      if (!(shifted < t1)) break;
      if (shifted > t0 && !(out.size() && std::fabs(out.back() - shifted) <= 1e-12))
        out.push_back(shifted);
    }
}

// An external surface counts without a further look, while a bounded one counts only if its base
// surface is NURBS. A failed type query or a missing surface gives false.
bool isNurbsLikeFace(const OdBrFace& face) {
  int kind = 0;
  if (face.getSurfaceType(kind) != odbrOK) return false;
  if (kind == OdGe::kExternalSurface || kind == OdGe::kNurbSurface) return true;
  if (kind != OdGe::kExternalBoundedSurface) return false;
  std::unique_ptr<OdGeSurface> surface = face.getSurface();
  auto* bounded = dynamic_cast<OdGeExternalBoundedSurface*>(surface.get());
  if (!bounded) return false;
  std::unique_ptr<OdGeSurface> base = bounded->baseSurface();
  return base && base->type() == OdGe::kNurbSurface;
}

}  // namespace

void sampleEdge(const wrRenderSettings& settings, const OdBrEdge& edge, const OdGeCurve3d& curve,
                OdGeDoubleArray& params, std::vector<std::int32_t>& pointIndex, double t0,
                double t1, const wrFaceTable* faces, const wrIsolineRequest* context,
                OdGePoint3dArray& points) {
  // The caller's array may already hold samples, so only the parameters from here on get points.
  const std::size_t start = params.size();
  auto addPoint = [&](const OdGePoint3d& p) {
    points.push_back(p);
    pointIndex.push_back(std::int32_t(points.size() - 1));
  };
  if (curve.type() == OdGe::kLineSeg3d) {
    params.push_back(t0);
    params.push_back(t1);
    addPoint(curve.evalPoint(t0));
    addPoint(curve.evalPoint(t1));
    return;
  }
  int n = 6;
  if (!faces || noSteppedFaceAround(edge, *faces, context)) {
    if (settings.edgeSampleCount == 0) {
      OdGePoint3dArray sampled;
      OdGeDoubleArray sampledParams;
      curve.getSamplePoints(t0, t1, 0.0, sampled, &sampledParams);
      const bool arc = curve.type() == OdGe::kCircArc3d || curve.type() == OdGe::kEllipArc3d;
      // Two samples would reduce an arc to its chord, and a full circle to a single point, so the
      // middle parameter is added.
      if (arc && sampled.size() == 2) {
        sampledParams = {t0, (t0 + t1) / 2.0, t1};
        sampled.clear();
        for (double t : sampledParams) sampled.push_back(curve.evalPoint(t));
      }
      for (std::size_t i = 0; i < sampled.size() && i < sampledParams.size(); ++i) {
        params.push_back(sampledParams[i]);
        addPoint(sampled[i]);
      }
      return;
    }
    n = std::max<int>(settings.edgeSampleCount, 6);
  }
  const auto* nurbs =
      curve.type() == OdGe::kNurbCurve3d ? dynamic_cast<const OdGeNurbCurve3d*>(&curve) : nullptr;
  if (!nurbs) {
    // For n = 6 over 0 to 10 the step is 2: the loop gives 0, 2, 4, 6, 8 and the end is added
    // exactly. Stopping half a step early keeps accumulated rounding from adding a near copy of
    // t1. An empty or reversed range yields t1 alone.
    const double step = (t1 - t0) / double(n - 1);
    if (step > 0.0 && std::isfinite(step)) {
      double t = t0;
      for (int k = 0; k < n && t < t1 - step / 2.0; ++k, t += step) params.push_back(t);
    }
    params.push_back(t1);
  } else {
    OdGeDoubleArray base;
    base.push_back(t0);
    knotsInRange(*nurbs, t0, t1, base);
    base.push_back(t1);
    const std::size_t k = base.size();
    // Every knot is kept, so n is a target and not a limit. With n = 6 and 3 base parameters,
    // extra is int(3 / 2 + 0.5) = 2, which makes 2 spans of 3 samples plus the end, 7 in all. The
    // base holds at least both ends, so k - 1 is never zero.
    int extra = 0;
    if (std::size_t(n) > k) extra = int(double(std::size_t(n) - k) / double(k - 1) + 0.5);
    for (std::size_t i = 0; i + 1 < k; ++i) {
      params.push_back(base[i]);
      const double span = base[i + 1] - base[i];
      for (int j = 1; j <= extra; ++j) params.push_back(base[i] + span * j / (extra + 1));
    }
    params.push_back(base.back());
  }
  for (std::size_t i = start; i < params.size(); ++i) addPoint(curve.evalPoint(params[i]));
}

bool noSteppedFaceAround(const OdBrEdge& edge, const wrFaceTable& faces,
                         const wrIsolineRequest* context) {
  OdBrEdgeLoopTraverser loops;
  // An edge whose loops can't be walked counts as having no stepped face, as do faces without an
  // adapter.
  if (loops.setEdge(edge) != odbrOK) return true;
  for (; !loops.done(); loops.next()) {
    const OdBrFace face = loops.getLoop().getFace();
    auto entry = faces.find(face);
    if (entry == faces.end() || !entry->second.adapter) continue;
    wrSurface& adapter = *entry->second.adapter;
    // A step of zero, within 1e-10, means the adapter sets no limit in that direction.
    if (std::fabs(adapter.uStep(false, context)) > 1e-10 ||
        std::fabs(adapter.vStep(false, context)) > 1e-10)
      return false;
  }
  return true;
}

namespace {
// Point-against-segment tests the loop width check may make.
constexpr std::size_t kLoopWidthWorkBudget = std::size_t(1) << 24;
}  // namespace

bool loopWidthTolerance(OdBrLoopEdgeTraverser& coedges, double& gap) {
  gap = 0.0;
  if (!isNurbsLikeFace(coedges.getLoop().getFace())) return false;
  // The walk below leaves the traverser at its end; a face that is not NURBS-like returns before
  // it is moved.
  coedges.restart();
  struct Piece {
    std::unique_ptr<OdGeCurve3d> curve;
    OdGePoint3dArray polyline;
  };
  std::vector<Piece> pieces;
  for (; !coedges.done(); coedges.next()) {
    std::unique_ptr<OdGeCurve3d> curve = coedges.getEdge().getCurve();
    if (!curve) continue;
    Piece piece;
    OdGeInterval interval;
    curve->getInterval(interval);
    if (!interval.isBounded()) continue;
    curve->getSamplePoints(interval.lowerBound(), interval.upperBound(), 0.0, piece.polyline);
    piece.curve = std::move(curve);
    pieces.push_back(std::move(piece));
  }
  const std::size_t c = pieces.size();
  if (c <= 3) return false;
  // Ten points of each piece are tested against every segment of the others: a loop whose
  // curves sample to more than that budget (a damaged model's edge over a huge parameter range)
  // keeps the plain tolerance rather than taking seconds.
  std::size_t segments = 0;
  for (const Piece& piece : pieces) segments += piece.polyline.size();
  // Four pieces, for example, pass with up to 419430 polyline points in total.
  if (10 * c * segments > kLoopWidthWorkBudget) return false;
  double best = 1e300;
  for (std::size_t i = 0; i < c; ++i) {
    OdGeInterval interval;
    pieces[i].curve->getInterval(interval);
    const double lo = interval.lowerBound(), span = interval.upperBound() - lo;
    for (int j = 0; j <= 9; ++j) {
      OdGeVector3dArray derivatives;
      const OdGePoint3d p = pieces[i].curve->evalPoint(lo + span * j / 9.0, 1, derivatives);
      if (derivatives.empty() || derivatives[0].isZeroLength()) continue;
      // The tangent is the normal of a plane through p across the edge. Its length doesn't matter,
      // since only signs and a ratio of the dot products are used.
      const OdGeVector3d normal = derivatives[0];
      // Offsets 2 to c - 2 skip the piece itself and the ones before and after it, which would
      // meet it at a shared corner and give a width of zero. With four pieces only the opposite
      // one is tested.
      for (std::size_t k = 2; k + 1 < c; ++k) {
        const Piece& other = pieces[(i + k) % c];
        for (std::size_t s = 0; s + 1 < other.polyline.size(); ++s) {
          const OdGePoint3d& a = other.polyline[s];
          const OdGePoint3d& b = other.polyline[s + 1];
          const double da = normal.dotProduct(a - p), db = normal.dotProduct(b - p);
          // Segments wholly on one side are skipped. Equal values, including a segment lying in
          // the plane, would divide by zero below.
          if ((da > 0.0 && db > 0.0) || (da < 0.0 && db < 0.0) || da == db) continue;
          // With da = 1 and db = -3 the crossing lies a quarter of the way from a to b.
          const OdGePoint3d x = a + (b - a) * (da / (da - db));
          const double d = p.distanceTo(x);
          // Edges that touch leave no width to take a fraction of, so a fixed small gap ends the
          // search.
          if (d < 1e-8) {
            gap = 1e-6;
            return true;
          }
          best = std::min(best, d);
        }
      }
    }
  }
  // No plane met another piece, so there is no width to report and gap is still 0. Otherwise a
  // narrowest distance of 0.5 gives a gap of 0.005.
  if (best == 1e300) return false;
  gap = best * 0.01;
  return true;
}
