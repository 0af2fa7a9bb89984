#pragma once
// Fitting a curve's parameters to a surface's range before a surface is built from it.
#include "modeler/model/nurbs/NurbsCurve.h"
#include "platform/ge/OdGeInterval.h"

namespace ACIS {

// Each value becomes the range's bound on its side where that bound is set. True when the
// result is the mirror image of the values given (lower = -upper, upper = -lower): the curve
// then runs the other way in the range.
bool clampToRange(const OdGeInterval& range, double& lower, double& upper);

// The curve run the other way, its knots mapped onto [lower, upper].
void reverseOnto(ABc_NURBSCurve& curve, double lower, double upper);

}  // namespace ACIS
