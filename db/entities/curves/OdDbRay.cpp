/*
 * Supplies the ray's class registration, its member bodies and the two geometric steps of the
 * record that rays and construction lines share. The generated members call transformBy to apply a
 * matrix and parameterOf to locate a point. A change to either step therefore reaches both kinds
 * of line.
 */
#include "db/entities/curves/OdDbRay.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbRayMembers.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRay, OdDbCurve, OdDbRayImpl, u"AcDbRay")
ODDB_DEFINE_RAY_LIKE_MEMBERS(OdDbRay, true, u"AcDbRay")

void OdDbRayImpl::transformBy(const OdGeMatrix3d& xform) {
  // The base point takes the whole matrix, translation included, while the direction below is a
  // vector and takes just its linear part.
  m_basePoint.transformBy(xform);
  const OdGeVector3d direction = xform * m_direction;
  // A matrix that collapses the direction keeps the old one: the line must stay a line.
  if (!direction.isZeroLength()) m_direction = direction.normal();
}

// Divides the offset from the base point by the first direction component that is not negligible;
// for a point on the line another usable component would give the same quotient. With base
// (1,0,0), direction (0.6,0.8,0) and point (4,4,0), the offset is (3,4,0) and t is 3 / 0.6 = 5. A
// point off the line also gets a t, so the direction test below decides whether it counts.
bool OdDbRayImpl::parameterOf(const OdGePoint3d& point, bool bothWays, double& param) const {
  const OdGeVector3d d = point - m_basePoint;
  double t = param;
  if (std::fabs(m_direction.x) > 1e-10)
    t = d.x / m_direction.x;
  else if (std::fabs(m_direction.y) > 1e-10)
    t = d.y / m_direction.y;
  else if (std::fabs(m_direction.z) > 1e-10)
    t = d.z / m_direction.z;
  // At the base point the offset has no direction to compare, so this case is answered before the
  // parallel test.
  if (d.isZeroLength()) {
    param = 0.0;
    return true;
  }
  // A construction line accepts offsets both ways, giving negative parameters behind the base
  // point; a ray needs the offset to point along its direction.
  const bool on = bothWays ? m_direction.isParallelTo(d) : m_direction.isCodirectionalTo(d);
  // The caller's value stays unchanged when the point is refused.
  if (on) param = t;
  return on;
}
