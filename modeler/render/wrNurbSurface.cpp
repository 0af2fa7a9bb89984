#include "modeler/render/wrNurbSurface.h"
#include <algorithm>
#include <vector>
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/kernel/OdError.h"

namespace {

bool wrHasPoleIn(int properties, int atMin, int atMax, int& flags) {
  if (properties & OdGeNurbSurface::kNoPoles) return false;
  if (properties & (OdGeNurbSurface::kPoleAtMin | OdGeNurbSurface::kPoleAtBoth)) flags |= atMin;
  if (properties & (OdGeNurbSurface::kPoleAtMax | OdGeNurbSurface::kPoleAtBoth)) flags |= atMax;
  return true;
}

double wrMeanSpan(const OdGeKnotVector& knots) {
  const OdGeDoubleArray values = wrDistinctKnots(knots);
  if (values.isEmpty()) return 0.0;
  return (values.last() - values.first()) / double(values.size());
}

}  // namespace

OdGeDoubleArray wrDistinctKnots(const OdGeKnotVector& knots) {
  OdGeKnotVector copy(knots.getArray(), 1e-9);
  OdGeDoubleArray values;
  copy.getDistinctKnots(values);
  std::sort(values.begin(), values.end());
  return values;
}

double wrShortestMergedSpan(OdGeDoubleArray& values, double meanSpan) {
  double minSpan = HUGE_VAL;
  std::size_t i = 0;
  while (values.size() > 1 && i + 1 < values.size()) {
    const double d = values[i + 1] - values[i];
    if (i == 0) minSpan = d;
    if (d < meanSpan) {
      if (i == 0) {
        values.removeAt(1);
        continue;
      }
      if (i + 1 == values.size() - 1) {
        values.removeAt(i);
        continue;
      }
      if (values.size() > 2) {
        values.removeAt(i + 1);
        continue;
      }
    }
    minSpan = std::min(minSpan, d);
    ++i;
  }
  return minSpan;
}

std::unique_ptr<OdGeNurbCurve3d> wrIsoCurve(const OdGeNurbSurface& surface, bool atU,
                                            double value) {
  if (surface.isEmpty()) return nullptr;
  const int p = atU ? surface.degreeInU() : surface.degreeInV();
  const int count = atU ? surface.numControlPointsInU() : surface.numControlPointsInV();
  const int along = atU ? surface.numControlPointsInV() : surface.numControlPointsInU();
  const OdGeKnotVector& knots = atU ? surface.uKnots() : surface.vKnots();
  const std::vector<double> u(knots.getArray().begin(), knots.getArray().end());
  const int span = OdGeNurbs::findSpan(p, count - 1, u, value);
  std::vector<double> basis(std::size_t(p) + 1);
  OdGeNurbs::basisFunctions(span, value, p, u, basis.data());
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  const bool rational = !surface.weights().isEmpty();
  for (int j = 0; j < along; ++j) {
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    for (int k = 0; k <= p; ++k) {
      const int i = span - p + k;
      const OdGePoint3d c = atU ? surface.controlPointAt(i, j) : surface.controlPointAt(j, i);
      const double wt = atU ? surface.weightAt(i, j) : surface.weightAt(j, i);
      x += basis[std::size_t(k)] * wt * c.x;
      y += basis[std::size_t(k)] * wt * c.y;
      z += basis[std::size_t(k)] * wt * c.z;
      w += basis[std::size_t(k)] * wt;
    }
    if (!(w > 0.0)) w = 1.0;
    points.push_back(OdGePoint3d(x / w, y / w, z / w));
    weights.push_back(w);
  }
  if (!rational) weights.clear();
  return std::make_unique<OdGeNurbCurve3d>(atU ? surface.degreeInV() : surface.degreeInU(),
                                           atU ? surface.vKnots() : surface.uKnots(), points,
                                           weights);
}

wrNurbSurface::wrNurbSurface(std::unique_ptr<OdGeNurbSurface> surface)
    : wrGeSurfaceImpl(std::move(surface)) {
  const OdGeNurbSurface& s = *m_surface;
  const bool closedU = s.isClosedInU(), closedV = s.isClosedInV();
  if (!closedU && !closedV) return;
  const wrEnvelope envelope = wrEnvelope::of(s);
  if (closedU) m_uMargin = 0.75 * envelope.uSpan();
  if (closedV) m_vMargin = 0.75 * envelope.vSpan();
}

bool wrNurbSurface::hasDegenerateSide(int mask) {
  if (m_poleFlags == -1) {
    int flags = 0;
    wrHasPoleIn(m_surface->propertiesInU(), kDegenerateUMin, kDegenerateUMax, flags);
    wrHasPoleIn(m_surface->propertiesInV(), kDegenerateVMin, kDegenerateVMax, flags);
    m_poleFlags = flags;
  }
  return (m_poleFlags & mask) != 0;
}

int wrNurbSurface::uIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = requestFor(params);
  if (!request) return 0;
  if (request->explicitCounts)
    return geSurface().isClosedInU() ? request->first : request->first + 1;
  return m_surface->numControlPointsInU() == 2 ? 0 : request->first;
}

int wrNurbSurface::vIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = requestFor(params);
  if (!request) return 0;
  if (request->explicitCounts)
    return geSurface().isClosedInV() ? request->second : request->second + 1;
  return m_surface->numControlPointsInV() == 2 ? 0 : request->second;
}

void wrNurbSurface::computeMeans() {
  if (std::fabs(m_meanKnotSpanU - m_meanKnotSpanBase) > 1e-10 &&
      std::fabs(m_meanKnotSpanV - m_meanKnotSpanBase) > 1e-10)
    return;
  m_meanKnotSpanU = wrMeanSpan(m_surface->uKnots());
  m_meanKnotSpanV = wrMeanSpan(m_surface->vKnots());
}

double wrNurbSurface::meanKnotSpanU() {
  computeMeans();
  return m_meanKnotSpanU;
}

double wrNurbSurface::meanKnotSpanV() {
  computeMeans();
  return m_meanKnotSpanV;
}

void wrNurbSurface::maxSteps(double& uStep, double& vStep) {
  const int divisions = renderSettings().nurbsKnotDivisions + 1;
  OdGeDoubleArray u = wrDistinctKnots(m_surface->uKnots());
  OdGeDoubleArray v = wrDistinctKnots(m_surface->vKnots());
  uStep = wrShortestMergedSpan(u, meanKnotSpanU()) / divisions;
  vStep = wrShortestMergedSpan(v, meanKnotSpanV()) / divisions;
}

bool wrNurbSurface::plainInversion() const {
  if (wireMode) return isolineRequest && isolineRequest->nurbsPlainInversion;
  return settings && settings->nurbsPlainInversion;
}

void wrNurbSurface::buildMovedCopy() {
  m_movedCopyBuilt = true;
  const OdGeNurbSurface& s = *m_surface;
  if (s.isEmpty()) return;
  const OdGePoint3d first = s.controlPoints().first();
  if (!(first.asVector().length() > 1000.0)) return;
  OdGePoint3dArray moved = s.controlPoints();
  for (OdGePoint3d& p : moved) p -= first.asVector();
  auto copy = std::make_unique<OdGeNurbSurface>();
  try {
    copy->set(s.degreeInU(), s.degreeInV(), s.propertiesInU(), s.propertiesInV(),
              s.numControlPointsInU(), s.numControlPointsInV(), moved, s.weights(), s.uKnots(),
              s.vKnots());
  } catch (const OdError&) {
    return;
  }
  m_moveOffset = first;
  m_movedCopy = std::move(copy);
}

const OdGePoint3d& wrNurbSurface::moveOffset() {
  if (!m_movedCopyBuilt) buildMovedCopy();
  return m_moveOffset;
}

OdGePoint2d wrNurbSurface::paramOfPointTol(const OdGePoint3d& point, const OdGeTol& tol) {
  if (plainInversion()) return wrSurface::paramOfPointTol(point, tol);
  if (!m_movedCopyBuilt) buildMovedCopy();
  if (!m_movedCopy) return wrSurface::paramOfPointTol(point, tol);
  double second = tol.equalVector();
  if (second >= 0.0) {
    OdGeExtents3d box;
    for (const OdGePoint3d& p : m_movedCopy->controlPoints()) box.addPoint(p);
    const OdGePoint3d centre = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
    const double netSize = 0.01 * centre.distanceTo(box.minPoint());
    if (second < netSize / 100.0) second = -second;
  }
  try {
    const OdGeTol used(std::fabs(tol.equalPoint()), std::fabs(second));
    const OdGePoint2d uv = m_movedCopy->paramOf(point - m_moveOffset.asVector(), used);
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return wrNoParam();
    return uv;
  } catch (const std::exception&) {
    return wrNoParam();
  }
}

void wrNurbSurface::drawIso(bool atU, double fixed, double from, double to, OdGiCommonDraw& draw) {
  const OdGeKnotVector& knots = atU ? m_surface->uKnots() : m_surface->vKnots();
  if (knots.isEmpty()) throw OdError_InvalidIndex();
  const double first = knots.startParam(), last = knots.endParam();
  if (fixed < first || fixed > last) {
    if (std::fabs(fixed - last) <= 1e-10)
      fixed = last;
    else if (std::fabs(fixed - first) <= 1e-10)
      fixed = first;
    else
      return;
  }
  const std::unique_ptr<OdGeNurbCurve3d> iso = wrIsoCurve(*m_surface, atU, fixed);
  if (!iso || iso->numControlPoints() == 0) return;
  OdGiGeometry& geometry = draw.plainGeometry();
  double scale = geometry.modelToWorldMatrix().scale();
  if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
  const double deviation = draw.deviationFor(kOdGiMaxDevForCurve, iso->controlPointAt(0)) / scale;
  OdGePoint3dArray points;
  iso->getSamplePoints(from, to, deviation, points);
  if (points.size() < 2) return;
  geometry.drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
}

void wrNurbSurface::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  drawIso(true, u, vFrom, vTo, draw);
}

void wrNurbSurface::drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) {
  drawIso(false, v, uFrom, uTo, draw);
}

void wrNurbSurface::vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                                const wrIsolineRequest*) {
  if (!uv) return;
  const wrEnvelope e = wrEnvelope::of(*m_surface);
  const OdGePoint2d p = paramOfPoint(point, 0.0);
  if (wrIsNoParam(p)) return;
  const bool reversed = !orientedToSurface;
  if (hasDegenerateSide(kDegenerateUMin | kDegenerateUMax)) {
    const bool atUpper = std::fabs(p.x - e.uUpper) <= 1e-10;
    const bool atLower = std::fabs(p.x - e.uLower) <= 1e-10;
    if (atUpper || atLower) {
      const double t = atUpper ? e.uUpper : e.uLower;
      if ((!reversed && atUpper) || (reversed && atLower)) {
        uv->push_back(OdGePoint2d(t, e.vUpper));
        uv->push_back(OdGePoint2d(t, e.vLower));
      } else {
        uv->push_back(OdGePoint2d(t, e.vLower));
        uv->push_back(OdGePoint2d(t, e.vUpper));
      }
    }
  }
  if (hasDegenerateSide(kDegenerateVMin | kDegenerateVMax)) {
    const bool atUpper = std::fabs(p.y - e.vUpper) <= 1e-10;
    const bool atLower = std::fabs(p.y - e.vLower) <= 1e-10;
    if (atUpper || atLower) {
      const double t = atUpper ? e.vUpper : e.vLower;
      if ((!reversed && atLower) || (reversed && atUpper)) {
        uv->push_back(OdGePoint2d(e.uUpper, t));
        uv->push_back(OdGePoint2d(e.uLower, t));
      } else {
        uv->push_back(OdGePoint2d(e.uLower, t));
        uv->push_back(OdGePoint2d(e.uUpper, t));
      }
    }
  }
}
