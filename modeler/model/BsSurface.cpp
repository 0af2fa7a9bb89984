/*
 * Turns a surface's form, singularity and rational state into property bits, and gives
 * bounds-checked knot access and knot range changes, where both directions share one routine that
 * rebuilds the surface.
 */
#include "modeler/model/BsSurface.h"

namespace ACIS {

// The bits combine: closed, no singularity and rational give 2 + 16 + 8 = 26. Periodic (6)
// includes the closed bit (2).
int bsSurfacePropertyFlags(int form, int singularity, bool rational) {
  int flags = 0;
  switch (form) {
    case kBsOpen:
      flags = 1;
      break;
    case kBsClosed:
      flags = 2;
      break;
    case kBsPeriodic:
      flags = 6;
      break;
    default:
      flags = 0;
      break;
  }
  switch (singularity) {
    case kBsSingNone:
      flags |= 16;
      break;
    case kBsSingLow:
      flags |= 32;
      break;
    case kBsSingHigh:
      flags |= 64;
      break;
    case kBsSingBoth:
      flags |= 128;
      break;
    default:
      break;
  }
  if (rational) flags |= 8;
  return flags;
}

void BS3_Surface::reset() {
  clear();
  m_uForm = m_vForm = kBsOpen;
  m_uSing = m_vSing = kBsSingNone;
}

// An index outside the knots gives 0.0, which can also be a real knot value.
double BS3_Surface::uKnotAt(int index) const {
  return index >= 0 && index < uKnotCount() ? uKnots()[index] : 0.0;
}

double BS3_Surface::vKnotAt(int index) const {
  return index >= 0 && index < vKnotCount() ? vKnots()[index] : 0.0;
}

void BS3_Surface::setURange(double lower, double upper) { setRange(true, lower, upper); }
void BS3_Surface::setVRange(double lower, double upper) { setRange(false, lower, upper); }

void BS3_Surface::setRange(bool u, double lower, double upper) {
  // An empty surface has no knots to rescale and stays as it is.
  if (isEmpty()) return;
  // Works on copies of both knot vectors, then sets the whole surface again with only one of them
  // changed.
  OdGeKnotVector uk = uKnots(), vk = vKnots();
  (u ? uk : vk).setRange(lower, upper);
  set(degreeInU(), degreeInV(), propertiesInU(), propertiesInV(), numControlPointsInU(),
      numControlPointsInV(), controlPoints(), weights(), uk, vk);
}

}  // namespace ACIS
