/*
 * Joins bounded curves into one curve by keeping owned copies and a table of the composite
 * parameter at which each piece starts, closed by the total. Evaluation looks up the piece in that
 * table and shifts the parameter into the piece's own interval; length and sampling clip the
 * requested range against the table instead. Whatever changes the pieces must rebuild the table
 * through updateOffsets, or lookups would use stale starts.
 */
#include "platform/ge/OdGeCompositeCurve3d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeThrow.h"

namespace {

OdGeInterval intervalOf(const OdGeCurve3d& c) {
  OdGeInterval i;
  c.getInterval(i);
  return i;
}

}  // namespace

OdGeCompositeCurve3d::OdGeCompositeCurve3d(const std::vector<const OdGeCurve3d*>& curves) {
  setCurveList(curves);
}

OdGeCompositeCurve3d::OdGeCompositeCurve3d(const OdGeCompositeCurve3d& other) : OdGeCurve3d(other) {
  for (const auto& c : other.m_curves)
    m_curves.push_back(c->copy());
  m_offsets = other.m_offsets;
}

OdGeCompositeCurve3d& OdGeCompositeCurve3d::operator=(const OdGeCompositeCurve3d& other) {
  if (this != &other) {
    // The copy is completed before anything is swapped, so a throw while copying leaves this
    // composite intact.
    OdGeCompositeCurve3d tmp(other);
    m_curves.swap(tmp.m_curves);
    m_offsets.swap(tmp.m_offsets);
  }
  return *this;
}

OdGeCompositeCurve3d& OdGeCompositeCurve3d::appendCurve(const OdGeCurve3d& curve) {
  // An unbounded piece has no finite length, so nothing could be placed after it.
  if (!intervalOf(curve).isBounded())
    odgeThrow(eInvalidInput);
  m_curves.push_back(curve.copy());
  updateOffsets();
  return *this;
}

OdGeCompositeCurve3d& OdGeCompositeCurve3d::setCurveList(const std::vector<const OdGeCurve3d*>& curves) {
  // Copies are collected aside so that a bad entry leaves the current pieces in place. It also
  // lets the input point at this composite's own pieces, which are released only after the swap.
  std::vector<std::unique_ptr<OdGeCurve3d>> copies;
  for (const OdGeCurve3d* c : curves) {
    if (!c || !intervalOf(*c).isBounded())
      odgeThrow(eInvalidInput);
    copies.push_back(c->copy());
  }
  m_curves.swap(copies);
  updateOffsets();
  return *this;
}

// Hands out borrowed pointers; they dangle once the pieces are replaced or the composite is
// destroyed.
void OdGeCompositeCurve3d::getCurveList(std::vector<const OdGeCurve3d*>& curves) const {
  curves.clear();
  for (const auto& c : m_curves)
    curves.push_back(c.get());
}

void OdGeCompositeCurve3d::updateOffsets() {
  // Pieces with intervals [0, 2] and [5, 8] give offsets 0, 2, 5, one more entry than there are
  // pieces.
  m_offsets.assign(1, 0.0);
  for (const auto& c : m_curves) {
    const OdGeInterval i = intervalOf(*c);
    m_offsets.push_back(m_offsets.back() + std::fabs(i.upperBound() - i.lowerBound()));
  }
}

double OdGeCompositeCurve3d::globalToLocalParam(double param, int& index) const {
  if (m_curves.empty()) {
    index = -1;
    return param;
  }
  // Only interior joints are searched, so a parameter before the start stays on the first piece
  // and one past the end on the last. With offsets 0, 2, 5 and a second piece starting at 5,
  // parameter 3 gives index 1 and local 6; exactly 2 belongs to the later piece.
  const auto it = std::upper_bound(m_offsets.begin() + 1, m_offsets.end() - 1, param);
  index = static_cast<int>(it - m_offsets.begin()) - 1;
  return intervalOf(*m_curves[index]).lowerBound() + (param - m_offsets[index]);
}

double OdGeCompositeCurve3d::localToGlobalParam(double param, int index) const {
  if (index < 0 || index >= numCurves())
    odgeThrow(eInvalidIndex);
  return m_offsets[index] + (param - intervalOf(*m_curves[index]).lowerBound());
}

void OdGeCompositeCurve3d::getInterval(OdGeInterval& interval) const {
  interval.set(0.0, m_offsets.empty() ? 0.0 : m_offsets.back());
}

OdGePoint3d OdGeCompositeCurve3d::evalPoint(double param) const {
  // Must come before the lookup, which reports index -1 for an empty composite.
  if (m_curves.empty())
    odgeThrow(eDegenerateGeometry);
  int i;
  const double local = globalToLocalParam(param, i);
  return m_curves[i]->evalPoint(local);
}

OdGePoint3d OdGeCompositeCurve3d::evalPoint(double param, int numDeriv,
                                            OdGeVector3dArray& derivatives) const {
  if (m_curves.empty())
    odgeThrow(eDegenerateGeometry);
  int i;
  const double local = globalToLocalParam(param, i);
  return m_curves[i]->evalPoint(local, numDeriv, derivatives);
}

double OdGeCompositeCurve3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const {
  double best = 0.0, bestDist = -1.0;
  for (int i = 0; i < numCurves(); ++i) {
    // Straight pieces answer the unclamped foot; keep it on the piece.
    const OdGeInterval range = intervalOf(*m_curves[i]);
    const double t = std::clamp(m_curves[i]->paramOf(point, tol), std::min(range.lowerBound(), range.upperBound()),
                                std::max(range.lowerBound(), range.upperBound()));
    const double d = m_curves[i]->evalPoint(t).distanceSqrdTo(point);
    // A negative bestDist means no candidate yet. The strict comparison lets the earlier piece win
    // a tie, so a shared joint resolves to its end. An empty composite returns 0.
    if (bestDist < 0.0 || d < bestDist) {
      bestDist = d;
      best = localToGlobalParam(t, i);
    }
  }
  return best;
}

double OdGeCompositeCurve3d::length(double fromParam, double toParam, double tol) const {
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  double sum = 0.0;
  for (int i = 0; i < numCurves(); ++i) {
    // The part of the range that falls on piece i. With offsets 0, 2, 5, the range 1 to 4 splits
    // into 1 to 2 and 2 to 4; anything outside the composite adds nothing.
    const double a = std::max(fromParam, m_offsets[i]), b = std::min(toParam, m_offsets[i + 1]);
    if (b > a) {
      const double lo = intervalOf(*m_curves[i]).lowerBound();
      sum += m_curves[i]->length(lo + a - m_offsets[i], lo + b - m_offsets[i], tol);
    }
  }
  return sum;
}

OdGeCurve3d& OdGeCompositeCurve3d::reverseParam() {
  // Both the order and each piece must be reversed, or the ends would no longer meet. Offsets 0,
  // 2, 5 become 0, 3, 5.
  std::reverse(m_curves.begin(), m_curves.end());
  for (auto& c : m_curves)
    c->reverseParam();
  updateOffsets();
  return *this;
}

OdGeEntity3d& OdGeCompositeCurve3d::transformBy(const OdGeMatrix3d& xfm) {
  for (auto& c : m_curves)
    c->transformBy(xfm);
  updateOffsets();
  return *this;
}

void OdGeCompositeCurve3d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  breaks.clear();
  breaks.push_back(fromParam);
  // Written as i + 1 < size because size() - 1 would wrap around on an empty table. The range 1 to
  // 4 over offsets 0, 2, 5 yields 1, 2, 4.
  for (size_t i = 1; i + 1 < m_offsets.size(); ++i)
    if (m_offsets[i] > fromParam && m_offsets[i] < toParam)
      breaks.push_back(m_offsets[i]);
  breaks.push_back(toParam);
}

void OdGeCompositeCurve3d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                              OdGePoint3dArray& pointArray,
                                              OdGeDoubleArray* paramArray) const {
  if (m_curves.empty() || !std::isfinite(fromParam) || !std::isfinite(toParam))
    return;
  const bool forward = fromParam <= toParam;
  const double lo = std::min(fromParam, toParam), hi = std::max(fromParam, toParam);
  bool first = true;
  for (int k = 0; k < numCurves(); ++k) {
    const int i = forward ? k : numCurves() - 1 - k;
    const double a = std::max(lo, m_offsets[i]), b = std::min(hi, m_offsets[i + 1]);
    // Skips pieces outside the range and those that only touch it at a joint. A range of a single
    // parameter is the exception: the first piece touching it supplies the point and the loop
    // ends.
    if (b < a || (b == a && !(lo == hi)))
      continue;
    // Added to a composite parameter it gives the piece's own; subtracted, it converts the sampled
    // parameters back.
    const double base = intervalOf(*m_curves[i]).lowerBound() - m_offsets[i];
    OdGePoint3dArray pts;
    OdGeDoubleArray params;
    if (forward)
      m_curves[i]->getSamplePoints(a + base, b + base, approxEps, pts, &params);
    else
      m_curves[i]->getSamplePoints(b + base, a + base, approxEps, pts, &params);
    for (unsigned j = 0; j < pts.size(); ++j) {
      // A repeated point is dropped only if it coincides with the last one, so a gap between
      // pieces keeps both ends. The first flag protects points the caller already had in the
      // array.
      if (j == 0 && !first && !pointArray.isEmpty() && pointArray.last().isEqualTo(pts[0]))
        continue;  // the joint with the previous piece
      pointArray.push_back(pts[j]);
      if (paramArray)
        paramArray->push_back(params[j] - base);
    }
    first = false;
    if (lo == hi)
      break;
  }
}
