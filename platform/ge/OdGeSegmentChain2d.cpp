/*
 * Treats a vertex list with bulges as one curve. segmentOf splits a chain parameter into a segment
 * and a fraction, and arcSegmentAt decides whether that segment is an arc, building it afresh from
 * its end vertices and bulge. Evaluation, nearest point, length and sampling all branch on that
 * answer. Since arcs are not stored, changes made through the vertex and bulge accessors take
 * effect at the next call.
 */
#include "platform/ge/OdGeSegmentChain2d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeArcStep.h"
#include "platform/ge/OdGeThrow.h"

namespace {
constexpr double kStraightBulge = 1e-10;
}

OdGeSegmentChain2d& OdGeSegmentChain2d::set(const OdGePoint2dArray& vertices,
                                            const OdGeDoubleArray& bulges, bool closed) {
  m_vertices = vertices;
  m_bulges = bulges;
  m_closed = closed;
  return *this;
}

int OdGeSegmentChain2d::numSegments() const {
  const int n = numVertices();
  if (n < 2)
    return 0;
  // Four vertices give 3 segments when open and 4 when closed; two closed vertices give 2, there
  // and back.
  return m_closed ? n : n - 1;
}

bool OdGeSegmentChain2d::hasBulges() const {
  for (double b : m_bulges)
    if (std::fabs(b) > kStraightBulge)
      return true;
  return false;
}

double OdGeSegmentChain2d::bulgeAt(int i) const {
  // The bulge list may be shorter than the vertex list; a missing or non-finite entry counts as
  // straight.
  return i >= 0 && i < static_cast<int>(m_bulges.size()) && std::isfinite(m_bulges[i]) ? m_bulges[i] : 0.0;
}

bool OdGeSegmentChain2d::isClosed(const OdGeTol&) const { return m_closed; }

OdGePoint2d OdGeSegmentChain2d::vertexAfter(int segment) const {
  // The remainder wraps the closing segment to vertex 0. The chain must have a vertex, or this
  // divides by zero.
  return m_vertices[(segment + 1) % numVertices()];
}

bool OdGeSegmentChain2d::arcSegmentAt(int i, OdGeCircArc2d& arc) const {
  if (i < 0 || i >= numSegments())
    return false;
  const double b = bulgeAt(i);
  const OdGePoint2d& s = m_vertices[i];
  const OdGePoint2d e = vertexAfter(i);
  // Coincident ends have no chord from which a bulge could fix a circle. The negated test also
  // turns away NaN.
  if (!(std::fabs(b) > kStraightBulge) || s.isEqualTo(e))
    return false;
  arc.set(s, e, b);
  return true;
}

void OdGeSegmentChain2d::getInterval(OdGeInterval& interval) const {
  interval.set(0.0, static_cast<double>(numSegments()));
}

int OdGeSegmentChain2d::segmentOf(double param, double& fraction) const {
  const int segs = numSegments();
  if (!std::isfinite(param))
    param = 0.0;
  // Parameters outside the interval stick to the chain's ends. With 4 segments, 4 and 6 both give
  // segment 3 at fraction 1, and -0.5 gives segment 0 at fraction 0.
  const int i = std::clamp(static_cast<int>(std::floor(param)), 0, std::max(segs - 1, 0));
  fraction = std::clamp(param - i, 0.0, 1.0);
  return i;
}

OdGePoint2d OdGeSegmentChain2d::evalPoint(double param) const {
  OdGeVector2dArray none;
  return evalPoint(param, 0, none);
}

OdGePoint2d OdGeSegmentChain2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  derivatives.clear();
  if (m_vertices.isEmpty())
    odgeThrow(eDegenerateGeometry);
  // A lone vertex is a constant curve, so the requested derivatives are all zero.
  if (numSegments() == 0) {
    derivatives.resize(std::max(numDeriv, 0), OdGeVector2d());
    return m_vertices[0];
  }
  double f;
  const int i = segmentOf(param, f);
  OdGeCircArc2d arc;
  if (arcSegmentAt(i, arc)) {
    const double sweep = arc.endAng() - arc.startAng();
    OdGeVector2dArray d;
    const OdGePoint2d p = arc.evalPoint(arc.startAng() + sweep * f, numDeriv, d);
    // The arc differentiates by angle, the chain by fraction, so order k gains a factor sweep to
    // the power k. A sweep of 1.5 scales the second derivative by 2.25.
    double scale = 1.0;
    for (const OdGeVector2d& v : d) {
      scale *= sweep;
      derivatives.push_back(v * scale);
    }
    return p;
  }
  const OdGePoint2d& s = m_vertices[i];
  const OdGeVector2d v = vertexAfter(i) - s;
  for (int k = 1; k <= numDeriv; ++k)
    derivatives.push_back(k == 1 ? v : OdGeVector2d());
  return s + v * f;
}

double OdGeSegmentChain2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const {
  // The negative distance marks that nothing has been measured yet; a chain without segments
  // returns 0.
  double best = 0.0, bestDist = -1.0;
  for (int i = 0; i < numSegments(); ++i) {
    OdGeCircArc2d arc;
    double f;
    if (arcSegmentAt(i, arc)) {
      f = (arc.paramOf(point, tol) - arc.startAng()) / (arc.endAng() - arc.startAng());
    } else {
      const OdGeVector2d v = vertexAfter(i) - m_vertices[i];
      f = v.lengthSqrd() > 0.0 ? (point - m_vertices[i]).dotProduct(v) / v.lengthSqrd() : 0.0;
    }
    f = std::clamp(f, 0.0, 1.0);
    // At f = 1 the sum i + f may fall to the next segment, but that one starts at the same vertex,
    // so the distance is unchanged.
    const double d = evalPoint(i + f).distanceSqrdTo(point);
    if (bestDist < 0.0 || d < bestDist) {
      bestDist = d;
      best = i + f;
    }
  }
  return best;
}

double OdGeSegmentChain2d::length(double fromParam, double toParam, double) const {
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  const int segs = numSegments();
  fromParam = std::clamp(fromParam, 0.0, static_cast<double>(segs));
  toParam = std::clamp(toParam, 0.0, static_cast<double>(segs));
  double sum = 0.0;
  for (int i = 0; i < segs; ++i) {
    // Cuts the range down to this segment. Speed is constant within a segment, so the covered
    // fraction scales its full length: a line of 10 and then a half circle of radius 2, from 0.5
    // to 1.5, give 5 + 3.14.
    const double a = std::max(fromParam, static_cast<double>(i)), b = std::min(toParam, i + 1.0);
    if (!(b > a))
      continue;
    OdGeCircArc2d arc;
    const double full = arcSegmentAt(i, arc) ? arc.radius() * std::fabs(arc.endAng() - arc.startAng())
                                             : m_vertices[i].distanceTo(vertexAfter(i));
    sum += full * (b - a);
  }
  return sum;
}

OdGeCurve2d& OdGeSegmentChain2d::reverseParam() {
  const int n = numVertices();
  if (n < 2)
    return *this;
  OdGeDoubleArray bulges;
  if (!m_bulges.isEmpty()) {
    bulges.resize(n, 0.0);
    // Reversed segment j is the old segment n - 2 - j, and running it backwards flips its bulge.
    // Bulges b0, b1, b2, b3 become -b2, -b1, -b0, -b3.
    for (int j = 0; j + 1 < n; ++j)
      bulges[j] = -bulgeAt(n - 2 - j);
    bulges[n - 1] = -bulgeAt(n - 1);  // the closing segment runs backwards too
  }
  m_vertices.reverse();
  m_bulges = bulges;
  return *this;
}

OdGeEntity2d& OdGeSegmentChain2d::transformBy(const OdGeMatrix2d& xfm) {
  for (OdGePoint2d& p : m_vertices)
    p.transformBy(xfm);
  // Mirroring turns left-hand arcs into right-hand ones; the bulge's size needs no change under
  // uniform scaling.
  if (xfm.det2x2() < 0.0)
    for (double& b : m_bulges)
      b = -b;
  return *this;
}

void OdGeSegmentChain2d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  breaks.clear();
  breaks.push_back(fromParam);
  // Whole parameters strictly inside the range are the joints; the ends are added separately.
  for (double k = std::max(std::floor(fromParam) + 1.0, 1.0); k < toParam && k < numSegments(); k += 1.0)
    breaks.push_back(k);
  breaks.push_back(toParam);
}

void OdGeSegmentChain2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                            OdGePoint2dArray& pointArray,
                                            OdGeDoubleArray* paramArray) const {
  if (m_vertices.isEmpty() || !std::isfinite(fromParam) || !std::isfinite(toParam))
    return;
  const bool forward = fromParam <= toParam;
  std::vector<double> breaks;
  breakParams(std::min(fromParam, toParam), std::max(fromParam, toParam), breaks);
  if (!forward)
    std::reverse(breaks.begin(), breaks.end());
  auto emit = [&](double t) {
    pointArray.push_back(evalPoint(t));
    if (paramArray)
      paramArray->push_back(t);
  };
  // The first point goes out once, and after that each span emits just its inner points and its
  // far end, so joints are not doubled.
  emit(breaks[0]);
  for (size_t k = 0; k + 1 < breaks.size(); ++k) {
    const double a = breaks[k], b = breaks[k + 1];
    double f;
    // The midpoint names the segment in either direction. Going from 2 down to 1, 1.5 gives
    // segment 1, whereas the starting value 2 would give segment 2.
    const int i = segmentOf(0.5 * (a + b), f);
    OdGeCircArc2d arc;
    if (arcSegmentAt(i, arc)) {
      const double sweep = (arc.endAng() - arc.startAng()) * (b - a);
      const int n = odGeArcSegmentCount(sweep, approxEps, arc.radius());
      // Inner points divide the span evenly: from 1 to 2 with n = 4 they are 1.25, 1.5 and 1.75.
      for (int j = 1; j < n; ++j)
        emit(a + (b - a) * j / n);
    }
    emit(b);
  }
}
