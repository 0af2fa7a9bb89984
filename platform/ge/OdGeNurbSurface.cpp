/*
 * Checks, stores and evaluates a tensor-product spline surface with optional weights. set() runs
 * checkDefinition before it assigns anything, and the evaluators rely on what it accepted,
 * indexing knots, points and weights with no range checks of their own. A point is found by
 * locating the knot span in each direction, computing degree + 1 basis values there, adding up the
 * weighted control points and dividing by the summed weight. homogeneousSums does this for
 * evalPoint(param) and evaluateFirst, while nearestSample repeats its summation order over basis
 * values tabulated beforehand.
 */
#include "platform/ge/OdGeNurbSurface.h"
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/ge/OdGeThrow.h"
#include "platform/kernel/OdStackRoom.h"

namespace {

// The length test comes first so that the later reads of knots[count] and knots[degree] stay in
// range. Four points of degree 3 need 8 knots, and the domain then runs from knots[3] to knots[4].
bool nurbSurfaceKnotsValid(const OdGeKnotVector& knots, int count, int degree) {
  if (knots.length() != count + degree + 1) return false;
  for (int i = 0; i < knots.length(); ++i) {
    // NaN needs the explicit finiteness test, because it compares false with its neighbour and
    // would pass the ordering test. Equal neighbours are accepted, so knots may repeat.
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) return false;
  }
  // Ordered knots can still be equal across the whole domain. The strict comparison demands a
  // domain of positive length, hence at least one non-empty span.
  return knots[count] > knots[degree];
}

// The span only views the knot vector's storage, so it must not outlive the vector or a change to
// it.
std::span<const double> nurbSurfaceKnotValues(const OdGeKnotVector& knots) {
  return {knots.getPtr(), std::size_t(knots.length())};
}

// Rows of basis values for one evaluation: on the stack up to degree 31 (every surface a
// drawing holds in practice), else on the heap.
using BasisRows = OdStackRoom<double, 2 * 32>;

}  // namespace

OdResult OdGeNurbSurface::checkDefinition(int degreeU, int degreeV, int uCount, int vCount,
                                          const OdGePoint3dArray& controlPoints,
                                          const OdGeDoubleArray& weights,
                                          const OdGeKnotVector& uKnots,
                                          const OdGeKnotVector& vKnots) {
  if (degreeU < 1 || degreeV < 1 || uCount < degreeU + 1 || vCount < degreeV + 1)
    return eInvalidInput;
  // The product is taken in 64 bits because two int counts can overflow 32: 70000 × 70000 is 4.9
  // billion.
  if (std::int64_t(uCount) * vCount != std::int64_t(controlPoints.size())) return eInvalidInput;
  if (!weights.isEmpty() && weights.size() != controlPoints.size()) return eInvalidInput;
  for (const OdGePoint3d& p : controlPoints) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return eInvalidInput;
  }
  for (double w : weights) {
    // The negated comparison also refuses NaN, and isfinite refuses positive infinity. Inside the
    // domain the basis values are non-negative and sum to 1, so positive weights give a positive
    // divisor.
    if (!(w > 0.0) || !std::isfinite(w)) return eInvalidInput;
  }
  if (!nurbSurfaceKnotsValid(uKnots, uCount, degreeU) ||
      !nurbSurfaceKnotsValid(vKnots, vCount, degreeV))
    return eInvalidInput;
  return eOk;
}

OdGeNurbSurface& OdGeNurbSurface::set(int degreeU, int degreeV, int propsInU, int propsInV,
                                      int uCount, int vCount, const OdGePoint3dArray& controlPoints,
                                      const OdGeDoubleArray& weights, const OdGeKnotVector& uKnots,
                                      const OdGeKnotVector& vKnots) {
  if (checkDefinition(degreeU, degreeV, uCount, vCount, controlPoints, weights, uKnots, vKnots) !=
      eOk)
    odgeThrow(eInvalidInput);
  m_degreeU = degreeU;
  m_degreeV = degreeV;
  // The property words are not compared with the knots or weights. isRationalInU and isRationalInV
  // also ask for stored weights, so the kRational bit alone does not make a direction rational.
  m_propsU = propsInU;
  m_propsV = propsInV;
  m_uCount = uCount;
  m_vCount = vCount;
  m_points = controlPoints;
  m_weights = weights;
  m_uKnots = uKnots;
  m_vKnots = vKnots;
  return *this;
}

// Assigning a default surface resets degrees, counts, property words and arrays together, so no
// old count is left beside an empty point array.
void OdGeNurbSurface::clear() { *this = OdGeNurbSurface(); }

void OdGeNurbSurface::getParamRange(double& uStart, double& uEnd, double& vStart,
                                    double& vEnd) const {
  // An empty surface has no knots to index, so it must leave before the reads below.
  if (isEmpty()) {
    uStart = uEnd = vStart = vEnd = 0.0;
    return;
  }
  // With degree 2, 4 points and knots 0 0 0 1 2 2 2, the domain runs from knot[2] = 0 to knot[4] =
  // 2.
  uStart = m_uKnots[m_degreeU];
  uEnd = m_uKnots[m_uCount];
  vStart = m_vKnots[m_degreeV];
  vEnd = m_vKnots[m_vCount];
}

OdGePoint3d OdGeNurbSurface::evalPoint(double u, double v) const {
  if (isEmpty()) odgeThrow(eDegenerateGeometry);
  const std::span<const double> U = nurbSurfaceKnotValues(m_uKnots);
  const std::span<const double> V = nurbSurfaceKnotValues(m_vKnots);
  const int su = OdGeNurbs::findSpan(m_degreeU, m_uCount - 1, U, u);
  const int sv = OdGeNurbs::findSpan(m_degreeV, m_vCount - 1, V, v);
  BasisRows rowU(std::size_t(m_degreeU) + 1), rowV(std::size_t(m_degreeV) + 1);
  double* nu = rowU.data();
  double* nv = rowV.data();
  OdGeNurbs::basisFunctions(su, u, m_degreeU, U, nu);
  OdGeNurbs::basisFunctions(sv, v, m_degreeV, V, nv);
  double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
  for (int a = 0; a <= m_degreeU; ++a) {
    // Basis value a belongs to control point su - degree + a: with su = 5 and degree 3, points 2
    // to 5 contribute. The others have zero basis values in this span and are skipped.
    const int i = su - m_degreeU + a;
    for (int b = 0; b <= m_degreeV; ++b) {
      const int j = sv - m_degreeV + b;
      // The weight is multiplied in first here, while homogeneousSums forms the basis product
      // first, so the two evalPoint overloads may differ in the last bits.
      const double wij = weightAt(i, j) * nu[a] * nv[b];
      const OdGePoint3d& p = m_points[i * m_vCount + j];
      x += p.x * wij;
      y += p.y * wij;
      z += p.z * wij;
      w += wij;
    }
  }
  // A zero weight sum would turn the division into infinities or NaN; with 1 the plain sums are
  // returned.
  if (w == 0.0) w = 1.0;
  return OdGePoint3d(x / w, y / w, z / w);
}

void OdGeNurbSurface::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  double u0, u1, v0, v1;
  getParamRange(u0, u1, v0, v1);
  uRange = OdGeInterval(u0, u1);
  vRange = OdGeInterval(v0, v1);
}

void OdGeNurbSurface::homogeneousSums(const OdGePoint2d& param, bool withDerivatives,
                                      double (&a)[3][4]) const {
  if (isEmpty()) odgeThrow(eDegenerateGeometry);
  const std::span<const double> U = nurbSurfaceKnotValues(m_uKnots);
  const std::span<const double> V = nurbSurfaceKnotValues(m_vKnots);
  const int p = m_degreeU, q = m_degreeV;
  const int su = OdGeNurbs::findSpan(p, m_uCount - 1, U, param.x);
  const int sv = OdGeNurbs::findSpan(q, m_vCount - 1, V, param.y);
  // Room for two rows per direction, values and then first derivatives, is asked for even when
  // only values are wanted. Degree 31 needs exactly the 64 places of BasisRows.
  BasisRows rowU(2 * (std::size_t(p) + 1)), rowV(2 * (std::size_t(q) + 1));
  double* nu = rowU.data();
  double* nv = rowV.data();
  if (withDerivatives) {
    OdGeNurbs::basisDerivatives(su, param.x, p, 1, U, nu);
    OdGeNurbs::basisDerivatives(sv, param.y, q, 1, V, nv);
  } else {
    // The same recurrence as the derivatives' table, whose last column these values are.
    OdGeNurbs::basisFunctions(su, param.x, p, U, nu);
    OdGeNurbs::basisFunctions(sv, param.y, q, V, nv);
  }
  // Summed in scalars, each in the same order as ever (u index outer, v inner), and stored at
  // the end: the callers' rows need no clearing, which the address sanitizer makes a call.
  double x0 = 0.0, y0 = 0.0, z0 = 0.0, w0 = 0.0;
  // This loop and the one with derivatives must keep the same products and order of addition, or
  // evalPoint(param) and evaluateFirst would no longer agree to the bit.
  if (!withDerivatives) {
    for (int i = 0; i <= p; ++i) {
      const int ci = su - p + i;
      for (int j = 0; j <= q; ++j) {
        const int cj = sv - q + j;
        const double w = weightAt(ci, cj);
        const OdGePoint3d& c = m_points[ci * m_vCount + cj];
        const double f = nu[i] * nv[j];
        x0 += f * w * c.x;
        y0 += f * w * c.y;
        z0 += f * w * c.z;
        w0 += f * w;
      }
    }
    a[0][0] = x0, a[0][1] = y0, a[0][2] = z0, a[0][3] = w0;
    return;
  }
  double x1 = 0.0, y1 = 0.0, z1 = 0.0, w1 = 0.0;
  double x2 = 0.0, y2 = 0.0, z2 = 0.0, w2 = 0.0;
  for (int i = 0; i <= p; ++i) {
    const int ci = su - p + i;
    for (int j = 0; j <= q; ++j) {
      const int cj = sv - q + j;
      const double w = weightAt(ci, cj);
      const OdGePoint3d& c = m_points[ci * m_vCount + cj];
      const double f0 = nu[i] * nv[j];
      // The derivative row starts at degree + 1: for p = 3, nu[0..3] are values and nu[4..7] first
      // derivatives. Each partial derivative differentiates the basis factor of its own direction
      // only.
      const double f1 = nu[(p + 1) + i] * nv[j];
      const double f2 = nu[i] * nv[(q + 1) + j];
      x0 += f0 * w * c.x;
      y0 += f0 * w * c.y;
      z0 += f0 * w * c.z;
      w0 += f0 * w;
      x1 += f1 * w * c.x;
      y1 += f1 * w * c.y;
      z1 += f1 * w * c.z;
      w1 += f1 * w;
      x2 += f2 * w * c.x;
      y2 += f2 * w * c.y;
      z2 += f2 * w * c.z;
      w2 += f2 * w;
    }
  }
  a[0][0] = x0, a[0][1] = y0, a[0][2] = z0, a[0][3] = w0;
  a[1][0] = x1, a[1][1] = y1, a[1][2] = z1, a[1][3] = w1;
  a[2][0] = x2, a[2][1] = y2, a[2][2] = z2, a[2][3] = w2;
}

OdGePoint3d OdGeNurbSurface::evalPoint(const OdGePoint2d& param) const {
  // Only a[0] may be read after this call; the other two rows stay uninitialised without
  // derivatives.
  double a[3][4];
  homogeneousSums(param, false, a);
  const double w = a[0][3] != 0.0 ? a[0][3] : 1.0;
  return OdGePoint3d(a[0][0] / w, a[0][1] / w, a[0][2] / w);
}

void OdGeNurbSurface::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                                    OdGeVector3d& dv) const {
  double a[3][4];
  homogeneousSums(param, true, a);
  const double w = a[0][3] != 0.0 ? a[0][3] : 1.0;
  point.set(a[0][0] / w, a[0][1] / w, a[0][2] / w);
  // Quotient rule: with S = A / w, S' = (A' - w'·S) / w, so point must be set first. For A = 6, w
  // = 2, A' = 5 and w' = 1, S is 3 and S' is (5 - 3) / 2 = 1.
  du.set((a[1][0] - a[1][3] * point.x) / w, (a[1][1] - a[1][3] * point.y) / w,
         (a[1][2] - a[1][3] * point.z) / w);
  dv.set((a[2][0] - a[2][3] * point.x) / w, (a[2][1] - a[2][3] * point.y) / w,
         (a[2][2] - a[2][3] * point.z) / w);
}

OdGePoint2d OdGeNurbSurface::nearestSample(const OdGePoint3d& point, const OdGeInterval& uR,
                                           const OdGeInterval& vR) const {
  if (isEmpty()) odgeThrow(eDegenerateGeometry);
  const std::span<const double> U = nurbSurfaceKnotValues(m_uKnots);
  const std::span<const double> V = nurbSurfaceKnotValues(m_vKnots);
  const int p = m_degreeU, q = m_degreeV;
  constexpr int kRows = kParamSamples + 1;
  // Each sample parameter's span and basis values, a row of p + 1 (q + 1) values each.
  int spansU[kRows], spansV[kRows];
  // The built-in room holds 8 values per sample, enough for degree 7; higher degrees ask for more
  // than that.
  OdStackRoom<double, kRows * 8> basisURoom(kRows * (std::size_t(p) + 1));
  OdStackRoom<double, kRows * 8> basisVRoom(kRows * (std::size_t(q) + 1));
  double* basisU = basisURoom.data();
  double* basisV = basisVRoom.data();
  for (int i = 0; i < kRows; ++i) {
    const double u = paramSample(uR, i);
    spansU[i] = OdGeNurbs::findSpan(p, m_uCount - 1, U, u);
    OdGeNurbs::basisFunctions(spansU[i], u, p, U, basisU + i * (p + 1));
    const double v = paramSample(vR, i);
    spansV[i] = OdGeNurbs::findSpan(q, m_vCount - 1, V, v);
    OdGeNurbs::basisFunctions(spansV[i], v, q, V, basisV + i * (q + 1));
  }
  // The counts were checked when the surface was set: every index below lies in the grid.
  const OdGePoint3d* points = m_points.getPtr();
  // Null stands for unit weights, the same rule as weightAt, decided once instead of for each
  // term.
  const double* weights = m_weights.isEmpty() ? nullptr : m_weights.getPtr();
  // This lower corner is the answer if no distance compares below HUGE_VAL, as when they are all
  // NaN.
  OdGePoint2d best(uR.lowerBound(), vR.lowerBound());
  double bestDistance = HUGE_VAL;
  for (int i = 0; i < kRows; ++i) {
    const double* nu = basisU + i * (p + 1);
    for (int j = 0; j < kRows; ++j) {
      const double* nv = basisV + j * (q + 1);
      // As homogeneousSums adds them, in the same order.
      double a[4] = {};
      for (int k = 0; k <= p; ++k) {
        const int ci = spansU[i] - p + k;
        for (int l = 0; l <= q; ++l) {
          const int cj = spansV[j] - q + l;
          const int at = ci * m_vCount + cj;
          const double w = weights ? weights[at] : 1.0;
          const OdGePoint3d& c = points[at];
          const double f = nu[k] * nv[l];
          a[0] += f * w * c.x;
          a[1] += f * w * c.y;
          a[2] += f * w * c.z;
          a[3] += f * w;
        }
      }
      const double w = a[3] != 0.0 ? a[3] : 1.0;
      const double d = OdGePoint3d(a[0] / w, a[1] / w, a[2] / w).distanceTo(point);
      // The strict comparison keeps the first of equally near samples: the lowest u index, then
      // the lowest v index.
      if (d < bestDistance) {
        bestDistance = d;
        best.set(paramSample(uR, i), paramSample(vR, j));
      }
    }
  }
  return best;
}

OdGeEntity3d& OdGeNurbSurface::transformBy(const OdGeMatrix3d& xfm) {
  // Moving the control points is enough: a surface point is a weighted average of them with
  // factors summing to 1, which an affine map preserves. Weights, knots and domain stay as they
  // are.
  for (OdGePoint3d& p : m_points) p.transformByAffine(xfm);
  return *this;
}
