/*
 * Evaluates, measures and samples a polyline directly from its vertex array. The whole part of a
 * parameter picks the piece and the rest is the fraction along it. Nothing derived is cached, so
 * an edit, a reversal or a transform shows in the next call. Evaluation runs on along the end
 * pieces when the parameter lies outside the interval, while the length functions clamp to it.
 */
#include "platform/ge/OdGePolyline3d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeThrow.h"

OdGePolyline3d& OdGePolyline3d::setFitPointAt(int index, const OdGePoint3d& point) {
  if (index < 0 || index >= numFitPoints())
    odgeThrow(eInvalidIndex);
  m_points[index] = point;
  return *this;
}

void OdGePolyline3d::getInterval(OdGeInterval& interval) const {
  // An empty polyline gets the same [0, 0] as a single vertex, not an upper bound of -1.
  interval.set(0.0, m_points.isEmpty() ? 0.0 : static_cast<double>(m_points.size() - 1));
}

OdGePoint3d OdGePolyline3d::evalPoint(double param) const {
  const int n = numFitPoints();
  if (n == 0)
    odgeThrow(eDegenerateGeometry);
  // With one vertex there is no piece to interpolate, and a NaN or infinite parameter must not
  // reach the conversion to int.
  if (n == 1 || !std::isfinite(param))
    return m_points[0];
  // The index stops at the last piece but the factor is not clamped. With 4 vertices, 2.25 gives
  // piece 2 at 0.25, 3 gives piece 2 at 1, and 5 gives piece 2 at 3, beyond the last vertex.
  const int i = std::clamp(static_cast<int>(std::floor(param)), 0, n - 2);
  return m_points[i] + (m_points[i + 1] - m_points[i]) * (param - i);
}

OdGePoint3d OdGePolyline3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  const OdGePoint3d p = evalPoint(param);
  derivatives.clear();
  const int n = numFitPoints();
  for (int k = 1; k <= numDeriv; ++k) {
    // Each piece spans one unit of parameter, so its first derivative is the full vector between
    // its vertices. At an inner vertex the following piece supplies it; higher orders are zero.
    if (k == 1 && n >= 2) {
      const int i = std::clamp(static_cast<int>(std::floor(param)), 0, n - 2);
      derivatives.push_back(m_points[i + 1] - m_points[i]);
    } else {
      derivatives.push_back(OdGeVector3d());
    }
  }
  return p;
}

double OdGePolyline3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const int n = numFitPoints();
  double best = 0.0, bestDist = n > 0 ? point.distanceSqrdTo(m_points[0]) : 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const OdGeVector3d seg = m_points[i + 1] - m_points[i];
    const double len2 = seg.lengthSqrd();
    // Projects the point on the piece and holds the foot between its ends; a zero-length piece
    // uses its start. From (0,0,0) to (10,0,0), the point (4,3,0) gives 40 / 100 = 0.4.
    const double s = len2 > 0.0 ? std::clamp((point - m_points[i]).dotProduct(seg) / len2, 0.0, 1.0) : 0.0;
    const double d = point.distanceSqrdTo(m_points[i] + seg * s);
    // The strict comparison keeps the lowest parameter when several places are equally near.
    if (d < bestDist) {
      bestDist = d;
      best = i + s;
    }
  }
  return best;
}

double OdGePolyline3d::length(double fromParam, double toParam, double) const {
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  const int n = numFitPoints();
  if (n < 2)
    return 0.0;
  fromParam = std::clamp(fromParam, 0.0, n - 1.0);
  toParam = std::clamp(toParam, 0.0, n - 1.0);
  double sum = 0.0;
  double t = fromParam;
  // Adds the covered fraction of each piece. With pieces 10 and 4 long, 0.5 to 1.5 gives 5 + 2 =
  // 7.
  while (t < toParam) {
    const int i = std::min(static_cast<int>(std::floor(t)), n - 2);
    const double next = std::min(toParam, i + 1.0);
    sum += m_points[i].distanceTo(m_points[i + 1]) * (next - t);
    t = next;
  }
  return sum;
}

double OdGePolyline3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  const int n = numFitPoints();
  if (n < 2)
    return datumParam;
  if (len < 0.0) {
    len = -len;
    posParamDir = !posParamDir;
  }
  double t = std::clamp(datumParam, 0.0, n - 1.0);
  while (len > 0.0) {
    int i;
    double segEnd;
    if (posParamDir) {
      if (t >= n - 1.0)
        return n - 1.0;
      i = std::min(static_cast<int>(std::floor(t)), n - 2);
      segEnd = i + 1.0;
    } else {
      if (t <= 0.0)
        return 0.0;
      // Going backwards from a vertex must use the piece before it: t = 2 and t = 1.5 both give
      // piece 1.
      i = std::max(static_cast<int>(std::ceil(t)) - 1, 0);
      segEnd = i;
    }
    const double segLen = m_points[i].distanceTo(m_points[i + 1]);
    const double avail = segLen * std::fabs(segEnd - t);
    // Pieces 10 and 4 long, from 0.5 over length 7: the first uses up 5, then 2 of 4 ends at 1.5.
    // The segLen test avoids dividing by zero.
    if (len <= avail && segLen > 0.0)
      return t + (posParamDir ? len : -len) / segLen;
    len -= avail;
    t = segEnd;
  }
  return t;
}

OdGeCurve3d& OdGePolyline3d::reverseParam() {
  m_points.reverse();
  return *this;
}

OdGeEntity3d& OdGePolyline3d::transformBy(const OdGeMatrix3d& xfm) {
  for (OdGePoint3d& p : m_points)
    p.transformByAffine(xfm);
  return *this;
}

void OdGePolyline3d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  breaks.clear();
  breaks.push_back(fromParam);
  // Starts at the first whole number above fromParam, so an end lying on a vertex is not listed
  // again as an inner break. With 4 vertices, 0.5 to 2 gives 0.5, 1, 2.
  for (double k = std::max(std::floor(fromParam) + 1.0, 1.0); k < toParam && k < numFitPoints() - 1.0; k += 1.0)
    breaks.push_back(k);
  breaks.push_back(toParam);
}

void OdGePolyline3d::appendSamplePoints(double fromParam, double toParam, double,
                                        OdGePoint3dArray& pointArray, OdGeDoubleArray* paramArray) const {
  if (m_points.isEmpty() || !std::isfinite(fromParam) || !std::isfinite(toParam))
    return;
  std::vector<double> breaks;
  // A descending range is collected upwards and then reversed, because breakParams counts upwards.
  // Points are added after whatever the arrays already hold.
  if (fromParam <= toParam) {
    breakParams(fromParam, toParam, breaks);
  } else {
    breakParams(toParam, fromParam, breaks);
    std::reverse(breaks.begin(), breaks.end());
  }
  for (double t : breaks) {
    pointArray.push_back(evalPoint(t));
    if (paramArray)
      paramArray->push_back(t);
  }
}
