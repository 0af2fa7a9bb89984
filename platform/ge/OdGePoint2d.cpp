#include "platform/ge/OdGePoint2d.h"

#include <cmath>

#include "platform/ge/OdGeMathUtil.h"
#include "platform/ge/OdGeMatrix2d.h"

constinit const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);

bool OdGePoint2d::isEqualTo(const OdGePoint2d& p, const OdGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double OdGePoint2d::distanceTo(const OdGePoint2d& p) const { return OdGeMath::norm2(x - p.x, y - p.y); }

OdGePoint2d& OdGePoint2d::setToProduct(const OdGeMatrix2d& m, const OdGePoint2d& p) {
  // Both results are finished before set writes anything, so p may be this very point, which
  // transformBy relies on.
  const double px = p.x, py = p.y;
  double rx = m.entry[0][0] * px + m.entry[0][1] * py + m.entry[0][2];
  double ry = m.entry[1][0] * px + m.entry[1][1] * py + m.entry[1][2];
  const double w = m.entry[2][0] * px + m.entry[2][1] * py + m.entry[2][2];
  // A bottom row of (0, 0, 2) gives w = 2 and halves both coordinates; with w = 0 they stay
  // undivided.
  if (w != 1.0 && w != 0.0) {
    rx /= w;
    ry /= w;
  }
  return set(rx, ry);
}

OdGePoint2d& OdGePoint2d::transformBy(const OdGeMatrix2d& m) { return setToProduct(m, *this); }

OdGePoint2d operator*(const OdGeMatrix2d& m, const OdGePoint2d& p) {
  OdGePoint2d r;
  return r.setToProduct(m, p);
}

OdGePoint2d& OdGePoint2d::rotateBy(double angle, const OdGePoint2d& basePoint) {
  OdGeVector2d v = *this - basePoint;
  v.rotateBy(angle);
  return *this = basePoint + v;
}

OdGePoint2d& OdGePoint2d::scaleBy(double factor, const OdGePoint2d& basePoint) {
  return *this = basePoint + (*this - basePoint) * factor;
}

OdGePoint2d& OdGePoint2d::mirror(const OdGePoint2d& linePoint, const OdGeVector2d& lineDir) {
  OdGeVector2d v = *this - linePoint;
  v.mirror(lineDir);
  return *this = linePoint + v;
}
