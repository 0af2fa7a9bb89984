/*
 * Evaluates, refines, splits, clamps and interpolates B-spline curves held as a degree, a flat
 * knot vector and control points. Evaluation finds the knot span of a parameter, computes the p +
 * 1 basis functions alive there and sums the matching control points in homogeneous form before
 * dividing by the weight. Splitting and clamping both rest on knot insertion, which raises a
 * knot's multiplicity until the curve can be cut there. Interpolation goes the other way: it
 * chooses knots, writes one equation per point or end condition and solves the band system for the
 * control points. The functions share no state, so knots and points have to agree in size, with n
 * + p + 2 knots for last point index n.
 */
#include "platform/ge/OdGeNurbsMath.h"
#include <algorithm>
#include <cmath>
#include "platform/kernel/OdStackRoom.h"

namespace OdGeNurbs {

namespace {

// a / b, or 0 when b is 0: the convention of the basis-function recurrences (0/0 := 0).
double safeDiv(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// After step i the running value is itself a binomial coefficient, so each division comes out
// whole: for (4, 2) it goes 1, 3, 6.
double binomial(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

}  // namespace

// With p = 2, n = 3 and U = {0, 0, 0, 0.5, 1, 1, 1}, u = 0.5 gives span 3, because a span includes
// its left knot. u = 1 also gives 3, found by walking back over the empty spans at the end.
int findSpan(int p, int n, std::span<const double> U, double u) {
  // Too few control points for the degree: U is not read, and the callers here test for this case
  // before they index points by the span.
  if (n < p) return p;
  if (!(u > U[p])) {  // also NaN
    int s = p;
    while (s < n && U[s + 1] <= U[s]) ++s;  // skip empty spans at the start
    return s;
  }
  if (u >= U[n + 1]) {
    int s = n;
    while (s > p && U[s] >= U[s + 1]) --s;  // the last non-empty span
    return s;
  }
  // The search keeps U[low] <= u < U[high], which the two end cases above established. When high
  // is low + 1, mid equals low and the loop condition is false, so it ends.
  int low = p, high = n + 1;
  int mid = (low + high) / 2;
  while (u < U[mid] || u >= U[mid + 1]) {
    if (u < U[mid])
      high = mid;
    else
      low = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

// Raises the degree one step at a time in place, so N needs room for p + 1 values. For p = 1, U =
// {0, 0, 1, 1}, span 1 and u = 0.25, left[1] is 0.25 and right[1] is 0.75, which gives N = {0.75,
// 0.25}.
void basisFunctions(int span, double u, int p, std::span<const double> U, double* N) {
  OdStackRoom<double, 32> leftRoom(std::size_t(p) + 1), rightRoom(std::size_t(p) + 1);
  double* left = leftRoom.data();
  double* right = rightRoom.data();
  N[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[span + 1 - j];
    right[j] = U[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // The divisor is the knot difference under one function of the lower degree. The old N[r]
      // must be read here before the next line overwrites it; its other share travels in saved to
      // N[r + 1].
      const double temp = safeDiv(N[r], right[r + 1] + left[j - r]);
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
}

void basisDerivatives(int span, double u, int p, int nd, std::span<const double> U,
                      std::vector<double>& ders) {
  ders.assign(static_cast<size_t>(nd + 1) * (p + 1), 0.0);
  basisDerivatives(span, u, p, nd, U, ders.data());
}

// Builds the same triangle as basisFunctions but keeps all of it, since the derivatives need the
// lower-degree functions (upper part, with the diagonal) and the knot differences (lower part).
void basisDerivatives(int span, double u, int p, int nd, std::span<const double> U, double* ders) {
  const int w = p + 1;
  // The working rows: on the stack up to degree 31, else on the heap. None is cleared: the
  // recurrences read only values they wrote before (the triangles of ndu, left and right from
  // index 1, the entries of a's rows their bounds j1..j2 name), and a surface evaluation asks
  // for this at every point, where clearing them cost more than the sums.
  OdStackRoom<double, 32 * 32> nduRoom(static_cast<size_t>(w) * w);
  OdStackRoom<double, 32> leftRoom(w), rightRoom(w);
  OdStackRoom<double, 2 * 32> aRoom(2 * static_cast<size_t>(w));
  double* ndu = nduRoom.data();
  double* left = leftRoom.data();
  double* right = rightRoom.data();
  double* a = aRoom.data();
  auto NDU = [&](int i, int j) -> double& { return ndu[static_cast<size_t>(i) * w + j]; };
  NDU(0, 0) = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[span + 1 - j];
    right[j] = U[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      NDU(j, r) = right[r + 1] + left[j - r];  // lower triangle: knot differences
      const double temp = safeDiv(NDU(r, j - 1), NDU(j, r));
      NDU(r, j) = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    NDU(j, j) = saved;
  }
  for (int j = 0; j <= p; ++j) ders[j] = NDU(j, p);
  const int top = std::min(nd, p);
  for (int r = 0; r <= p; ++r) {
    // Two rows of coefficients take turns: row s2 for order k is computed from row s1 for order k
    // - 1, then the indices swap. Both are reset for each function r.
    int s1 = 0, s2 = 1;
    double* A0 = &a[0];
    double* A1 = &a[w];
    A0[0] = 1.0;
    for (int k = 1; k <= top; ++k) {
      double* As1 = s1 == 0 ? A0 : A1;
      double* As2 = s2 == 0 ? A0 : A1;
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        As2[0] = safeDiv(As1[0], NDU(pk + 1, rk));
        d = As2[0] * NDU(rk, pk);
      }
      // These bounds keep the row index rk + j inside the triangle, where values have been
      // written; the working memory outside it is uninitialised.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        As2[j] = safeDiv(As1[j] - As1[j - 1], NDU(pk + 1, rk + j));
        d += As2[j] * NDU(rk + j, pk);
      }
      if (r <= pk) {
        As2[k] = safeDiv(-As1[k - 1], NDU(pk + 1, r));
        d += As2[k] * NDU(r, pk);
      }
      ders[static_cast<size_t>(k) * w + r] = d;
      std::swap(s1, s2);
    }
  }
  // Orders above the degree vanish: the rows below the last one the loop above wrote.
  if (nd > top)
    std::fill(ders + static_cast<size_t>(top + 1) * w, ders + static_cast<size_t>(nd + 1) * w, 0.0);
  // The loop above leaves out the factor p! / (p - k)!. For p = 3 the rows for orders 1, 2 and 3
  // are multiplied by 3, 6 and 6.
  double f = p;
  for (int k = 1; k <= top; ++k) {
    for (int j = 0; j <= p; ++j) ders[static_cast<size_t>(k) * w + j] *= f;
    f *= (p - k);
  }
}

// Sums the weighted points and their derivatives first, then removes the weight by the quotient
// rule, lowest order first because each order uses the Cartesian results before it.
void evaluate(int p, const std::vector<double>& U, const std::vector<HPoint>& Pw, double u, int nd,
              std::vector<Vec>& out) {
  out.assign(nd + 1, Vec{});
  const int n = static_cast<int>(Pw.size()) - 1;
  if (n < 0) return;
  // The derivatives keep the zeros assigned above.
  if (p <= 0 || n < p) {  // a lone point or a degree-0 curve: piecewise constant
    const HPoint& h = Pw[0];
    const double w = h.w != 0.0 ? h.w : 1.0;
    out[0] = {h.x / w, h.y / w, h.z / w};
    return;
  }
  const int span = findSpan(p, n, U, u);
  std::vector<double> ders;
  basisDerivatives(span, u, p, nd, U, ders);
  const int w = p + 1;
  // Orders above the degree stay zero here, yet the last loop still runs to nd, because a rational
  // curve can have non-zero derivatives beyond its degree.
  std::vector<HPoint> A(nd + 1, HPoint{0, 0, 0, 0});
  for (int k = 0; k <= std::min(nd, p); ++k) {
    HPoint s{0, 0, 0, 0};
    for (int j = 0; j <= p; ++j) {
      const double b = ders[static_cast<size_t>(k) * w + j];
      const HPoint& c = Pw[span - p + j];
      s.x += b * c.x;
      s.y += b * c.y;
      s.z += b * c.z;
      s.w += b * c.w;
    }
    A[k] = s;
  }
  double w0 = A[0].w;
  if (w0 == 0.0 || !std::isfinite(w0))
    w0 = 1.0;  // a pole of the rational form; better a finite point than infinity
  for (int k = 0; k <= nd; ++k) {
    Vec v{A[k].x, A[k].y, A[k].z};
    // For k = 2 this subtracts 2 * w' * C' and w'' * C, leaving w0 * C'' to be divided below. With
    // constant weights these terms are all zero.
    for (int i = 1; i <= k; ++i) {
      const double c = binomial(k, i) * A[i].w;
      v.x -= c * out[k - i].x;
      v.y -= c * out[k - i].y;
      v.z -= c * out[k - i].z;
    }
    out[k] = {v.x / w0, v.y / w0, v.z / w0};
  }
}

int knotMultiplicity(const std::vector<double>& U, double u, double tol) {
  int m = 0;
  for (double k : U)
    if (std::fabs(k - u) <= tol) ++m;
  return m;
}

// Only the p - s + 1 control points that influence u are recomputed; those before and after are
// copied, the latter shifted by r. U and Pw are replaced at the very end, as the old values are
// read throughout.
void insertKnot(int p, std::vector<double>& U, std::vector<HPoint>& Pw, double u, int r) {
  const int n = static_cast<int>(Pw.size()) - 1;
  if (n < p || r <= 0) return;
  const int k = findSpan(p, n, U, u);
  int s = 0;
  // Counts exact matches only, so a knot that differs by rounding is taken as a different one.
  for (int i = k; i >= 0 && U[i] == u; --i) ++s;
  // With p = 3 and a knot already present twice, a request for three insertions is cut to one.
  r = std::min(r, p - s);
  if (r <= 0) return;
  std::vector<double> UQ(U.size() + r);
  std::vector<HPoint> Qw(Pw.size() + r);
  for (int i = 0; i <= k; ++i) UQ[i] = U[i];
  for (int i = 1; i <= r; ++i) UQ[k + i] = u;
  for (size_t i = k + 1; i < U.size(); ++i) UQ[i + r] = U[i];
  for (int i = 0; i <= k - p; ++i) Qw[i] = Pw[i];
  for (int i = k - s; i <= n; ++i) Qw[i + r] = Pw[i];
  std::vector<HPoint> Rw(p + 1);
  for (int i = 0; i <= p - s; ++i) Rw[i] = Pw[k - p + i];
  int L = 0;
  for (int j = 1; j <= r; ++j) {
    L = k - p + j;
    for (int i = 0; i <= p - j - s; ++i) {
      // Each pass cuts corners between neighbouring points. For p = 2, U = {0, 0, 0, 1, 1, 1} and
      // u = 0.5 both ratios are 0.5, so the middle point gives way to the midpoints of the two
      // legs. Ascending i matters: Rw[i + 1] must still hold the previous pass's value.
      const double alpha = safeDiv(u - U[L + i], U[i + k + 1] - U[L + i]);
      Rw[i].x = alpha * Rw[i + 1].x + (1.0 - alpha) * Rw[i].x;
      Rw[i].y = alpha * Rw[i + 1].y + (1.0 - alpha) * Rw[i].y;
      Rw[i].z = alpha * Rw[i + 1].z + (1.0 - alpha) * Rw[i].z;
      Rw[i].w = alpha * Rw[i + 1].w + (1.0 - alpha) * Rw[i].w;
    }
    // After each pass the first and last points are final; the ones between them feed the next
    // pass, and what remains after the last pass is copied below.
    Qw[L] = Rw[0];
    Qw[k + r - j - s] = Rw[p - j - s];
  }
  for (int i = L + 1; i < k - s; ++i) Qw[i] = Rw[i - L];
  U.swap(UQ);
  Pw.swap(Qw);
}

void split(int p, const std::vector<double>& U, const std::vector<HPoint>& Pw, double u,
           std::vector<double>& U1, std::vector<HPoint>& P1, std::vector<double>& U2,
           std::vector<HPoint>& P2) {
  std::vector<double> Uq = U;
  std::vector<HPoint> Pq = Pw;
  // Asking for p insertions brings the multiplicity up to p whatever it was before; the curve then
  // passes through a control point at u.
  insertKnot(p, Uq, Pq, u, p);
  int first = 0;
  while (first < static_cast<int>(Uq.size()) && Uq[first] < u) ++first;
  int mult = 0;
  while (first + mult < static_cast<int>(Uq.size()) && Uq[first + mult] == u) ++mult;
  U1.assign(Uq.begin(), Uq.begin() + first);
  U1.insert(U1.end(), p + 1, u);
  P1.assign(Pq.begin(), Pq.begin() + first);
  U2.assign(p + 1, u);
  U2.insert(U2.end(), Uq.begin() + first + mult, Uq.end());
  // Both halves own a copy of the point at u. For p = 2 on {0, 0, 0, 1, 1, 1} split at 0.5, first
  // is 3 and mult is 2, so the first half takes points 0 to 2 and the second points 2 to 4.
  P2.assign(Pq.begin() + (first + mult - p - 1), Pq.end());
}

namespace {

// Needs non-decreasing knots. For p = 2 and {0, 1, 2, 3, 4, 5}, a is 2: one insertion gives {0, 1,
// 2, 2, 3, 4, 5}, the knots become {2, 2, 2, 3, 4, 5} and one leading control point is dropped, so
// the counts still agree.
void clampStart(int p, std::vector<double>& U, std::vector<HPoint>& Pw) {
  const double a = U[p];
  int lead = 0;
  while (lead <= p && U[lead] == a) ++lead;
  if (lead == p + 1) return;  // already clamped
  insertKnot(p, U, Pw, a, p);
  int first = 0;
  while (U[first] < a) ++first;
  // The knots before 'first' and the first (first - 1) control points no longer matter.
  std::vector<double> V(1, a);
  V.insert(V.end(), U.begin() + first, U.end());
  U.swap(V);
  if (first > 1) Pw.erase(Pw.begin(), Pw.begin() + (first - 1));
}

// Negating the reversed knots keeps them in ascending order: {0, 0, 1, 3} becomes {-3, -1, 0, 0}.
// Applying it twice restores the curve's direction and parameters.
void reverseCurve(std::vector<double>& U, std::vector<HPoint>& Pw) {
  std::reverse(Pw.begin(), Pw.end());
  std::reverse(U.begin(), U.end());
  for (double& k : U) k = -k;
}

}  // namespace

// The end is clamped by turning the curve round and treating it as a start. Mismatched sizes leave
// both arrays untouched.
void clamp(int p, std::vector<double>& U, std::vector<HPoint>& Pw) {
  const int n = static_cast<int>(Pw.size()) - 1;
  if (p <= 0 || n < p || static_cast<int>(U.size()) != n + p + 2) return;
  clampStart(p, U, Pw);
  reverseCurve(U, Pw);
  clampStart(p, U, Pw);
  reverseCurve(U, Pw);
}

// Each row stores kl entries left of the diagonal and kl + ku right of it. The extra kl columns
// take the fill-in from row swaps, which can move a row up by as much as kl places.
BandSystem::BandSystem(int n, int kl, int ku)
    : m_n(n),
      m_kl(kl),
      m_ku(ku),
      m_width(2 * kl + ku + 1),
      m_a(static_cast<size_t>(n) * (2 * kl + ku + 1), 0.0) {}

// Unchecked: j - i must lie between -kl and kl + ku, which the loop limits in solve respect.
double& BandSystem::at(int i, int j) {
  return m_a[static_cast<size_t>(i) * m_width + (j - i + m_kl)];
}

bool BandSystem::set(int i, int j, double v) {
  if (i < 0 || j < 0 || i >= m_n || j >= m_n || j - i > m_ku || i - j > m_kl) return false;
  at(i, j) = v;
  return true;
}

// Gaussian elimination overwrites the matrix, so a system can be solved once. b must have n rows,
// and after a false return its contents are partly reduced values.
bool BandSystem::solve(std::vector<Vec>& b) {
  const int n = m_n;
  for (int k = 0; k < n; ++k) {
    const int lastRow = std::min(n - 1, k + m_kl);
    const int lastCol = std::min(n - 1, k + m_kl + m_ku);
    int piv = k;
    double best = std::fabs(at(k, k));
    for (int r = k + 1; r <= lastRow; ++r) {
      if (std::fabs(at(r, k)) > best) {
        best = std::fabs(at(r, k));
        piv = r;
      }
    }
    // Written as a negated comparison so that a NaN pivot is refused as well.
    if (!(best > 1e-300)) return false;
    if (piv != k) {
      for (int j = k; j <= lastCol; ++j) std::swap(at(k, j), at(piv, j));
      std::swap(b[k], b[piv]);
    }
    for (int i = k + 1; i <= lastRow; ++i) {
      const double f = at(i, k) / at(k, k);
      if (f == 0.0) continue;
      for (int j = k; j <= lastCol; ++j) at(i, j) -= f * at(k, j);
      b[i].x -= f * b[k].x;
      b[i].y -= f * b[k].y;
      b[i].z -= f * b[k].z;
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    Vec s = b[i];
    const int lastCol = std::min(n - 1, i + m_kl + m_ku);
    for (int j = i + 1; j <= lastCol; ++j) {
      const double a = at(i, j);
      s.x -= a * b[j].x;
      s.y -= a * b[j].y;
      s.z -= a * b[j].z;
    }
    const double d = at(i, i);
    b[i] = {s.x / d, s.y / d, s.z / d};
    if (!std::isfinite(b[i].x) || !std::isfinite(b[i].y) || !std::isfinite(b[i].z)) return false;
  }
  return true;
}

bool interpolate(int p, const std::vector<Vec>& Q, const std::vector<double>& params,
                 const InterpolationEnd& start, const InterpolationEnd& end, std::vector<double>& U,
                 std::vector<Vec>& P) {
  const int m = static_cast<int>(Q.size()) - 1;
  if (m < 1 || static_cast<int>(params.size()) != m + 1 || p < 1) return false;
  // The negated test also turns away NaN parameters.
  for (int i = 1; i <= m; ++i)
    if (!(params[i] > params[i - 1])) return false;
  const bool holdStart = start.kind != InterpolationEnd::kFree;
  const bool holdEnd = end.kind != InterpolationEnd::kFree;
  // A zero second derivative needs a degree that has one.
  if ((start.kind == InterpolationEnd::kNatural || end.kind == InterpolationEnd::kNatural) && p < 2)
    return false;
  const int k = (holdStart ? 1 : 0) + (holdEnd ? 1 : 0);
  // Each held end adds one equation and therefore one control point: five points with both ends
  // held give seven.
  const int nCtrl = m + 1 + k;
  if (nCtrl < p + 1) return false;
  const int n = nCtrl - 1;

  // U is overwritten from here on, even if the solve later fails, whereas P is set only on
  // success.
  U.assign(nCtrl + p + 1, 0.0);
  for (int i = 0; i <= p; ++i) {
    U[i] = params[0];
    U[n + 1 + i] = params[m];
  }
  const int interior = n - p;
  if (p == 3 && k == 2) {
    // The cubic spline proper: one piece between each two points.
    for (int j = 0; j < interior; ++j) U[p + 1 + j] = params[j + 1];
  } else {
    // Knots by averaging the parameters, so that every basis function has a parameter in
    // its support (the Schoenberg-Whitney condition) and the system is well posed.
    const int firstWindow = (k == 0 || (k == 1 && !holdStart)) ? 1 : 0;
    // With free ends, p = 3 and parameters {0, 1, 2, 3, 4}, there is one inner knot, (1 + 2 + 3) /
    // 3 = 2.
    for (int j = 0; j < interior; ++j) {
      double s = 0.0;
      for (int i = 0; i < p; ++i) s += params[std::min(m, firstWindow + j + i)];
      U[p + 1 + j] = s / p;
    }
  }

  // Tries a narrow band first. If an entry falls outside it, the system is rebuilt once with a
  // band that covers the whole matrix.
  for (int band = p + 2;; band = nCtrl) {
    BandSystem A(nCtrl, band, band);
    std::vector<Vec> rhs(nCtrl);
    bool fits = true;
    int row = 0;
    auto pointRow = [&](int i) {
      const int span = findSpan(p, n, U, params[i]);
      std::vector<double> N(p + 1);
      basisFunctions(span, params[i], p, U, N.data());
      // Zero values are skipped so that they cannot make the band look too narrow.
      for (int j = 0; j <= p; ++j)
        if (N[j] != 0.0) fits = A.set(row, span - p + j, N[j]) && fits;
      rhs[row++] = Q[i];
    };
    // At a clamped end the first derivative is p / (the knot span) times the end leg of the
    // control polygon, so a given derivative fixes that leg; the second derivative vanishes
    // where the two end legs, each divided by its knot span, are equal. Spans: `nearSpan` is
    // the end leg's, `farSpan` the next one's.
    auto endRow = [&](const InterpolationEnd& held, bool atStart, double nearSpan, double farSpan) {
      const int a = atStart ? 0 : n - 1;  // the end leg runs from P[a] to P[a + 1]
      if (held.kind == InterpolationEnd::kDerivative) {
        // For p = 3, a knot span of 0.5 and derivative (6, 0, 0) the end leg becomes (1, 0, 0).
        const double f = nearSpan / p;
        fits = A.set(row, a, -1.0) && A.set(row, a + 1, 1.0) && fits;
        rhs[row++] = {held.derivative.x * f, held.derivative.y * f, held.derivative.z * f};
        return;
      }
      // Scaled by `nearSpan`: P0 - (1 + r) P1 + r P2 = 0 at the start, the mirror at the end.
      const double r = nearSpan / farSpan;
      // With spans 1 and 2 at the start, r is 0.5 and the row reads P0 - 1.5 P1 + 0.5 P2 = 0.
      const int outer = atStart ? 0 : n, inner = atStart ? 2 : n - 2;
      fits = A.set(row, outer, 1.0) && A.set(row, atStart ? 1 : n - 1, -(1.0 + r)) &&
             A.set(row, inner, r) && fits;
      rhs[row++] = {0.0, 0.0, 0.0};
    };
    // The rows follow the order of the control points, each end condition next to its end point,
    // which keeps the non-zero entries close to the diagonal.
    pointRow(0);
    if (holdStart) endRow(start, true, U[p + 1] - U[1], U[p + 2] - U[2]);
    for (int i = 1; i < m; ++i) pointRow(i);
    if (holdEnd) endRow(end, false, U[n + p] - U[n], U[n + p - 1] - U[n - 1]);
    pointRow(m);
    if (!fits) {
      // The full band needs memory that grows with the square of the point count, hence the limit
      // on the retry.
      if (band >= nCtrl || nCtrl > 4000) return false;
      continue;  // unusual parameters: retry with a full band
    }
    if (!A.solve(rhs)) return false;
    P = std::move(rhs);
    return true;
  }
}

}  // namespace OdGeNurbs

namespace OdGeNurbs {

// Repeats the recurrence of basisFunctions on fixed arrays and must stay in step with evaluate,
// which takes over for high degrees and for degenerate curves.
Vec evaluatePoint(int p, const std::vector<double>& U, const std::vector<HPoint>& Pw, double u) {
  const int n = static_cast<int>(Pw.size()) - 1;
  if (n < 0) return Vec{};
  if (p >= 32 || p <= 0 || n < p) {
    std::vector<Vec> out;
    evaluate(p, U, Pw, u, 0, out);
    return out[0];
  }
  const int span = findSpan(p, n, U, u);
  double N[33];
  double left[33], right[33];
  N[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[span + 1 - j];
    right[j] = U[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double den = right[r + 1] + left[j - r];
      const double temp = den == 0.0 ? 0.0 : N[r] / den;
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
  HPoint s{0, 0, 0, 0};
  for (int j = 0; j <= p; ++j) {
    const HPoint& c = Pw[span - p + j];
    s.x += N[j] * c.x;
    s.y += N[j] * c.y;
    s.z += N[j] * c.z;
    s.w += N[j] * c.w;
  }
  // Same convention as in evaluate, so both give the same point where the weight sum vanishes.
  const double w = (s.w == 0.0 || !std::isfinite(s.w)) ? 1.0 : s.w;
  return {s.x / w, s.y / w, s.z / w};
}

}  // namespace OdGeNurbs
