/*
 * Samples the edges of a B-rep once each and maps the samples into the (u, v) space of the faces
 * that use them, so that neighbours share the same 3D points. build walks faces and loops,
 * addLoopEdges samples an edge and adds its uses one at a time, and mapCoedge inverts the samples
 * for the newest use, splitting long steps and cutting at seams. The parameters, the point indices
 * and the uv list of each use run in parallel, so a sample inserted for one use needs a
 * counterpart in the others. Points are appended to a common pool and referred to by index.
 */
#include "modeler/render/wrEdgeSampleTable.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrEdgeSampling.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/kernel/OdError.h"

namespace {

// Infinity in both coordinates marks a sample still to be inverted; mapCoedge fills the list with
// it and replaces the marks as it advances.
OdGePoint2d placeholder() { return OdGePoint2d(HUGE_VAL, HUGE_VAL); }
bool isPlaceholder(const OdGePoint2d& p) { return p.x == HUGE_VAL && p.y == HUGE_VAL; }

double& coordOf(OdGePoint2d& p, int c) { return c == 0 ? p.x : p.y; }
double coordOf(const OdGePoint2d& p, int c) { return c == 0 ? p.x : p.y; }

bool closedBoth(const OdGeSurface& surface) {
  return surface.isClosedInU() && surface.isClosedInV();
}

OdGePoint2d ownParam(const wrCoedgeSamples& use, double t, const OdGePoint3d& point, double hint) {
  return use.face->adapter->paramOfPointHinted(use.pcurve.get(), t - use.paramOffset, point, hint);
}

void insertAt(OdGePoint2dArray& uv, std::size_t i, const OdGePoint2d& p) {
  uv.insert(uv.begin() + std::ptrdiff_t(std::min<std::size_t>(i, uv.size())), p);
}

}  // namespace

// The 3D point stays in the pool, because taking it out would shift the indices that other records
// hold.
void removeSample(wrEdgeSamples& record, std::size_t index) {
  if (index >= record.param.size() || index >= record.pointIndex.size())
    throw OdError_InvalidIndex();
  record.param.erase(record.param.begin() + std::ptrdiff_t(index));
  record.pointIndex.erase(record.pointIndex.begin() + std::ptrdiff_t(index));
  for (wrCoedgeSamples& use : record.uses)
    if (index < use.uv.size()) use.uv.erase(use.uv.begin() + std::ptrdiff_t(index));
}

void insertSample(wrEdgeSamples& record, std::size_t index, std::int32_t pointIndex, double t,
                  const OdGeSurface* ownSurface, const OdGePoint2d& ownUv, const OdGePoint3d& point,
                  double hint) {
  if (index > record.param.size()) throw OdError_InvalidIndex();
  record.pointIndex.insert(record.pointIndex.begin() + std::ptrdiff_t(index), pointIndex);
  record.param.insert(record.param.begin() + std::ptrdiff_t(index), t);
  for (wrCoedgeSamples& use : record.uses) {
    // Uses on the same surface take the (u, v) already found, the surface's address deciding; the
    // others invert the point for themselves, each with its own parameter offset.
    if (&use.face->adapter->geSurface() == ownSurface)
      insertAt(use.uv, index, ownUv);
    else
      insertAt(use.uv, index, ownParam(use, t, point, hint));
  }
}

// Inverts sample b in place. True asks the caller to look again, as b was removed or a sample was
// added behind it. False leaves b mapped, though `inserted` may be 1 for a sample put in front,
// which moves b up by one.
bool mapSample(std::size_t b, wrSurface& adapter, wrEdgeSamples& record, std::size_t useIndex,
               const OdGeCurve3d& curve, int& inserted, double hint, double uTol, double vTol,
               OdGePoint3dArray& points) {
  inserted = 0;
  wrCoedgeSamples& use = record.uses.at(useIndex);
  if (b >= use.uv.size() || b >= record.pointIndex.size()) throw OdError_InvalidIndex();
  const std::size_t pi = std::size_t(record.pointIndex[b]);
  if (pi >= points.size()) throw OdError_InvalidIndex();
  use.uv[b] = adapter.paramOfPointHinted(use.pcurve.get(), record.param[b] - use.paramOffset,
                                         points[pi], hint);
  if (wrIsNoParam(use.uv[b])) {
    removeSample(record, b);
    return true;
  }
  const OdGeSurface& surface = adapter.geSurface();
  const wrEnvelope env = wrEnvelope::of(surface);
  auto nearBound = [](double x, double lo, double hi, double tol) {
    return std::fabs(x - lo) <= tol || std::fabs(x - hi) <= tol;
  };
  // On a surface closed both ways the four corners of the parameter box are one 3D point, so the
  // inversion cannot tell which corner is meant. Extra samples beside it show from which side the
  // edge arrives and leaves.
  if (!(closedBoth(surface) && nearBound(use.uv[b].x, env.uLower, env.uUpper, 1e-9) &&
        nearBound(use.uv[b].y, env.vLower, env.vUpper, 1e-9)))
    return false;
  auto answerNear = [&](double from, double to, double& t, OdGePoint2d& x, OdGePoint3d& p) {
    // Tenths are tried outwards from the sample: between parameters 0 and 1 these are 0.1, 0.2 and
    // so on up to 1, and the first that inverts is taken.
    const double step = (to - from) / 10.0;
    t = from;
    for (int i = 0; i < 10; ++i) {
      t += step;
      p = curve.evalPoint(t);
      x = adapter.paramOfPointHinted(use.pcurve.get(), t - use.paramOffset, p, hint);
      if (!wrIsNoParam(x)) return true;
    }
    return false;
  };
  if (b > 0) {
    const OdGePoint2d p = use.uv[b - 1];
    // A tolerance of practically zero switches off the test of that coordinate, which is how
    // mapCoedge calls this.
    const bool uOk = std::fabs(uTol) <= 1e-10 || nearBound(p.x, env.uLower, env.uUpper, uTol);
    const bool vOk = std::fabs(vTol) <= 1e-10 || nearBound(p.y, env.vLower, env.vUpper, vTol);
    if (!(uOk && vOk)) return false;
    double t = 0.0;
    OdGePoint2d x;
    OdGePoint3d point;
    if (answerNear(record.param[b], record.param[b - 1], t, x, point)) {
      points.push_back(point);
      insertSample(record, b, std::int32_t(points.size() - 1), t, &surface, x, point, hint);
      ++inserted;
      // The insertion pushed the corner sample up, so b follows it before the other side is
      // examined.
      ++b;
    }
  }
  if (b + 1 >= record.count()) return false;
  double t = 0.0;
  OdGePoint2d x;
  OdGePoint3d point;
  if (!answerNear(record.param[b], record.param[b + 1], t, x, point)) return false;
  points.push_back(point);
  insertSample(record, b + 1, std::int32_t(points.size() - 1), t, &surface, x, point, hint);
  ++inserted;
  return true;
}

bool findSeamCrossing(int coord, double ta, double tb, const OdGeCurve3d& curve,
                      const OdGeCurve2d* pcurve, double paramOffset, wrSurface& adapter,
                      const OdGeInterval& range, bool upperSide, OdGePoint2d& uv, double& t,
                      OdGePoint3d& point, double hint) {
  const double period = range.upperBound() - range.lowerBound();
  const double mid = (range.lowerBound() + range.upperBound()) / 2.0;
  // The search marches from ta towards tb: a trial still on the starting side moves a forward, one
  // beyond the seam halves the step. With ta = 0, tb = 1 and the seam at 0.75, the trials are 0.5
  // (advance), 1 (halve to 0.25) and 0.75 (found).
  double step = std::fabs(ta - tb) / 2.0;
  if (tb < ta) step = -step;
  double a = ta;
  for (int guard = 0; guard < 10000 && std::fabs(step) > 1e-11 && std::fabs(a - tb) > 1e-10;
       ++guard) {
    const double g = step > 0.0 ? std::min(tb, a + step) : std::max(tb, a + step);
    t = g;
    point = curve.evalPoint(g);
    uv = adapter.paramOfPointHinted(pcurve, g - paramOffset, point, hint);
    if (wrIsNoParam(uv)) {
      step /= 2.0;
      continue;
    }
    const double raw = coordOf(uv, coord);
    // Upper values are moved down by a period, so that both sides of the seam are measured against
    // the lower bound: in [0, 1], 0.9999999 becomes -0.0000001 and is within the tolerance.
    const double value = raw >= mid ? raw - period : raw;
    if (std::fabs(value - range.lowerBound()) <= 1e-6) return true;
    if ((raw >= mid) != upperSide)
      step /= 2.0;
    else
      a = g;
  }
  return false;
}

const wrEdgeSamples* wrEdgeSampleTable::find(const OdBrEdge& edge) const {
  auto it = m_edges.find(keyOf(edge));
  return it == m_edges.end() ? nullptr : &it->second;
}

bool wrEdgeSampleTable::build(const OdBrBrep& brep, const wrFaceTable& faceTable,
                              const wrRenderSettings& settings, const wrIsolineRequest* context) {
  // The uses keep pointers to the table's entries, so the table has to outlive the records.
  m_faceTable = &faceTable;
  // Every adapter draws on one budget while the table samples, and is let go of it after.
  wrInversionBudget budget{wrSampleInversionBound(faceTable.size())};
  // The destructor clears the pointers on each way out, an exception included; the budget is a
  // local, and the adapters would otherwise keep its address. The budget is declared before this
  // guard so that it is destroyed after it.
  struct Lending {
    const wrFaceTable& table;
    Lending(const wrFaceTable& t, wrInversionBudget* b) : table(t) { lend(b); }
    ~Lending() { lend(nullptr); }
    void lend(wrInversionBudget* b) {
      for (const auto& [key, entry] : table)
        if (entry.adapter) entry.adapter->sampleBudget = b;
    }
  } lending(faceTable, &budget);
  OdBrBrepFaceTraverser faces;
  if (faces.setBrep(brep) != odbrOK) return true;
  for (; !faces.done(); faces.next()) {
    OdBrFaceLoopTraverser loops;
    if (loops.setFace(faces.getFace()) != odbrOK) continue;
    for (; !loops.done(); loops.next()) {
      OdBrLoopEdgeTraverser coedges;
      const OdBrErrorStatus status = coedges.setLoop(loops.getLoop());
      if (status == kBrErrNoLoopTopology) {
        addVertexLoop(loops.getLoop(), context);
        continue;
      }
      if (status != odbrOK) continue;
      // False gives up the whole walk and leaves the table partly filled, whereas a face or loop
      // that cannot be walked is merely passed over.
      if (!addLoopEdges(coedges, settings, context) || budget.spent) return false;
    }
  }
  return true;
}

void wrEdgeSampleTable::addVertexLoop(const OdBrLoop& loop, const wrIsolineRequest* context) {
  auto entry = m_faceTable->find(loop.getFace());
  if (entry == m_faceTable->end() || !entry->second.adapter) return;
  OdBrLoopVertexTraverser vertices;
  if (vertices.setLoop(loop) != odbrOK || vertices.done()) return;
  wrVertexLoop record;
  record.loop = loop;
  wrVertexLoopUse& use = record.uses.emplace_back();
  use.face = &entry->second;
  const OdGePoint3d point = vertices.getVertex().getPoint();
  entry->second.adapter->vertexImage(point, &use.uv, context);
  m_points.push_back(point);
  // vertexImage may give several (u, v) points for the one vertex; they share its index, so two
  // images of point 7 have the indices 7 and 7.
  record.pointIndex.assign(use.uv.size(), std::int32_t(m_points.size() - 1));
  m_vertexLoops.push_back(std::move(record));
}

bool wrEdgeSampleTable::addLoopEdges(OdBrLoopEdgeTraverser& coedges,
                                     const wrRenderSettings& settings,
                                     const wrIsolineRequest* context) {
  double gap = 0.0;
  loopWidthTolerance(coedges, gap);
  std::int64_t currentFace = wrFaceTable::keyOf(coedges.getLoop().getFace());
  coedges.restart();
  for (; !coedges.done(); coedges.next()) {
    const OdBrEdge edge = coedges.getEdge();
    const std::int64_t key = keyOf(edge);
    if (m_edges.count(key)) continue;
    std::unique_ptr<OdGeCurve3d> curve = edge.getCurve();
    if (!curve) continue;
    wrEdgeSamples record;
    record.edge = edge;
    double t0 = 0.0, t1 = 0.0;
    if (!edgeInterval(edge, *curve, t0, t1)) continue;
    record.isNurbsCurve = curve->type() == OdGe::kNurbCurve3d;
    double period = 0.0;
    record.period = curvePeriod(*curve, &period) ? period : 0.0;
    sampleEdge(settings, edge, *curve, record.param, record.pointIndex, t0, t1, m_faceTable,
               context, m_points);
    if (record.count() > 0) {
      OdBrEdgeLoopTraverser uses;
      if (uses.setEdgeAndLoop(coedges) == odbrOK) {
        for (; !uses.done(); uses.next()) {
          const OdBrLoop loop = uses.getLoop();
          auto entry = m_faceTable->find(loop.getFace());
          if (entry == m_faceTable->end() || !entry->second.adapter) continue;
          wrCoedgeSamples use;
          use.face = &entry->second;
          if (use.coedge.setEdgeLoop(uses) != odbrOK) continue;
          const std::int64_t face = wrFaceTable::keyOf(loop.getFace());
          // The tolerance is kept while consecutive uses lie on one face, even from one edge to
          // the next; a change of face measures the loop anew.
          if (face != currentFace) {
            OdBrLoopEdgeTraverser ofLoop;
            gap = 0.0;
            if (ofLoop.setLoop(loop) == odbrOK) loopWidthTolerance(ofLoop, gap);
            currentFace = face;
          }
          record.uses.push_back(std::move(use));
          // Each use is mapped before the next is added, so mapCoedge finds the earlier uses
          // complete, and later ones start from the enlarged record.
          if (!mapCoedge(record, record.uses.size() - 1, *curve, context, gap, t0)) return false;
          if (record.count() == 0) break;
        }
      }
    }
    // An emptied record is stored too, which keeps the edge from being sampled again.
    m_edges.emplace(key, std::move(record));
  }
  return true;
}

bool wrEdgeSampleTable::mapCoedge(wrEdgeSamples& record, std::size_t u, const OdGeCurve3d& curve,
                                  const wrIsolineRequest* context, double gap, double t0) {
  wrSurface& surface = *record.uses[u].face->adapter;
  const OdGeSurface& ge = surface.geSurface();
  const double stepU = surface.uStep(true, context), stepV = surface.vStep(true, context);
  {
    wrCoedgeSamples& use = record.uses[u];
    int status = 0;
    if (use.face->paramCurvesUsable &&
        coedgeParamCurve(use.coedge, record.edge, &curve, ge, m_scratchPcurve, status)) {
      use.pcurve = std::make_unique<OdGeNurbCurve2d>(m_scratchPcurve);
      use.paramOffset =
          shiftOffset(*use.pcurve, record.period, record.param.front(), record.param.back());
    }
    use.uv.clear();
    // The size is the present count, so samples that earlier uses inserted are inverted for this
    // one as well.
    use.uv.resize(record.count(), placeholder());
  }
  auto uv = [&]() -> OdGePoint2dArray& { return record.uses[u].uv; };
  const OdGeCurve2d* pcurve = record.uses[u].pcurve.get();
  const double offset = record.uses[u].paramOffset;
  // A first sample that cannot be inverted is removed and the next takes its place, until one has
  // a (u, v), none is left or the guard runs out.
  for (std::size_t guard = 0; !uv().empty() && isPlaceholder(uv()[0]) && guard < kMaxEdgeSamples;
       ++guard) {
    int inserted = 0;
    mapSample(0, surface, record, u, curve, inserted, gap, 0.0, 0.0, m_points);
  }
  OdGeInterval uRange(1e-12), vRange(1e-12);
  ge.getEnvelope(uRange, vRange);
  const bool anyPole = surface.hasDegenerateSide(kDegenerateAny);
  const bool poleU[2] = {surface.hasDegenerateSide(kDegenerateUMin),
                         surface.hasDegenerateSide(kDegenerateUMax)};
  const bool poleV[2] = {surface.hasDegenerateSide(kDegenerateVMin),
                         surface.hasDegenerateSide(kDegenerateVMax)};
  const double uSide[2] = {uRange.lowerBound(), uRange.upperBound()};
  const double vSide[2] = {vRange.lowerBound(), vRange.upperBound()};
  if (anyPole && !uv().empty()) {
    OdGePoint2d& p = uv()[0];
    if (poleU[0] && std::fabs(p.x - uSide[0]) <= 1e-6)
      p.x = uSide[0];
    else if (poleU[1] && std::fabs(p.x - uSide[1]) <= 1e-6)
      p.x = uSide[1];
    if (poleV[0] && std::fabs(p.y - vSide[0]) <= 1e-6)
      p.y = vSide[0];
    else if (poleV[1] && std::fabs(p.y - vSide[1]) <= 1e-6)
      p.y = vSide[1];
  }
  // The side (0 lower, 1 upper) of a degenerate u or v side the value lies on; -1 for none.
  auto onPoleU = [&](double x) {
    for (int s = 0; s < 2; ++s)
      if (poleU[s] && std::fabs(x - uSide[s]) <= 1e-6) return s;
    return -1;
  };
  auto onPoleV = [&](double y) {
    for (int s = 0; s < 2; ++s)
      if (poleV[s] && std::fabs(y - vSide[s]) <= 1e-6) return s;
    return -1;
  };
  // Samples inserted at [at, at + n) reach the other uses: the (u, v) of the sample before or
  // after them when they are its 3D point, else their own inversion.
  auto fillOtherUses = [&](std::size_t at, std::size_t n) {
    for (std::size_t w = 0; w < record.uses.size(); ++w) {
      if (w == u || record.uses[w].coedge.isEqualTo(&record.uses[u].coedge)) continue;
      wrCoedgeSamples& other = record.uses[w];
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t idx = at + i;
        const OdGePoint3d& point = m_points[std::size_t(record.pointIndex[idx])];
        OdGePoint2d mine;
        // A repeated 3D point takes the (u, v) this use already has for it, as a fresh inversion
        // could land on the other side of a seam. For the sample behind, idx is its present
        // position, since the i earlier insertions have moved it from at to at + i.
        if (at > 0 && at - 1 < other.uv.size() &&
            m_points[std::size_t(record.pointIndex[at - 1])].isEqualTo(point))
          mine = other.uv[at - 1];
        else if (at + n < record.count() && idx < other.uv.size() &&
                 m_points[std::size_t(record.pointIndex[at + n])].isEqualTo(point))
          mine = other.uv[idx];
        else
          mine = ownParam(other, record.param[idx], point, gap);
        insertAt(other.uv, idx, mine);
      }
    }
  };
  // Samples only this use gets at `at`; the record's arrays and the other uses follow.
  auto insertOwn = [&](std::size_t at, double t, std::int32_t pointIndex,
                       std::initializer_list<OdGePoint2d> own) {
    std::size_t i = 0;
    for (const OdGePoint2d& p : own) {
      // The record's arrays must grow before fillOtherUses runs, which reads the parameters and
      // points from them.
      record.param.insert(record.param.begin() + std::ptrdiff_t(at + i), t);
      record.pointIndex.insert(record.pointIndex.begin() + std::ptrdiff_t(at + i), pointIndex);
      insertAt(uv(), at + i, p);
      ++i;
    }
    fillOtherUses(at, own.size());
  };
  std::size_t j = 0;
  for (std::size_t guard = 0; record.count() >= 2 && j + 1 < record.count(); ++guard) {
    // Both limits end an edge whose splitting does not settle; the false travels up through
    // addLoopEdges and stops build.
    if (record.count() > kMaxEdgeSamples || guard > 4 * kMaxEdgeSamples) return false;
    std::size_t k = j + 1;
    if (isPlaceholder(uv()[k])) {
      int inserted = 0;
      const bool again = mapSample(k, surface, record, u, curve, inserted, gap, 0.0, 0.0, m_points);
      // Take j = 4 and k = 5. Samples on both sides put the corner at 6, and j becomes 6 to go on
      // from it. A single sample in front takes position 5, so j becomes 5 and the corner is q at
      // 6. A removal leaves j, and the next sample slides into k.
      j += std::size_t(inserted);
      if (again) continue;
      k = j + 1;
      if (k >= record.count()) break;
      if (anyPole) {
        OdGePoint2d& p = uv()[j];
        OdGePoint2d& q = uv()[k];
        // On a degenerate side the other coordinate is arbitrary, so it is taken from the
        // neighbour. A q on a degenerate v side with u = 0, after a p with u = 1, gets u = 1,
        // which avoids a false jump.
        if (onPoleU(p.x) >= 0) p.y = q.y;
        if (onPoleV(p.y) >= 0) p.x = q.x;
        if (int s = onPoleU(q.x); s >= 0) q.x = uSide[s];
        if (int s = onPoleV(q.y); s >= 0) q.y = vSide[s];
        if (onPoleU(q.x) >= 0) q.y = p.y;
        if (onPoleV(q.y) >= 0) q.x = p.x;
      }
    }
    if (k >= record.count()) break;
    const OdGePoint2d p = uv()[j], q = uv()[k];
    const double jump[2] = {surface.uSeamMargin(), surface.vSeamMargin()};
    int seam = -1;
    // A jump wider than the margin is read as a seam crossing, not as a long step. u is tested
    // first, so a pair that jumps in both is cut in u before v is considered.
    if (std::fabs(p.x - q.x) > jump[0])
      seam = 0;
    else if (std::fabs(p.y - q.y) > jump[1])
      seam = 1;
    if (seam < 0) {
      const bool excessU = std::fabs(stepU) > 1e-10 && std::fabs(p.x - q.x) > stepU;
      const bool excessV = std::fabs(stepV) > 1e-10 && std::fabs(p.y - q.y) > stepV;
      if (!excessU && !excessV) {
        j = k;
        continue;
      }
      if (anyPole) {
        // Along a degenerate u side a change of v covers no distance in space, so there is nothing
        // to split and the pair is accepted; the v sides are treated alike below.
        if (!excessU && (onPoleU(p.x) >= 0 || onPoleU(q.x) >= 0)) {
          j = k;
          continue;
        }
        if (!excessV && (onPoleV(p.y) >= 0 || onPoleV(q.y) >= 0)) {
          j = k;
          continue;
        }
      }
      const bool sameParam = std::fabs(record.param[j] - record.param[k]) <= 1e-13;
      if (sameParam && ge.type() == OdGe::kNurbSurface) {
        if (record.uses.size() != 1) {
          j = k;
          continue;
        }
        // This is the rounded number of steps: with stepU = 0.5 and a difference of 2, (2 + 0.25)
        // / 0.5 gives 4. Then n + 2 = 6 samples go in at the fractions 0, 1/5 and so on to 1, all
        // on the same 3D point.
        const std::size_t nu =
            excessU ? std::size_t((std::fabs(p.x - q.x) + stepU / 2) / stepU) : 0;
        const std::size_t nv =
            excessV ? std::size_t((std::fabs(p.y - q.y) + stepV / 2) / stepV) : 0;
        const std::size_t n = std::min(std::max(nu, nv), kMaxEdgeSamples);
        const double t = record.param[j];
        const std::int32_t index = record.pointIndex[j];
        for (std::size_t i = 0; i < n + 2; ++i) {
          const double f = double(i) / double(n + 1);
          record.param.insert(record.param.begin() + std::ptrdiff_t(j + 1 + i), t);
          record.pointIndex.insert(record.pointIndex.begin() + std::ptrdiff_t(j + 1 + i), index);
          insertAt(uv(), j + 1 + i, p + (q - p) * f);
        }
        // The old k was pushed back by n + 2 places, so it now stands at j + n + 3.
        j = j + n + 3;
        continue;
      }
      if (sameParam) return false;
      const double tm = (record.param[j] + record.param[k]) / 2.0;
      const OdGePoint3d point = curve.evalPoint(tm);
      std::vector<OdGePoint2d> answers;
      for (const wrCoedgeSamples& use : record.uses) {
        const OdGePoint2d x = ownParam(use, tm, point, gap);
        if (wrIsNoParam(x)) break;
        answers.push_back(x);
      }
      // The middle goes in only when each use has an answer, otherwise the parallel lists would
      // lose step; the long pair is then kept as it is.
      if (answers.size() != record.uses.size()) {
        j = k;
        continue;
      }
      for (std::size_t w = 0; w < record.uses.size(); ++w)
        insertAt(record.uses[w].uv, k, answers[w]);
      record.param.insert(record.param.begin() + std::ptrdiff_t(k), tm);
      m_points.push_back(point);
      record.pointIndex.insert(record.pointIndex.begin() + std::ptrdiff_t(k),
                               std::int32_t(m_points.size() - 1));
      // j stays, so the first half is tested next and halved again while it exceeds a grid step.
      continue;
    }
    // Across the seam of coordinate `seam`; o is the other coordinate.
    const int o = 1 - seam;
    if (std::fabs(coordOf(p, o) - coordOf(q, o)) <= jump[o]) {
      const bool* pole = o == 1 ? poleV : poleU;
      const double* side = o == 1 ? vSide : uSide;
      // On a degenerate side of the other coordinate the seam coordinate has no meaning, so its
      // jump is not a crossing.
      if (pole[0] && (std::fabs(coordOf(p, o) - side[0]) <= 1e-9 ||
                      std::fabs(coordOf(q, o) - side[0]) <= 1e-9)) {
        j = k;
        continue;
      }
      if (pole[1] && (std::fabs(coordOf(p, o) - side[1]) <= 1e-9 ||
                      std::fabs(coordOf(q, o) - side[1]) <= 1e-9)) {
        j = k;
        continue;
      }
    }
    const OdGeInterval& range = seam == 0 ? uRange : vRange;
    const double lower = range.lowerBound(), upper = range.upperBound();
    const double period = upper - lower;
    double pi = coordOf(p, seam), qi = coordOf(q, seam);
    // The higher value is moved down a period, which puts the two next to each other around the
    // lower bound: in [0, 1], 0.9 and 0.1 become -0.1 and 0.1.
    const bool qHigh = qi > pi;
    (qHigh ? qi : pi) -= period;
    bool pOnSeam = std::fabs(pi - lower) <= 1e-9;
    bool qOnSeam = std::fabs(qi - lower) <= 1e-9;
    // A cut leaves just such a pair, one copy on each side of the seam; it has to be passed over,
    // or it would be cut again without end.
    if (pOnSeam && qOnSeam) {
      j = k;
      continue;
    }
    if (ge.type() == OdGe::kSphere && !pOnSeam && !qOnSeam) {
      pOnSeam = std::fabs(p.x - uSide[0]) <= 1e-10 || std::fabs(p.x - uSide[1]) <= 1e-10;
      qOnSeam = std::fabs(q.x - uSide[0]) <= 1e-10 || std::fabs(q.x - uSide[1]) <= 1e-10;
    }
    if (pOnSeam) {
      OdGePoint2d copy = p;
      // The copy goes to q's side of the seam: in [0, 1], p at 0 with q at 0.9 gets a copy at 1,
      // so that the jump falls between two images of one point.
      coordOf(copy, seam) = qHigh ? upper : lower;
      m_points.push_back(curve.evalPoint(record.param[j]));
      insertOwn(k, record.param[j], std::int32_t(m_points.size() - 1), {copy});
    } else if (qOnSeam) {
      OdGePoint2d copy = q;
      coordOf(copy, seam) = qHigh ? lower : upper;
      m_points.push_back(curve.evalPoint(record.param[k]));
      insertOwn(k, record.param[k], std::int32_t(m_points.size() - 1), {copy});
    } else {
      OdGePoint2d x;
      double tc = 0.0;
      OdGePoint3d point;
      if (!findSeamCrossing(seam, record.param[j], record.param[k], curve, pcurve, offset, surface,
                            range, coordOf(p, seam) >= (lower + upper) / 2.0, x, tc, point, gap)) {
        j = k;
        continue;
      }
      const OdGe::EntityId kind = curve.type();
      if (kind == OdGe::kCircArc3d || kind == OdGe::kEllipArc3d) {
        // The crossing parameter of an arc is kept from t0 upwards: with t0 = 3, tc = 1 becomes
        // about 7.28. The snap comes first, since a value a rounding error below t0 would
        // otherwise gain a full turn.
        if (std::fabs(tc - t0) <= 1e-10) tc = t0;
        if (tc < t0) tc += std::ceil((t0 - tc) / (2.0 * std::numbers::pi)) * 2.0 * std::numbers::pi;
      }
      // From 0.9 to 0.1 in [0, 1] the cut gives 1 and then 0, both at one parameter and one 3D
      // point.
      OdGePoint2d first = x, second = x;
      coordOf(first, seam) = qHigh ? lower : upper;
      coordOf(second, seam) = qHigh ? upper : lower;
      m_points.push_back(point);
      insertOwn(k, tc, std::int32_t(m_points.size() - 1), {first, second});
    }
    // The pair is examined again: the piece from p to the seam may still be longer than a
    // grid step, and a face that split it alone would leave a crack to its neighbour.
  }
  if (uv().size() == 1 && isPlaceholder(uv()[0])) {
    uv().clear();
    record.param.clear();
    record.pointIndex.clear();
  }
  return true;
}
