#include "db/graphics/OdGsViewPerspectiveFit.h"
#include <cmath>
#include "gs/OdGsView.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGePoint2d.h"

namespace {

// Finds, in one plane of the eye system (a across, z along the direction towards the camera),
// the apex of the narrowest wedge of half-angle tangent k that holds every point fed to it: the
// points that bind the two sides of the wedge are kept, the apex is where the sides meet.
class PerspectiveFitTracker {
 public:
  explicit PerspectiveFitTracker(double k) : m_k(k) {}

  void add(double a, double z) {
    const double s = a - m_k * z;
    const double t = -a - m_k * z;
    if (s < m_best1) {
      m_best1 = s;
      m_point1 = OdGePoint2d(a, z);
    }
    if (t < m_best2) {
      m_best2 = t;
      m_point2 = OdGePoint2d(a, z);
    }
  }

  // The apex (a, z); false when the sides do not meet (k zero).
  bool apex(OdGePoint2d& result) const {
    if (std::fabs(m_k) <= 1e-10) return false;
    // point1 + u (-k, -1) = point2 + v (k, -1)
    const double u = (m_point1.x - m_point2.x - m_k * (m_point2.y - m_point1.y)) / (2.0 * m_k);
    result = OdGePoint2d(m_point1.x - u * m_k, m_point1.y - u);
    return true;
  }

 private:
  double m_k;
  double m_best1 = 1e200;
  double m_best2 = 1e200;
  OdGePoint2d m_point1;
  OdGePoint2d m_point2;
};

}  // namespace

bool odGsFitPerspectiveView(OdGsView* view, const OdGeExtents3d& extents) {
  if (!view || !extents.isValidExtents()) return false;
  const double w = view->fieldWidth(), h = view->fieldHeight();
  const auto* impl = dynamic_cast<const OdGsViewImpl*>(view);
  const double lens = impl ? impl->lensLength() : 50.0;
  const double focal = lens / 42.0 * std::sqrt(w * w + h * h);
  if (!(focal > 1e-10) || !std::isfinite(focal)) return false;

  const OdGePoint3d target = view->target();
  const OdGeVector3d direction = view->position() - target;
  if (direction.isZeroLength()) return false;
  const OdGeVector3d zAxis = direction.normal();
  OdGeVector3d up = view->upVector();
  up -= zAxis * zAxis.dotProduct(up);  // an up vector off the view plane still names its y axis
  if (up.isZeroLength()) return false;
  const OdGeVector3d yAxis = up.normal();
  const OdGeVector3d xAxis = yAxis.crossProduct(zAxis);

  PerspectiveFitTracker across(w / focal * 0.5), upward(h / focal * 0.5);
  const OdGePoint3d& lo = extents.minPoint();
  const OdGePoint3d& hi = extents.maxPoint();
  for (int corner = 0; corner < 8; ++corner) {
    const OdGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                        (corner & 4) ? hi.z : lo.z);
    const OdGeVector3d v = p - target;
    const double z = v.dotProduct(zAxis);
    across.add(v.dotProduct(xAxis), z);
    upward.add(v.dotProduct(yAxis), z);
  }
  OdGePoint2d apexX, apexY;
  if (!across.apex(apexX) || !upward.apex(apexY)) return false;
  // The apex farther back sees the box on both axes.
  const double eyeZ = std::max(apexX.y, apexY.y);
  const OdGePoint3d apex = target + xAxis * apexX.x + yAxis * apexY.x + zAxis * eyeZ;
  const OdGePoint3d newTarget = apex - zAxis * eyeZ;  // onto the old target's plane
  const double dist = (apex - newTarget).length();
  view->setView(newTarget + direction, newTarget, view->upVector(), dist * w / focal,
                dist * h / focal, OdGsView::kPerspective);
  return true;
}
