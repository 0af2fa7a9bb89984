// The rolling-ball blend's own surface: the platform's construction over the spine, with the
// supports handed over as external surfaces that answer their nearest points.
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/nurbs/NurbsRangeClamp.h"
#include "modeler/model/geometry/SplSurAdapters.h"
#include "modeler/model/geometry/SplineBlend.h"
#include "platform/ge/OdGeRollingBall.h"

namespace ACIS {

bool Rb_Blend_spl_sur::buildApproximation(BS3_Surface& out) const {
  if (!spine() || !firstSupport() || !secondSupport()) return false;
  std::unique_ptr<OdGeCurve3d> curve = spine()->createGeCurve(OdGeInterval(1e-12));
  if (!curve) return false;
  blendSupportExternalImpl first, second;
  first.set(firstSupport(), 0, false);
  second.set(secondSupport(), 0, false);
  const OdGeExternalSurface firstSurface(first), secondSurface(second);

  double lower = 0.0, upper = 0.0;
  if (dynamic_cast<const EllipseDef*>(spine())) {
    upper = 6.283185307179586;
  } else if (spine()->isPeriodic()) {
    lower = spine()->startParam();
    upper = spine()->endParam();
  } else {
    OdGeInterval own;
    curve->getInterval(own);
    lower = own.lowerBound();
    upper = own.upperBound();
  }
  // A spine's own curve need not stop where the blend does (a straight spine runs [0, 1]
  // whatever its range): every spine is cut to the blend's range where it has one.
  clampToRange(spineRange().isBounded() ? spineRange() : vRange(), lower, upper);
  if (!(upper > lower) || !curve->setInterval(OdGeInterval(lower, upper, 1e-12))) return false;
  return odgeRollingBallSurface(*curve, firstSurface, secondSurface, firstSupport()->radius(), out);
}

}  // namespace ACIS
