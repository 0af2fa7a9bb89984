/*
 * Edits a stored B-spline surface by rebuilding the platform definition it inherits, and packs the
 * traits of one direction into the platform's property word. Range changes and reversal read the
 * current degrees, points, weights and knots, alter what they need and hand the whole set back in
 * one call. The form and singularity members sit beside that definition, so these edits leave them
 * as they were.
 */
#include "modeler/model/nurbs/BsSurface.h"
#include <vector>
#include "platform/ge/OdGeNurbSurfaceOffset.h"

namespace ACIS {

// The three parts use separate bits and can be or-ed: closed, no singularity and rational give 2 +
// 16 + 8 = 26.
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

double BS3_Surface::uKnotAt(int index) const {
  return index >= 0 && index < uKnotCount() ? uKnots()[index] : 0.0;
}

double BS3_Surface::vKnotAt(int index) const {
  return index >= 0 && index < vKnotCount() ? vKnots()[index] : 0.0;
}

void BS3_Surface::setURange(double lower, double upper) { setRange(true, lower, upper); }
void BS3_Surface::setVRange(double lower, double upper) { setRange(false, lower, upper); }

void BS3_Surface::setRange(bool u, double lower, double upper) {
  if (isEmpty()) return;
  OdGeKnotVector uk = uKnots(), vk = vKnots();
  (u ? uk : vk).setRange(lower, upper);
  set(degreeInU(), degreeInV(), propertiesInU(), propertiesInV(), numControlPointsInU(),
      numControlPointsInV(), controlPoints(), weights(), uk, vk);
}

bool BS3_Surface::offsetBy(double distance) {
  OdGeNurbSurface offset;
  if (!offsetNurbSurface(*this, distance, offset)) return false;
  // Assigning through the base class replaces the platform definition and leaves this class's own
  // members alone.
  static_cast<OdGeNurbSurface&>(*this) = offset;
  return true;
}

void BS3_Surface::reverseU() {
  if (isEmpty()) return;
  const int nu = numControlPointsInU(), nv = numControlPointsInV();
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  for (int i = nu - 1; i >= 0; --i)
    for (int j = 0; j < nv; ++j) {
      // The v index still runs forward inside the reversed u loop, and each weight is pushed with
      // its point so the two arrays stay paired.
      points.push_back(controlPointAt(i, j));
      if (!this->weights().isEmpty()) weights.push_back(weightAt(i, j));
    }
  const OdGeKnotVector& u = uKnots();
  const double first = u[0], last = u[u.length() - 1];
  std::vector<double> mirrored;
  // Read from the back so the result ascends: 0, 0, 1, 3, 3 becomes 0, 0, 2, 3, 3.
  for (int k = u.length() - 1; k >= 0; --k) mirrored.push_back(first + last - u[k]);
  set(degreeInU(), degreeInV(), propertiesInU(), propertiesInV(), nu, nv, points, weights,
      OdGeKnotVector(int(mirrored.size()), mirrored.data(), 1e-9), vKnots());
}

}  // namespace ACIS
