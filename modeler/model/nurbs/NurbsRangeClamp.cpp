/*
 * Fits a curve's parameters to a surface's range: one function clamps the limits and reports a
 * mirrored result, the other reverses a curve and maps its knots onto given limits.
 */
#include "modeler/model/nurbs/NurbsRangeClamp.h"

namespace ACIS {

bool clampToRange(const OdGeInterval& range, double& lower, double& upper) {
  const double givenLower = lower, givenUpper = upper;
  if (range.isBoundedBelow()) lower = range.lowerBound();
  if (range.isBoundedAbove()) upper = range.upperBound();
  const bool changed = lower != givenLower || upper != givenUpper;
  // Limits [-2, 5] in a range [-5, 2] come back as [-5, 2] and give true. Requiring a change keeps
  // [-3, 3], its own mirror image, from counting as reversed.
  return changed && lower == -givenUpper && upper == -givenLower;
}

namespace {

// Reaches the builders' own replacement of the data.
class RemappableCurve : public ABc_NURBSCurve {
 public:
  explicit RemappableCurve(const ABc_NURBSCurve& curve) : ABc_NURBSCurve(curve) {}
  void remap(double lower, double upper) {
    // Without a knot vector the curve is left reversed but not remapped.
    if (!knotVector()) return;
    ABc_KnotVector knots = *knotVector();
    knots.reparametrize(lower, upper);
    setData(controlPoints(), knots);
  }
};

}  // namespace

void reverseOnto(ABc_NURBSCurve& curve, double lower, double upper) {
  RemappableCurve remapped(curve);
  remapped.reverse();
  remapped.remap(lower, upper);
  curve = remapped;
}

}  // namespace ACIS
