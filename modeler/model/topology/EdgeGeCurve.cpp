// Reversal and copying of the Ge curves edges hand out.
#include "modeler/model/topology/EdgeGeCurve.h"
#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"

namespace ACIS {

// A curve without control points is left as it is. Otherwise the arrays are reversed as local
// copies and handed back through one set() call, with the degree and the periodic flag kept.
void reverseNurbCurve(OdGeNurbCurve3d& curve) {
  if (curve.numControlPoints() > 0) {
    OdGeInterval old;
    // Read before set() replaces the curve's data, since the negated bounds may be needed at the
    // end.
    curve.getInterval(old);
    const int n = curve.numControlPoints();
    OdGePoint3dArray points = curve.controlPoints();
    OdGeDoubleArray weights = curve.weights();
    OdGeKnotVector knots = curve.knots();
    for (int i = 0; i < n / 2; ++i) std::swap(points[i], points[n - 1 - i]);
    // Weights are swapped only when there is one for each control point; any other count, such as
    // none, is passed on unchanged.
    if (int(weights.size()) == n)
      for (int i = 0; i < n / 2; ++i) std::swap(weights[i], weights[n - 1 - i]);
    const int k = knots.length();
    // Reversing and then negating keeps the knots ascending: {0, 0, 1, 3, 3} becomes {3, 3, 1, 0,
    // 0} and then {-3, -3, -1, 0, 0}, so the spans of 1 and 2 trade places.
    for (int i = 0; i < k / 2; ++i) {
      const double low = knots[i];
      knots[i] = knots[k - 1 - i];
      knots[k - 1 - i] = low;
    }
    for (int i = 0; i < k; ++i) knots[i] = -knots[i];
    double period = 0.0;
    curve.set(curve.degree(), knots, points, weights, curve.isPeriodic(period));
    OdGeInterval now;
    curve.getInterval(now);
    if (k > 0 && std::fabs(now.lowerBound() - knots[0]) <= 1e-10 &&
        std::fabs(now.upperBound() - knots[k - 1]) <= 1e-10)
      return;
    curve.setInterval(OdGeInterval(-old.upperBound(), -old.lowerBound(), 1e-12));
  }
}

void reverseGeCurve(OdGeCurve3d& curve) {
  switch (curve.type()) {
    case OdGe::kEllipArc3d:
      reverseGeEllipse(static_cast<OdGeEllipArc3d&>(curve));
      return;
    case OdGe::kLineSeg3d:
      reverseGeLine(static_cast<OdGeLineSeg3d&>(curve));
      return;
    case OdGe::kNurbCurve3d:
      reverseNurbCurve(static_cast<OdGeNurbCurve3d&>(curve));
      return;
    case OdGe::kCompositeCrv3d: {
      auto& composite = static_cast<OdGeCompositeCurve3d&>(curve);
      std::vector<const OdGeCurve3d*> pieces;
      composite.getCurveList(pieces);
      std::vector<std::unique_ptr<OdGeCurve3d>> reversed;
      // The listed pieces are const, so each is copied before it is reversed. Pieces A to B and B
      // to C come out as C to B and B to A; the recursion also handles a composite inside a
      // composite.
      for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        reversed.push_back((*it)->copy());
        reverseGeCurve(*reversed.back());
      }
      std::vector<const OdGeCurve3d*> list;
      for (const auto& piece : reversed) list.push_back(piece.get());
      composite.setCurveList(list);
      return;
    }
    default:
      curve.reverseParam();
  }
}

namespace {
// Assigning through T uses the derived class's own assignment. The casts are unchecked, so the
// caller must already know that both curves are of type T.
template <class T>
bool copyGeCurveAs(OdGeCurve3d& into, const OdGeCurve3d& from) {
  static_cast<T&>(into) = static_cast<const T&>(from);
  return true;
}
}  // namespace

bool copyGeCurveInto(OdGeCurve3d& into, const OdGeCurve3d& from) {
  if (into.type() != from.type()) return false;
  switch (from.type()) {
    case OdGe::kEllipArc3d:
      return copyGeCurveAs<OdGeEllipArc3d>(into, from);
    case OdGe::kLineSeg3d:
      return copyGeCurveAs<OdGeLineSeg3d>(into, from);
    case OdGe::kNurbCurve3d:
      return copyGeCurveAs<OdGeNurbCurve3d>(into, from);
    case OdGe::kCompositeCrv3d:
      return copyGeCurveAs<OdGeCompositeCurve3d>(into, from);
    // Two curves of the same kind still give false when the kind is none of the four above, and
    // `into` is then unchanged.
    default:
      return false;
  }
}

}  // namespace ACIS
