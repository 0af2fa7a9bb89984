// A one-face body on a NURBS surface trimmed by loops of curves with their parameter-space
// curves; a loop that goes around a pole of the surface is closed through the pole by a pole
// edge used twice.
#include <cmath>
#include <new>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/BuilderRecords.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Points per curve of the projected polyline: a bounded amount of work whatever the curve.
constexpr int kSamplesPerCurve = 64;

// Where a loop is seen from to tell whether it goes around a pole: the loop's points are
// projected along the direction onto the plane (origin a point near the surface's singular
// side), and a ray from each projected pole through the origin counts the loop's crossings.
struct PoleFrame {
  bool present = false;
  OdGePlane plane;
  OdGeVector3d direction;
  std::vector<OdGePoint3d> poles;
};

OdGePoint3d projectAlong(const OdGePoint3d& p, const OdGePlane& plane, const OdGeVector3d& dir) {
  const double along = plane.normal().dotProduct(dir);
  if (std::fabs(along) <= 1e-12) return p;
  return p + dir * (plane.normal().dotProduct(plane.pointOnPlane() - p) / along);
}

PoleFrame poleFrame(const OdGeNurbSurface& surface, int uSingularity,
                    const std::vector<OdGePoint3d>& poles) {
  PoleFrame frame;
  if (poles.empty() || uSingularity == kBsSingNone) return frame;
  double ua = 0, ub = 0, va = 0, vb = 0;
  surface.getParamRange(ua, ub, va, vb);
  const double um = ua + (ub - ua) / 2, vm = va + (vb - va) / 2;
  const bool twoPoles = uSingularity == kBsSingBoth && poles.size() >= 2;
  const double u = twoPoles ? um : uSingularity == kBsSingHigh ? ua : ub;
  const OdGePoint3d q1 = surface.evalPoint(u, va), q2 = surface.evalPoint(u, vm);
  const OdGePoint3d middle = q1 + (q2 - q1) / 2, quarter = q1 + (q2 - q1) / 4;
  OdGeVector3d g = middle - poles[0];
  if (g.isZeroLength()) return frame;
  g.normalize();
  OdGePoint3d origin = quarter;
  if (twoPoles) {
    origin += poles[0] - poles[1];
    g = poles[0] - poles[1];
    if (g.isZeroLength()) return frame;
    g.normalize();
    frame.plane.set(origin, (middle - poles[0]).normal());
  } else {
    frame.plane.set(origin, g);
  }
  frame.direction = g;
  frame.poles.push_back(projectAlong(poles[0], frame.plane, g));
  if (twoPoles) frame.poles.push_back(projectAlong(poles[1], frame.plane, g));
  frame.present = true;
  return frame;
}

double cross(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Where the ray from x through o meets the segment a-b, all in the plane's parameters.
bool rayCrossing(const OdGePoint2d& x, const OdGePoint2d& o, const OdGePoint2d& a,
                 const OdGePoint2d& b, OdGePoint2d& hit) {
  const double tol = OdGeContext::gTol.equalPoint();
  const OdGeVector2d r = o - x, e = b - a;
  const double rLength = r.length(), eLength = e.length();
  const double denominator = cross(r, e);
  if (rLength <= tol || eLength <= tol || std::fabs(denominator) <= 1e-14 * rLength * eLength)
    return false;
  const double t = cross(a - x, e) / denominator;
  const double s = cross(a - x, r) / denominator;
  if (t * rLength < -tol || s * eLength < -tol || (s - 1) * eLength > tol) return false;
  hit = x + r * t;
  return true;
}

// Whether a loop whose points project to the polyline goes around a pole: each ray counts
// its crossings, one that coincides with the crossing before it (the shared end of two
// segments) counted once. The polyline is closed, so a last crossing that coincides with the
// first (a loop that starts on the ray) is that same crossing too: counting it again would
// put a loop beside the pole around it.
bool poleInside(const PoleFrame& frame, const std::vector<OdGePoint3d>& polyline) {
  const OdGePoint2d origin = frame.plane.paramOf(frame.plane.pointOnPlane());
  std::vector<OdGePoint2d> points;
  for (const OdGePoint3d& p : polyline) points.push_back(frame.plane.paramOf(p));
  bool inside = false;
  for (const OdGePoint3d& pole : frame.poles) {
    const OdGePoint2d x = frame.plane.paramOf(pole);
    std::vector<OdGePoint2d> crossings;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      OdGePoint2d hit;
      if (!rayCrossing(x, origin, points[i], points[i + 1], hit)) continue;
      if (crossings.empty() || !hit.isEqualTo(crossings.back())) crossings.push_back(hit);
    }
    if (crossings.size() > 1 && crossings.back().isEqualTo(crossings.front())) crossings.pop_back();
    inside = inside || crossings.size() % 2 == 1;
  }
  return inside;
}

// Whether the outer loop's parameter-space points run clockwise: the shoelace sums without
// the closing step, stopped at the first step across half a period of a periodic direction.
bool runsClockwise(const std::vector<OdGePoint2d>& p, const OdGeNurbSurface& surface) {
  double ua = 0, ub = 0, va = 0, vb = 0;
  surface.getParamRange(ua, ub, va, vb);
  const bool uPeriodic = (surface.propertiesInU() & OdGeNurbSurface::kPeriodic) != 0;
  const bool vPeriodic = (surface.propertiesInV() & OdGeNurbSurface::kPeriodic) != 0;
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const double step = (p[i + 1] - p[i]).length();
    if ((uPeriodic && step >= (ub - ua) / 2) || (vPeriodic && step >= (vb - va) / 2)) break;
    s1 += p[i].x * p[i + 1].y;
    s2 += p[i + 1].x * p[i].y;
  }
  return s1 - s2 < 0.0;
}

// The curve from the loop's first vertex straight to the pole, and its parameter curve: the
// control points' u on the surface at v = -pi.
Intcurve* poleCurve(builderVertexCache& cache, const OdGeNurbSurface& surface, Spline* spline,
                    const OdGePoint3d& from, const OdGePoint3d& pole) {
  OdGeVector3d tangent = pole - from;
  if (tangent.isZeroLength()) throw ABException(2);
  tangent.normalize();
  OdGePoint3dArray fit;
  fit.append(from);
  fit.append(pole);
  const OdGeNurbCurve3d fitted(fit, tangent, tangent);
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots(1e-9);
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  fitted.getDefinitionData(degree, rational, periodic, knots, points, weights);
  OdGePoint2dArray uv;
  for (const OdGePoint3d& p : points) uv.append(OdGePoint2d(surface.paramOf(p).x, -kPi));
  const OdGeNurbCurve2d param(degree, knots, uv, weights, periodic);
  return cache.intcurveWithParamCurve(fitted, &param, spline);
}

}  // namespace

int File::buildFromNurbSurface(const OdGeNurbSurface& surface,
                               const std::vector<std::vector<const OdGeCurve3d*>>& loops,
                               const std::vector<std::vector<const OdGeCurve2d*>>& paramLoops,
                               const std::vector<OdGePoint3d>& poles) {
  clear();
  try {
    auto* body = create<Body>();
    builderVertexCache cache(this);
    Spline* spline = cache.splineSurfaceFor(surface);
    if (!spline) throw ABException(1);
    const int uSingularity =
        static_cast<Spl_sur*>(spline->spline().subtype())->approximation()->uSingularity();
    const PoleFrame frame = poleFrame(surface, uSingularity, poles);
    static const std::vector<const OdGeCurve2d*> kNoCurves;
    Face* face = nullptr;
    for (std::size_t k = 0; k < loops.size(); ++k) {
      const auto& curves = loops[k];
      const auto& params = k < paramLoops.size() ? paramLoops[k] : kNoCurves;
      if (curves.size() != params.size()) throw ABException(2);
      // Later loops join the outer loop's face: without one they have nothing to join.
      if (curves.empty()) {
        if (!face) throw ABException(2);
        continue;
      }
      const bool outer = k == 0;
      const std::size_t n = curves.size();
      std::vector<const OdGeNurbCurve2d*> pcurves;
      std::vector<OdGePoint2d> paramPoints;
      for (std::size_t i = 0; i < n; ++i) {
        if (!curves[i] || !params[i] || params[i]->type() != OdGe::kNurbCurve2d)
          throw ABException(2);
        const auto* pcurve = static_cast<const OdGeNurbCurve2d*>(params[i]);
        pcurves.push_back(pcurve);
        for (int j = 0; j < pcurve->numControlPoints(); ++j)
          paramPoints.push_back(pcurve->controlPointAt(j));
      }
      // The surface's sense, shared by every curve on it, is settled before they are made.
      if (outer && runsClockwise(paramPoints, surface)) spline->spline().setSense(true);

      std::vector<OdGePoint3d> projected;
      std::vector<Vertex*> vertices;
      std::vector<Intcurve*> records;
      for (std::size_t i = 0; i < n; ++i) {
        OdGeInterval interval;
        curves[i]->getInterval(interval);
        if (!interval.isBounded()) throw ABException(2);
        if (frame.present) {
          OdGePoint3dArray samples;
          curves[i]->getSamplePoints(kSamplesPerCurve, samples);
          for (const OdGePoint3d& p : samples)
            projected.push_back(projectAlong(p, frame.plane, frame.direction));
        }
        vertices.push_back(acisNewVertexAt(this, curves[i]->evalPoint(interval.lowerBound())));
        Intcurve* record = cache.intcurveWithParamCurve(*curves[i], pcurves[i], spline);
        if (!record) throw ABException(1);
        record->intcurve().setSense(outer);
        records.push_back(record);
      }
      // The outer loop's curves run reversed, and so do its edges' uses.
      std::vector<Coedge*> coedges;
      for (std::size_t i = 0; i < n; ++i) {
        Vertex* from = vertices[i];
        Vertex* to = vertices[(i + 1) % n];
        auto* edge = outer ? create<Edge>(records[i], to, from, false)
                           : create<Edge>(records[i], from, to, false);
        coedges.push_back(create<Coedge>(edge, outer));
      }
      Intcurve* poleRecord = nullptr;
      if (frame.present && poleInside(frame, projected)) {
        Vertex* atPole = acisNewVertexAt(this, poles[0]);
        poleRecord = poleCurve(cache, surface, spline, vertices[0]->position(), poles[0]);
        if (!poleRecord) throw ABException(1);
        poleRecord->intcurve().setSense(outer);
        auto* edge = outer ? create<Edge>(poleRecord, atPole, vertices[0], false)
                           : create<Edge>(poleRecord, vertices[0], atPole, false);
        edge->setConvexity("tangent");
        coedges.push_back(create<Coedge>(edge, outer));
        coedges.push_back(create<Coedge>(edge, !outer));
      }
      for (std::size_t i = 1; i < coedges.size(); ++i) coedges[i - 1]->linkAfter(coedges[i]);
      auto* loop = create<Loop>();
      loop->setCoedgeRing(coedges[0]);
      if (!face) {
        face = create<Face>();
        face->loopCell().set(loop);
        face->surfaceCell().set(spline);
        face->setSided(true);
        loop->setFace(face);
        auto* shell = create<Shell>();
        shell->faceCell().set(face);
        face->setShell(shell);
        auto* lump = create<Lump>();
        lump->setShell(shell);
        shell->lumpCell().set(lump);
        body->setLump(lump);
      } else {
        face->loop()->appendLoop(loop);
        loop->setFace(face);
      }
      for (std::size_t i = 0; i < n; ++i) coedges[i]->attachParamCurve(records[i]);
      if (poleRecord) {
        coedges[n]->attachParamCurve(poleRecord);
        coedges[n + 1]->attachParamCurve(poleRecord);
      }
    }
    if (!face) throw ABException(2);
    rebuildLists();
    return 0;
  } catch (const ABException&) {
  } catch (const std::bad_alloc&) {
    clear();
    throw OdError(eOutOfMemory);
  } catch (const OdError&) {
  }
  clear();
  return 5;
}

}  // namespace ACIS
