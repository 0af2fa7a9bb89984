#include "db/annotation/leaders/OdDbMLeaderContentHit.h"
#include <algorithm>
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "platform/ge/OdGe.h"

namespace {

// Curves without an exact crossing are followed through this many points per parameter unit
// (polyline vertices lie one unit apart), and at most this many in all.
constexpr double kRayCurveStepsPerUnit = 32.0;
constexpr int kRayCurveMostSteps = 4096;

// Keeps the farthest crossing in front of the ray's origin.
class RayHitKeeper {
 public:
  RayHitKeeper(const OdGePoint3d& origin, const OdGeVector3d& direction)
      : m_origin(origin), m_direction(direction), m_best(origin) {
    // Crossings are told apart from near misses relative to the size of the numbers involved.
    m_scale = std::max({1.0, std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)});
  }

  OdGePoint3d best() const { return m_best; }

  void candidate(const OdGePoint3d& point) {
    const double t = (point - m_origin).dotProduct(m_direction);
    if (t > m_bestDistance) {
      m_bestDistance = t;
      m_best = point;
    }
  }

  // Where the ray's line crosses the segment a-b (parallel segments give nothing).
  void segment(const OdGePoint3d& a, const OdGePoint3d& b) {
    const OdGeVector3d e = b - a;
    const OdGeVector3d w = a - m_origin;
    const double dd = m_direction.dotProduct(m_direction), de = m_direction.dotProduct(e),
                 ee = e.dotProduct(e);
    const double denominator = dd * ee - de * de;
    if (ee <= 1e-300) {
      // A dot counts when it lies on the line.
      lineMeetsPoint(a);
      return;
    }
    if (std::fabs(denominator) <= 1e-12 * dd * ee) return;
    const double dw = m_direction.dotProduct(w), ew = e.dotProduct(w);
    const double u = (de * dw - dd * ew) / denominator;  // along the segment
    const double s = (ee * dw - de * ew) / denominator;  // along the line
    const double slack = tolerance() / std::sqrt(ee);
    if (u < -slack || u > 1.0 + slack) return;
    const OdGePoint3d onSegment = a + e * std::clamp(u, 0.0, 1.0);
    const OdGePoint3d onLine = m_origin + m_direction * s;
    if (onSegment.distanceTo(onLine) <= tolerance()) candidate(onSegment);
  }

  // Crossings with the circle (centre, radius, normal); with `onArc` only those it accepts.
  template <class Accept>
  void circle(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal, Accept onArc) {
    if (!(radius > 0.0) || normal.isZeroLength()) return;
    const OdGeVector3d n = normal.normal();
    const double across = m_direction.dotProduct(n);
    const double height = (m_origin - centre).dotProduct(n);
    if (std::fabs(across) <= 1e-12 * m_direction.length()) {
      // The line runs in the circle's plane (or beside it, then it misses).
      if (std::fabs(height) > tolerance()) return;
      const OdGeVector3d f = m_origin - centre;
      const double a = m_direction.dotProduct(m_direction), b = 2.0 * f.dotProduct(m_direction),
                   c = f.dotProduct(f) - radius * radius;
      double discriminant = b * b - 4.0 * a * c;
      if (discriminant < 0.0) {
        if (discriminant < -4.0 * a * tolerance() * tolerance()) return;
        discriminant = 0.0;
      }
      const double root = std::sqrt(discriminant);
      for (double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
        const OdGePoint3d point = m_origin + m_direction * t;
        if (onArc(point)) candidate(point);
      }
      return;
    }
    // The line pierces the plane: one point, on the circle or not.
    const OdGePoint3d point = m_origin + m_direction * (-height / across);
    if (std::fabs(point.distanceTo(centre) - radius) <= tolerance() && onArc(point))
      candidate(point);
  }

  void curveThroughPoints(const OdDbCurve* curve) {
    double start = 0.0, end = 0.0;
    if (curve->startParameter(start) != eOk || curve->endParameter(end) != eOk) return;
    if (!std::isfinite(start) || !std::isfinite(end) || end <= start) return;
    const double range = end - start;
    const int steps =
        int(std::clamp(std::ceil(range * kRayCurveStepsPerUnit), 8.0, double(kRayCurveMostSteps)));
    OdGePoint3d previous;
    if (curve->pointAtParameter(start, previous) != eOk) return;
    for (int i = 1; i <= steps; ++i) {
      OdGePoint3d next;
      if (curve->pointAtParameter(start + range * i / steps, next) != eOk) return;
      segment(previous, next);
      previous = next;
    }
  }

 private:
  double tolerance() const { return 1e-9 * m_scale; }

  void lineMeetsPoint(const OdGePoint3d& point) {
    const double dd = m_direction.dotProduct(m_direction);
    if (dd <= 1e-300) return;
    const double s = (point - m_origin).dotProduct(m_direction) / dd;
    if ((m_origin + m_direction * s).distanceTo(point) <= tolerance()) candidate(point);
  }

  OdGePoint3d m_origin;
  OdGeVector3d m_direction;
  OdGePoint3d m_best;
  double m_bestDistance = 0.0;
  double m_scale = 1.0;
};

// Whether a point of an arc's circle lies on the arc, which runs counter-clockwise about its
// normal from its start point to its end point.
bool pointOnArcSweep(const OdDbArc* arc, const OdGePoint3d& point) {
  OdGePoint3d start, end;
  if (arc->startPointOf(start) != eOk || arc->endPointOf(end) != eOk) return true;
  const OdGePoint3d centre = arc->centerPoint();
  const OdGeVector3d n = arc->normalValue().normal();
  OdGeVector3d x = start - centre;
  if (x.isZeroLength()) return true;
  x.normalize();
  const OdGeVector3d y = n.crossProduct(x);
  const auto angleOf = [&](const OdGePoint3d& p) {
    const OdGeVector3d v = p - centre;
    double angle = std::atan2(v.dotProduct(y), v.dotProduct(x));
    if (angle < 0.0) angle += Oda2PI;
    return angle;
  };
  double sweep = angleOf(end);
  if (sweep <= 1e-12) sweep = Oda2PI;
  return angleOf(point) <= sweep + 1e-9;
}

void crossPiece(RayHitKeeper& keeper, const OdRxObject* piece) {
  if (const OdDbLine* line = OdDbLine::cast(piece).get()) {
    keeper.segment(line->startPointValue(), line->endPointValue());
  } else if (const OdDbCircle* circle = OdDbCircle::cast(piece).get()) {
    keeper.circle(circle->centerPoint(), circle->radiusValue(), circle->normalValue(),
                  [](const OdGePoint3d&) { return true; });
  } else if (const OdDbArc* arc = OdDbArc::cast(piece).get()) {
    keeper.circle(arc->centerPoint(), arc->radiusValue(), arc->normalValue(),
                  [arc](const OdGePoint3d& point) { return pointOnArcSweep(arc, point); });
  } else if (const OdDbCurve* curve = OdDbCurve::cast(piece).get()) {
    keeper.curveThroughPoints(curve);
  } else if (const OdDbFace* face = OdDbFace::cast(piece).get()) {
    for (int i = 0; i < 4; ++i) keeper.segment(face->vertexAt(i), face->vertexAt((i + 1) % 4));
  } else if (const OdDbPoint* dot = OdDbPoint::cast(piece).get()) {
    keeper.segment(dot->position(), dot->position());
  }
}

}  // namespace

OdGePoint3d odMLeaderRayContentHit(const OdDbEntity* entity, const OdGePoint3d& origin,
                                   const OdGeVector3d& direction) {
  if (!entity || direction.isZeroLength()) return origin;
  OdRxObjectPtrArray pieces;
  if (odExplodeGeometry(entity, pieces) != eOk) return origin;
  RayHitKeeper keeper(origin, direction);
  for (const OdRxObjectPtr& piece : pieces) crossPiece(keeper, piece.get());
  return keeper.best();
}
