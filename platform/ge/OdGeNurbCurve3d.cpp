#include "platform/ge/OdGeMathUtil.h"
#include "platform/ge/OdGeNurbCurve3d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCurve3dNumerics.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"

using OdGeNurbs::HPoint;
using OdGeNurbs::Vec;

namespace {

// Consecutive fit points closer than this are one point for the interpolation.
constexpr double kFitPointMerge = 1e-10;

std::vector<double> toVector(const OdGeKnotVector& k) {
  return std::vector<double>(k.getPtr(), k.getPtr() + k.length());
}

}  // namespace

OdGeNurbCurve3d::OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots,
                                 const OdGePoint3dArray& controlPoints,
                                 const OdGeDoubleArray& weights, bool isPeriodic) {
  set(degree, knots, controlPoints, weights, isPeriodic);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeLineSeg3d& segment) {
  OdGeInterval i;
  segment.getInterval(i);
  double a = i.lowerBound(), b = i.upperBound();
  if (!(b > a)) {
    a = 0.0;
    b = 1.0;
  }
  const std::vector<double> U{a, a, b, b};
  const OdGePoint3d s = segment.startPoint(), e = segment.endPoint();
  setControlData(1, U, {HPoint{s.x, s.y, s.z, 1.0}, HPoint{e.x, e.y, e.z, 1.0}}, false);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeCircArc3d& arc) : OdGeNurbCurve3d(OdGeEllipArc3d(arc)) {}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeEllipArc3d& arc) {
  // Each piece is the affine image of a circular arc of at most 90 degrees as a rational
  // quadratic: the middle control point is where the end tangents meet, weight cos(half).
  double s = arc.startAng(), e = arc.endAng();
  if (e < s)
    std::swap(s, e);
  double sweep = e - s;
  if (!(sweep > 0.0)) {
    sweep = Oda2PI;
    e = s + sweep;
  }
  const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / OdaPI2 - 1e-12)), 1, 4096);
  const double d = sweep / pieces;
  const double w1 = std::cos(0.5 * d);
  const OdGePoint3d c = arc.center();
  const OdGeVector3d X = arc.majorAxis() * arc.majorRadius();
  const OdGeVector3d Y = arc.minorAxis() * arc.minorRadius();
  std::vector<HPoint> pw;
  std::vector<double> U{s, s, s};
  auto at = [&](double t, double scale) {
    return c + X * (std::cos(t) * scale) + Y * (std::sin(t) * scale);
  };
  const OdGePoint3d p0 = arc.evalPoint(s);
  pw.push_back({p0.x, p0.y, p0.z, 1.0});
  for (int i = 1; i <= pieces; ++i) {
    const double t = i == pieces ? e : s + d * i;
    const OdGePoint3d mid = at(t - 0.5 * d, 1.0 / w1);
    const OdGePoint3d end = arc.evalPoint(t);
    pw.push_back({mid.x * w1, mid.y * w1, mid.z * w1, w1});
    pw.push_back({end.x, end.y, end.z, 1.0});
    if (i < pieces) {
      U.push_back(t);
      U.push_back(t);
    }
  }
  U.insert(U.end(), 3, e);
  setControlData(2, U, pw, true);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                                 const OdGeVector3d& endTangent, bool startTangentDefined,
                                 bool endTangentDefined, OdGe::OdGeKnotParameterization knotParam,
                                 const OdGeTol& fitTolerance) {
  OdGeNurbCurve3d tmp;
  tmp.m_fitPoints = fitPoints;
  tmp.m_startTangent = startTangent;
  tmp.m_endTangent = endTangent;
  tmp.m_startTangentDefined = startTangentDefined;
  tmp.m_endTangentDefined = endTangentDefined;
  tmp.m_knotParam = knotParam;
  tmp.m_fitTol = fitTolerance;
  tmp.interpolateFitData();
  *this = tmp;
}

OdResult OdGeNurbCurve3d::checkDefinition(int degree, const OdGeKnotVector& knots,
                                          const OdGePoint3dArray& controlPoints,
                                          const OdGeDoubleArray& weights, bool isPeriodic) {
  const int n = static_cast<int>(controlPoints.size());
  const int k = knots.length();
  if (degree < 1 || degree > 64 || (n < degree + 1 && !(isPeriodic && n >= 2 && k == n + 1)))
    return eInvalidInput;
  const bool closedForm = isPeriodic && k == n + 1 && k != n + degree + 1;
  if (k != n + degree + 1 && !closedForm)
    return eInvalidInput;
  if (!weights.isEmpty() && static_cast<int>(weights.size()) != n)
    return eInvalidInput;
  for (double w : weights)
    if (!(w > 0.0) || !std::isfinite(w))
      return eInvalidInput;
  for (const OdGePoint3d& p : controlPoints)
    if (!OdGeMath::allFinite(p))
      return eInvalidInput;
  if (!knots.isValid())
    return eInvalidInput;
  if (closedForm) {
    if (!(knots[k - 1] > knots[0]))
      return eInvalidInput;
  } else if (!(knots[n] > knots[degree])) {
    return eInvalidInput;
  }
  return eOk;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::set(int degree, const OdGeKnotVector& knots,
                                      const OdGePoint3dArray& controlPoints,
                                      const OdGeDoubleArray& weights, bool isPeriodic) {
  if (checkDefinition(degree, knots, controlPoints, weights, isPeriodic) != eOk)
    odgeThrow(eInvalidInput);
  const int n = static_cast<int>(controlPoints.size());
  std::vector<double> U = toVector(knots);
  std::vector<HPoint> pw;
  pw.reserve(n + degree);
  for (int i = 0; i < n; ++i) {
    const double w = weights.isEmpty() ? 1.0 : weights[i];
    const OdGePoint3d& p = controlPoints[i];
    pw.push_back({p.x * w, p.y * w, p.z * w, w});
  }
  if (isPeriodic && static_cast<int>(U.size()) == n + 1 && n + 1 != n + degree + 1) {
    // Closed form: unroll so that the ordinary evaluation serves.
    const double period = U.back() - U.front();
    std::vector<double> V;
    for (int j = degree; j >= 1; --j)
      V.push_back(U[n - j] - period);
    V.insert(V.end(), U.begin(), U.end());
    for (int j = 1; j <= degree; ++j)
      V.push_back(U[j] + period);
    for (int j = 0; j < degree; ++j)
      pw.push_back(pw[j % n]);
    U.swap(V);
  }
  m_fitPoints.clear();
  m_fitKnots = OdGeKnotVector(knots.tolerance());
  m_startTangentDefined = m_endTangentDefined = false;
  m_startTangent = m_endTangent = OdGeVector3d();
  m_knots.setTolerance(knots.tolerance());
  setControlData(degree, U, pw, !weights.isEmpty());
  m_periodic = isPeriodic;
  return *this;
}

void OdGeNurbCurve3d::setControlData(int degree, const std::vector<double>& knots,
                                     const std::vector<HPoint>& pw, bool rational) {
  m_degree = degree;
  m_knots.set(static_cast<int>(knots.size()), knots.data(), m_knots.tolerance());
  m_ctrl.clear();
  m_weights.clear();
  m_ctrl.reserve(pw.size());
  for (const HPoint& h : pw) {
    const double w = h.w != 0.0 ? h.w : 1.0;
    m_ctrl.push_back(OdGePoint3d(h.x / w, h.y / w, h.z / w));
    if (rational)
      m_weights.push_back(h.w);
  }
  m_u = knots;
  m_pw = pw;
  if (!rational)
    for (HPoint& h : m_pw)
      h.w = 1.0;
}

void OdGeNurbCurve3d::syncCache() {
  m_u = toVector(m_knots);
  m_pw.clear();
  m_pw.reserve(m_ctrl.size());
  for (int i = 0; i < numControlPoints(); ++i) {
    const double w = weightAt(i);
    const OdGePoint3d& p = m_ctrl[i];
    m_pw.push_back({p.x * w, p.y * w, p.z * w, w});
  }
}

void OdGeNurbCurve3d::throwIfEmpty() const {
  if (m_ctrl.isEmpty() || m_degree < 1 ||
      static_cast<int>(m_u.size()) != numControlPoints() + m_degree + 1)
    odgeThrow(eDegenerateGeometry);
}

bool OdGeNurbCurve3d::isRational() const {
  for (double w : m_weights)
    if (std::fabs(w - 1.0) > 1e-12)
      return true;
  return false;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setControlPointAt(int index, const OdGePoint3d& point) {
  if (index < 0 || index >= numControlPoints() || !OdGeMath::allFinite(point))
    odgeThrow(eInvalidInput);
  m_ctrl[index] = point;
  syncCache();
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setWeightAt(int index, double weight) {
  if (index < 0 || index >= numControlPoints() || !(weight > 0.0) || !std::isfinite(weight))
    odgeThrow(eInvalidInput);
  if (m_weights.isEmpty())
    m_weights.resize(m_ctrl.size(), 1.0);
  m_weights[index] = weight;
  syncCache();
  return *this;
}

void OdGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic,
                                        OdGeKnotVector& knots, OdGePoint3dArray& controlPoints,
                                        OdGeDoubleArray& weights) const {
  degree = m_degree;
  rational = isRational();
  periodic = m_periodic;
  knots = m_knots;
  controlPoints = m_ctrl;
  weights = m_weights;
}

double OdGeNurbCurve3d::startParam() const {
  return m_ctrl.isEmpty() || m_knots.length() <= m_degree ? 0.0 : m_knots[m_degree];
}

double OdGeNurbCurve3d::endParam() const {
  const int n = numControlPoints();
  return m_ctrl.isEmpty() || m_knots.length() <= n ? 0.0 : m_knots[n];
}

// ---- fit data ----

bool OdGeNurbCurve3d::getFitPointAt(int index, OdGePoint3d& point) const {
  if (index < 0 || index >= numFitPoints())
    return false;
  point = m_fitPoints[index];
  return true;
}

bool OdGeNurbCurve3d::getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTolerance,
                                 bool& tangentsExist, OdGeVector3d& startTangent,
                                 OdGeVector3d& endTangent) const {
  if (!hasFitData())
    return false;
  fitPoints = m_fitPoints;
  fitTolerance = m_fitTol;
  tangentsExist = m_startTangentDefined && m_endTangentDefined;
  startTangent = m_startTangent;
  endTangent = m_endTangent;
  return true;
}

bool OdGeNurbCurve3d::getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTolerance,
                                 bool& tangentsExist, OdGeVector3d& startTangent,
                                 OdGeVector3d& endTangent,
                                 OdGe::OdGeKnotParameterization& knotParam) const {
  knotParam = m_knotParam;
  return getFitData(fitPoints, fitTolerance, tangentsExist, startTangent, endTangent);
}

bool OdGeNurbCurve3d::getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const {
  bool s, e;
  return getFitTangents(startTangent, endTangent, s, e);
}

bool OdGeNurbCurve3d::getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent,
                                     bool& startTangentDefined, bool& endTangentDefined) const {
  if (!hasFitData())
    return false;
  startTangent = m_startTangent;
  endTangent = m_endTangent;
  startTangentDefined = m_startTangentDefined;
  endTangentDefined = m_endTangentDefined;
  return true;
}

bool OdGeNurbCurve3d::getFitTolerance(OdGeTol& fitTolerance) const {
  if (!hasFitData())
    return false;
  fitTolerance = m_fitTol;
  return true;
}

bool OdGeNurbCurve3d::getFitKnotParameterization(OdGe::OdGeKnotParameterization& knotParam) const {
  knotParam = m_knotParam;
  return hasFitData();
}

void OdGeNurbCurve3d::interpolateFitData() {
  for (const OdGePoint3d& p : m_fitPoints)
    if (!OdGeMath::allFinite(p))
      odgeThrow(eInvalidInput);
  if (!OdGeMath::allFinite(m_startTangent) || !OdGeMath::allFinite(m_endTangent))
    odgeThrow(eInvalidInput);
  const bool custom = m_knotParam == OdGe::kCustomParameterization &&
                      m_fitKnots.length() == numFitPoints();
  std::vector<Vec> Q;
  std::vector<double> params;
  for (int i = 0; i < numFitPoints(); ++i) {
    const OdGePoint3d& p = m_fitPoints[i];
    if (!Q.empty()) {
      const Vec& q = Q.back();
      if (std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) <= kFitPointMerge)
        continue;
    }
    Q.push_back({p.x, p.y, p.z});
    if (custom)
      params.push_back(m_fitKnots[i]);
  }
  if (m_periodic && Q.size() >= 3) {
    const Vec& a = Q.front();
    const Vec& b = Q.back();
    if (std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) > kFitPointMerge) {
      Q.push_back(a);  // close the loop
      if (custom)
        params.push_back(params.back() + (params.back() - params.front()) / (Q.size() - 2));
    }
  }
  if (Q.size() < 2)
    odgeThrow(eInvalidInput);
  const int m = static_cast<int>(Q.size()) - 1;
  double chordTotal = 0.0;
  if (!custom) {
    params.assign(1, 0.0);
    for (int i = 1; i <= m; ++i) {
      const double d = std::hypot(Q[i].x - Q[i - 1].x, Q[i].y - Q[i - 1].y, Q[i].z - Q[i - 1].z);
      chordTotal += d;
      double step = d;
      if (m_knotParam == OdGe::kSqrtChord)
        step = std::sqrt(d);
      else if (m_knotParam == OdGe::kUniform)
        step = 1.0;
      params.push_back(params.back() + step);
    }
  } else {
    for (int i = 1; i <= m; ++i)
      chordTotal += std::hypot(Q[i].x - Q[i - 1].x, Q[i].y - Q[i - 1].y, Q[i].z - Q[i - 1].z);
  }
  // Tangents are directions; their magnitude follows the average speed of the parameter,
  // so that the end pieces bulge like the rest of the curve.
  const double paramSpan = params.back() - params.front();
  const double speed = paramSpan > 0.0 ? chordTotal / paramSpan : 1.0;
  auto deriv = [speed](const OdGeVector3d& t) {
    const double len = t.length();
    return Vec{t.x / len * speed, t.y / len * speed, t.z / len * speed};
  };
  Vec startD, endD;
  bool useStart = m_startTangentDefined && m_startTangent.length() > 0.0;
  bool useEnd = m_endTangentDefined && m_endTangent.length() > 0.0;
  if (useStart)
    startD = deriv(m_startTangent);
  if (useEnd)
    endD = deriv(m_endTangent);
  if (m_periodic && m >= 3 && !useStart && !useEnd) {
    const Vec& a = Q[m - 1];
    const Vec& b = Q[1];
    const OdGeVector3d seam(b.x - a.x, b.y - a.y, b.z - a.z);
    if (seam.length() > 0.0) {
      startD = endD = deriv(seam);
      useStart = useEnd = true;
    }
  }
  // An end without a tangent of its own is held natural (no curvature there) when the fit is
  // cubic: the end tangent is then the one the rest of the points imply, as the drawing
  // programs that store such splines estimate it, instead of an end left free to swing out.
  using End = OdGeNurbs::InterpolationEnd;
  const bool naturalEnds = m_fitDegree == 3 && !m_periodic;
  End startEnd, endEnd;
  if (useStart)
    startEnd = {End::kDerivative, startD};
  else if (naturalEnds)
    startEnd.kind = End::kNatural;
  if (useEnd)
    endEnd = {End::kDerivative, endD};
  else if (naturalEnds)
    endEnd.kind = End::kNatural;
  const int k = (startEnd.kind != End::kFree ? 1 : 0) + (endEnd.kind != End::kFree ? 1 : 0);
  const int p = std::clamp(std::min(m_fitDegree, m + k), 1, 64);
  std::vector<double> U;
  std::vector<Vec> P;
  if (!OdGeNurbs::interpolate(p, Q, params, startEnd, endEnd, U, P)) odgeThrow(eInvalidInput);
  std::vector<HPoint> pw;
  pw.reserve(P.size());
  for (const Vec& v : P)
    pw.push_back({v.x, v.y, v.z, 1.0});
  setControlData(p, U, pw, false);
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setFitData(const OdGePoint3dArray& fitPoints,
                                             const OdGeVector3d& startTangent,
                                             const OdGeVector3d& endTangent,
                                             const OdGeTol& fitTolerance) {
  return setFitData(fitPoints, startTangent, endTangent,
                    m_knotParam == OdGe::kCustomParameterization ? OdGe::kChord : m_knotParam,
                    fitTolerance);
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setFitData(const OdGePoint3dArray& fitPoints,
                                             const OdGeVector3d& startTangent,
                                             const OdGeVector3d& endTangent,
                                             OdGe::OdGeKnotParameterization knotParam,
                                             const OdGeTol& fitTolerance) {
  OdGeNurbCurve3d tmp(*this);
  tmp.m_fitPoints = fitPoints;
  tmp.m_startTangent = startTangent;
  tmp.m_endTangent = endTangent;
  tmp.m_startTangentDefined = !startTangent.isZeroLength(OdGeContext::gZeroTol);
  tmp.m_endTangentDefined = !endTangent.isZeroLength(OdGeContext::gZeroTol);
  tmp.m_knotParam = knotParam;
  tmp.m_fitKnots = OdGeKnotVector(1e-9);
  tmp.m_fitTol = fitTolerance;
  tmp.m_fitDegree = 3;
  tmp.interpolateFitData();
  *this = tmp;
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setFitData(int degree, const OdGePoint3dArray& fitPoints,
                                             const OdGeTol& fitTolerance) {
  if (degree < 1)
    odgeThrow(eInvalidInput);
  OdGeNurbCurve3d tmp(*this);
  tmp.m_fitPoints = fitPoints;
  tmp.m_startTangent = tmp.m_endTangent = OdGeVector3d();
  tmp.m_startTangentDefined = tmp.m_endTangentDefined = false;
  tmp.m_fitTol = fitTolerance;
  tmp.m_fitDegree = degree;
  if (tmp.m_knotParam == OdGe::kCustomParameterization)
    tmp.m_knotParam = OdGe::kChord;
  tmp.interpolateFitData();
  *this = tmp;
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setFitData(const OdGeKnotVector& fitKnots,
                                             const OdGePoint3dArray& fitPoints,
                                             const OdGeVector3d& startTangent,
                                             const OdGeVector3d& endTangent,
                                             const OdGeTol& fitTolerance, bool isPeriodic) {
  if (fitKnots.length() != static_cast<int>(fitPoints.size()) || !fitKnots.isValid())
    odgeThrow(eInvalidInput);
  OdGeNurbCurve3d tmp(*this);
  tmp.m_fitPoints = fitPoints;
  tmp.m_fitKnots = fitKnots;
  tmp.m_startTangent = startTangent;
  tmp.m_endTangent = endTangent;
  tmp.m_startTangentDefined = !startTangent.isZeroLength(OdGeContext::gZeroTol);
  tmp.m_endTangentDefined = !endTangent.isZeroLength(OdGeContext::gZeroTol);
  tmp.m_knotParam = OdGe::kCustomParameterization;
  tmp.m_fitTol = fitTolerance;
  tmp.m_periodic = isPeriodic;
  tmp.interpolateFitData();
  *this = tmp;
  return *this;
}

bool OdGeNurbCurve3d::setFitTangents(const OdGeVector3d& startTangent, const OdGeVector3d& endTangent) {
  return setFitTangents(startTangent, endTangent, !startTangent.isZeroLength(OdGeContext::gZeroTol),
                        !endTangent.isZeroLength(OdGeContext::gZeroTol));
}

bool OdGeNurbCurve3d::setFitTangents(const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                                     bool startTangentDefined, bool endTangentDefined) {
  if (!hasFitData())
    return false;
  OdGeNurbCurve3d tmp(*this);
  tmp.m_startTangent = startTangent;
  tmp.m_endTangent = endTangent;
  tmp.m_startTangentDefined = startTangentDefined;
  tmp.m_endTangentDefined = endTangentDefined;
  tmp.interpolateFitData();
  *this = tmp;
  return true;
}

bool OdGeNurbCurve3d::setFitTolerance(const OdGeTol& fitTolerance) {
  m_fitTol = fitTolerance;
  return hasFitData();
}

bool OdGeNurbCurve3d::setFitKnotParameterization(OdGe::OdGeKnotParameterization knotParam) {
  if (!hasFitData()) {
    m_knotParam = knotParam;
    return false;
  }
  OdGeNurbCurve3d tmp(*this);
  tmp.m_knotParam = knotParam;
  tmp.interpolateFitData();
  *this = tmp;
  return true;
}

bool OdGeNurbCurve3d::setFitPointAt(int index, const OdGePoint3d& point) {
  if (index < 0 || index >= numFitPoints())
    return false;
  OdGeNurbCurve3d tmp(*this);
  tmp.m_fitPoints[index] = point;
  tmp.interpolateFitData();
  *this = tmp;
  return true;
}

bool OdGeNurbCurve3d::purgeFitData() {
  const bool had = hasFitData();
  m_fitPoints.clear();
  m_fitKnots = OdGeKnotVector(1e-9);
  m_startTangentDefined = m_endTangentDefined = false;
  m_startTangent = m_endTangent = OdGeVector3d();
  return had;
}

// ---- shape operations ----

OdGeNurbCurve3d& OdGeNurbCurve3d::makeClosed() {
  if (hasFitData()) {
    if (m_fitPoints.first().isEqualTo(m_fitPoints.last(), OdGeTol(kFitPointMerge)) || numFitPoints() < 2)
      return *this;
    OdGeNurbCurve3d tmp(*this);
    tmp.m_fitPoints.push_back(m_fitPoints.first());
    if (tmp.m_knotParam == OdGe::kCustomParameterization && tmp.m_fitKnots.length() >= 2) {
      const int n = tmp.m_fitKnots.length();
      tmp.m_fitKnots.append(tmp.m_fitKnots[n - 1] + (tmp.m_fitKnots[n - 1] - tmp.m_fitKnots[0]) / (n - 1));
    }
    tmp.interpolateFitData();
    *this = tmp;
    return *this;
  }
  if (isEmpty() || isClosed())
    return *this;
  // A straight closing piece: the old end becomes a C0 joint (knot multiplicity p) and p new
  // control points run evenly back to the start.
  const int p = m_degree;
  std::vector<double> U = m_u;
  std::vector<HPoint> pw = m_pw;
  OdGeNurbs::clamp(p, U, pw);
  const OdGePoint3d endPt = evalPoint(endParam()), startPt = evalPoint(startParam());
  const double b = U.back();
  double gap = endPt.distanceTo(startPt);
  if (!(gap > 0.0))
    gap = 1.0;
  U.pop_back();
  U.insert(U.end(), p + 1, b + gap);
  for (int i = 1; i <= p; ++i) {
    const OdGePoint3d q = endPt + (startPt - endPt) * (static_cast<double>(i) / p);
    pw.push_back({q.x, q.y, q.z, 1.0});
  }
  const bool rational = !m_weights.isEmpty();
  setControlData(p, U, pw, rational);
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::makePeriodic() {
  if (hasFitData()) {
    OdGeNurbCurve3d tmp(*this);
    tmp.m_periodic = true;
    tmp.interpolateFitData();
    *this = tmp;
    return *this;
  }
  makeClosed();
  m_periodic = !isEmpty();
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::makeNonPeriodic() {
  m_periodic = false;
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::insertKnot(double param) {
  if (isEmpty() || !(param > startParam()) || !(param < endParam()))
    return *this;
  std::vector<double> U = m_u;
  std::vector<HPoint> pw = m_pw;
  OdGeNurbs::insertKnot(m_degree, U, pw, param, 1);
  setControlData(m_degree, U, pw, !m_weights.isEmpty());
  return *this;
}

void OdGeNurbCurve3d::getSplitCurves(double param, std::unique_ptr<OdGeNurbCurve3d>& piece1,
                                     std::unique_ptr<OdGeNurbCurve3d>& piece2) const {
  piece1.reset();
  piece2.reset();
  if (isEmpty())
    return;
  const double a = startParam(), b = endParam(), tol = m_knots.tolerance();
  auto whole = [this]() {
    auto c = std::make_unique<OdGeNurbCurve3d>(*this);
    c->purgeFitData();
    c->m_periodic = false;
    return c;
  };
  if (!(param > a + tol)) {
    piece2 = whole();
    return;
  }
  if (!(param < b - tol)) {
    piece1 = whole();
    return;
  }
  std::vector<double> U = m_u, U1, U2;
  std::vector<HPoint> pw = m_pw, P1, P2;
  OdGeNurbs::clamp(m_degree, U, pw);
  OdGeNurbs::split(m_degree, U, pw, param, U1, P1, U2, P2);
  const bool rational = !m_weights.isEmpty();
  piece1 = std::make_unique<OdGeNurbCurve3d>();
  piece1->m_knots.setTolerance(tol);
  piece1->setControlData(m_degree, U1, P1, rational);
  piece2 = std::make_unique<OdGeNurbCurve3d>();
  piece2->m_knots.setTolerance(tol);
  piece2->setControlData(m_degree, U2, P2, rational);
}

OdGeNurbCurve3d& OdGeNurbCurve3d::hardTrimByParams(double newStartParam, double newEndParam) {
  if (isEmpty())
    return *this;
  if (newStartParam > newEndParam)
    std::swap(newStartParam, newEndParam);
  std::unique_ptr<OdGeNurbCurve3d> a, b;
  getSplitCurves(newEndParam, a, b);
  if (!a)
    return *this;  // nothing would remain
  std::unique_ptr<OdGeNurbCurve3d> c, d;
  a->getSplitCurves(newStartParam, c, d);
  if (!d)
    return *this;
  *this = *d;
  return *this;
}

// ---- curve interface ----

void OdGeNurbCurve3d::getInterval(OdGeInterval& interval) const {
  interval.set(startParam(), endParam());
}

bool OdGeNurbCurve3d::setInterval(const OdGeInterval& interval) {
  if (!interval.isBounded() || isEmpty())
    return false;
  hardTrimByParams(interval.lowerBound(), interval.upperBound());
  return true;
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param) const {
  throwIfEmpty();
  const Vec v = OdGeNurbs::evaluatePoint(m_degree, m_u, m_pw, param);
  return OdGePoint3d(v.x, v.y, v.z);
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param, int numDeriv,
                                       OdGeVector3dArray& derivatives) const {
  throwIfEmpty();
  std::vector<Vec> out;
  OdGeNurbs::evaluate(m_degree, m_u, m_pw, param, std::max(0, numDeriv), out);
  derivatives.clear();
  for (int k = 1; k <= numDeriv; ++k)
    derivatives.push_back(OdGeVector3d(out[k].x, out[k].y, out[k].z));
  return OdGePoint3d(out[0].x, out[0].y, out[0].z);
}

double OdGeNurbCurve3d::length(double fromParam, double toParam, double tol) const {
  if (isEmpty())
    return 0.0;
  return OdGeCurve3d::length(fromParam, toParam, tol);
}

bool OdGeNurbCurve3d::isPeriodic(double& period) const {
  period = m_periodic ? endParam() - startParam() : 0.0;
  return m_periodic;
}

bool OdGeNurbCurve3d::isPlanar(OdGePlane& plane, const OdGeTol& tol) const {
  if (isEmpty())
    return false;
  std::vector<OdGePoint3d> pts(m_ctrl.begin(), m_ctrl.end());
  return OdGeNumerics::planeOfPoints(pts, plane, tol);
}

OdGeCurve3d& OdGeNurbCurve3d::reverseParam() {
  if (!isEmpty()) {
    std::vector<HPoint> pw(m_pw.rbegin(), m_pw.rend());
    OdGeKnotVector k = m_knots;
    k.reverse();
    m_knots = k;
    setControlData(m_degree, toVector(k), pw, !m_weights.isEmpty());
  }
  if (hasFitData()) {
    m_fitPoints.reverse();
    std::swap(m_startTangent, m_endTangent);
    std::swap(m_startTangentDefined, m_endTangentDefined);
    m_startTangent = -m_startTangent;
    m_endTangent = -m_endTangent;
    if (m_fitKnots.length() > 0)
      m_fitKnots.reverse();
  }
  return *this;
}

OdGeEntity3d& OdGeNurbCurve3d::transformBy(const OdGeMatrix3d& xfm) {
  for (OdGePoint3d& p : m_ctrl)
    p.transformByAffine(xfm);
  for (OdGePoint3d& p : m_fitPoints)
    p.transformByAffine(xfm);
  m_startTangent.transformBy(xfm);
  m_endTangent.transformBy(xfm);
  syncCache();
  return *this;
}

void OdGeNurbCurve3d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  breaks.clear();
  breaks.push_back(fromParam);
  const int pieces = m_degree >= 3 ? 2 : 1;
  double prev = fromParam;
  auto add = [&](double k) {
    if (!(k > prev) || !(k < toParam))
      return;
    for (int j = 1; j < pieces; ++j)
      breaks.push_back(prev + (k - prev) * j / pieces);
    breaks.push_back(k);
    prev = k;
  };
  for (double k : m_u)
    add(k);
  for (int j = 1; j < pieces; ++j)
    breaks.push_back(prev + (toParam - prev) * j / pieces);
  breaks.push_back(toParam);
}

void OdGeNurbCurve3d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                         OdGePoint3dArray& pointArray,
                                         OdGeDoubleArray* paramArray) const {
  if (isEmpty())
    return;
  OdGeCurve3d::appendSamplePoints(fromParam, toParam, approxEps, pointArray, paramArray);
}
