/*
 * Works out how far apart grid lines and isolines lie in a surface's two parameter directions, and
 * draws single isolines as polylines. The first uStep or vStep call that finds -1 in its cache has
 * fillStepCaches fill both directions. gridBox then fits whole cells of about those steps to a
 * parameter box, while isolineLattice divides the box by the isoline counts alone. Both answer
 * true when the lack of a box leaves the lattice unwritten.
 */
#include "modeler/render/wrSurfaceImpl.h"
#include "modeler/render/wrEdgeSampleCache.h"

namespace {

// The step of one direction in wire drawing: a fraction of the span of a closed direction,
// else the span shared by the isolines (explicit counts) or no step at all.
double wrWireStep(bool closed, double span, double margin, bool explicitCounts, int count) {
  // Closed wins over the counts. With span 6 and margin 0 the step is 5.4, so a box over the full
  // span is cut into two cells of 3.
  if (closed) return (span - margin) * 0.9;
  // Unlike 0, which gridBox replaces by the whole range, this value passes through: range /
  // -infinity truncates to zero and wrCellStep hands the step back.
  if (!explicitCounts) return -HUGE_VAL;
  return count != 0 ? span / count : 0.0;
}

// Cells of one grid direction: the range (widened by 1e-9 at both ends) split into equal
// cells no longer than the step, give or take 1e-8.
double wrCellStep(double range, double step) {
  // Range 10 with step 3 gives n = 3, cells of 3.33 are too long, so n becomes 4 and the cell 2.5.
  // A range shorter than the step gives n = 0 and keeps the step.
  const double widened = range + 2e-9;
  double n = std::trunc(range / step);
  if (n != 0.0 && widened / n > step + 1e-8) n += 1.0;
  return n != 0.0 ? widened / n : step;
}

}  // namespace

const wrRenderSettings& wrSurfaceImpl::renderSettings() const {
  static const wrRenderSettings defaults;
  return settings ? *settings : defaults;
}

// Tests the same edgeCache as sampleParams, so points and parameters come from the same source.
OdGePoint3dArray& wrSurfaceImpl::samplePoints() {
  return edgeCache ? edgeCache->currentPoints() : m_ownPoints;
}

OdGeDoubleArray& wrSurfaceImpl::sampleParams() {
  return edgeCache ? edgeCache->currentParams() : m_ownParams;
}

void wrSurfaceImpl::fillStepCaches(const wrIsolineRequest* params) {
  if (!wireMode) {
    maxSteps(m_uStepCache, m_vStepCache);
    return;
  }
  const wrIsolineRequest* request = params ? params : isolineRequest;
  const bool explicitCounts = request && request->explicitCounts;
  const OdGeSurface& surface = geSurface();
  const wrEnvelope envelope = wrEnvelope::of(surface);
  m_uStepCache = wrWireStep(surface.isClosedInU(), envelope.uSpan(), uSeamMargin(), explicitCounts,
                            explicitCounts ? uIsolineCount(request) : 0);
  m_vStepCache = wrWireStep(surface.isClosedInV(), envelope.vSpan(), vSeamMargin(), explicitCounts,
                            explicitCounts ? vIsolineCount(request) : 0);
}

// The request matters only while the cache holds -1; afterwards the stored step is returned
// whatever params says. A step of 0 stays 0 when reduced, as it means no step.
double wrSurfaceImpl::uStep(bool reduced, const wrIsolineRequest* params) {
  if (m_uStepCache == -1.0) fillStepCaches(params);
  const double step = m_uStepCache;
  return step != 0.0 && reduced ? step * 0.9 - 1e-9 : step;
}

double wrSurfaceImpl::vStep(bool reduced, const wrIsolineRequest* params) {
  if (m_vStepCache == -1.0) fillStepCaches(params);
  const double step = m_vStepCache;
  return step != 0.0 && reduced ? step * 0.9 - 1e-9 : step;
}

bool wrSurfaceImpl::gridBox(const OdGeExtents2d* box, wrLattice& out,
                            const wrIsolineRequest* params) {
  if (!box) return true;
  const double uRange = box->maxPoint().x - box->minPoint().x;
  const double vRange = box->maxPoint().y - box->minPoint().y;
  double du = uStep(false, params);
  double dv = vStep(false, params);
  // A zero step means one cell across the whole range.
  if (std::fabs(du) <= 1e-10) du = uRange;
  if (std::fabs(dv) <= 1e-10) dv = vRange;
  // Starting 1e-9 early matches the 2e-9 that wrCellStep adds to the range, so the cells overlap
  // both box edges equally.
  out.uStart = box->minPoint().x - 1e-9;
  out.vStart = box->minPoint().y - 1e-9;
  out.uStep = wrCellStep(uRange, du);
  out.vStep = wrCellStep(vRange, dv);
  return false;
}

bool wrSurfaceImpl::isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                                   const wrIsolineRequest* params) {
  const int nu = uIsolineCount(params);
  const int nv = vIsolineCount(params);
  if (!box) {
    if (nu != 0 || nv != 0) return true;
    out = wrLattice();
    return false;
  }
  // A direction with count 0 keeps the default lattice values. For u from 0 to 10 and a count of
  // 4, the start is 0 and the step 2.5, without widening.
  out = wrLattice();
  if (nu != 0) {
    out.uStart = box->minPoint().x;
    out.uStep = (box->maxPoint().x - box->minPoint().x) / nu;
  }
  if (nv != 0) {
    out.vStart = box->minPoint().y;
    out.vStep = (box->maxPoint().y - box->minPoint().y) / nv;
  }
  return false;
}

OdGePoint3d wrSurfacePointAt(const OdGeSurface& surface, double u, double v) {
  return surface.evalPoint(OdGePoint2d(u, v));
}

void wrDrawSampledIsoline(OdGiGeometry& geometry, const OdGeSurface& surface, double fixed,
                          double from, double to, bool alongU) {
  constexpr int kPoints = 16;
  OdGePoint3d points[kPoints];
  for (int k = 0; k < kPoints; ++k) {
    // Sixteen points make fifteen intervals, hence the division by kPoints - 1: both ends are
    // sampled.
    const double t = from + k * (to - from) / (kPoints - 1);
    points[k] = alongU ? wrSurfacePointAt(surface, t, fixed) : wrSurfacePointAt(surface, fixed, t);
  }
  geometry.drawPolyline(kPoints, points, nullptr, -1);
}

void wrSurfaceImpl::drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) {
  wrDrawSampledIsoline(draw.plainGeometry(), geSurface(), v, uFrom, uTo, true);
}

void wrSurfaceImpl::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  wrDrawSampledIsoline(draw.plainGeometry(), geSurface(), u, vFrom, vTo, false);
}
