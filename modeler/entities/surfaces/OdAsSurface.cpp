/*
 * Holds the parameters of each analytic kind and files them. In DWG the entity reads and writes
 * the kind code itself, so a record begins at its first parameter and relies on a fixed order. In
 * DXF a record writes its own code first, but on reading the entity has already consumed it to
 * choose the class through createForKind. The DXF readers go by group code up to the record's
 * boundary, and groups that do not occur leave their fields as they were.
 */
#include "modeler/entities/surfaces/OdAsSurface.h"
#include <algorithm>
#include "modeler/entities/surfaces/OdAsSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {

// The kinds' reals: how many, and the DXF group of each. The torus keeps the cylinder's four
// reals but writes its fourth under 43, where the cylinder writes 44.
const std::vector<int>& realGroupsOf(int kind) {
  // The lists are static because callers keep references to them; they are built on the first call
  // and shared by all records.
  static const std::vector<int> cylinder{50, 51, 42, 44};
  static const std::vector<int> cone{50, 51, 42, 43, 44};
  static const std::vector<int> sphere{50, 51, 42};
  static const std::vector<int> torus{50, 51, 42, 43};
  switch (kind) {
    case OdAsSurface::kCylinder:
      return cylinder;
    case OdAsSurface::kCone:
      return cone;
    case OdAsSurface::kSphere:
      return sphere;
    // The torus takes the default branch, so a code that is none of the other three would get its
    // four groups as well.
    default:
      return torus;
  }
}

}  // namespace

std::unique_ptr<OdAsSurface> OdAsSurface::createForKind(int code) {
  switch (code) {
    case kUndefined:
      return std::make_unique<OdAsUndefined>();
    // These four differ only in how many reals they have and under which groups, so one class
    // serves them all and keeps the code to tell them apart.
    case kCylinder:
    case kCone:
    case kSphere:
    case kTorus:
      return std::make_unique<OdAsAnalytic>(code);
    case kRevolve:
      return std::make_unique<OdAsRevolve>();
    default:
      return nullptr;
  }
}

OdResult OdAsUndefined::readDwgFields(OdDbDwgFiler* filer) {
  a = filer->rdInt16();
  b = filer->rdInt16();
  c = filer->rdDouble();
  return eOk;
}

void OdAsUndefined::writeDwgFields(OdDbDwgFiler* filer) const {
  filer->wrInt16(a);
  filer->wrInt16(b);
  filer->wrDouble(c);
}

OdResult OdAsUndefined::readDxfFields(OdDbDxfFiler* filer) {
  while (!odAsAtRecordBoundary(filer)) {
    switch (filer->nextItem()) {
      case 74:
        a = filer->rdInt16();
        break;
      case 75:
        b = filer->rdInt16();
        break;
      case 41:
        c = filer->rdDouble();
        break;
      // The value of a foreign group is left unread; the next nextItem() moves on from it.
      default:
        break;
    }
  }
  return eOk;
}

void OdAsUndefined::writeDxfFields(OdDbDxfFiler* filer) const {
  // This kind alone files its code under 73, and its two integers follow under 74 and 75. The
  // entity's reader accepts either group for the code.
  filer->wrInt16(73, OdInt16(kUndefined));
  filer->wrInt16(74, a);
  filer->wrInt16(75, b);
  filer->wrDouble(41, c);
}

// The list is looked up with the parameter and not with m_kind, because reals is declared first
// and so is initialised before m_kind has a value.
OdAsAnalytic::OdAsAnalytic(int kind) : reals(realGroupsOf(kind).size(), 0.0), m_kind(kind) {}

const std::vector<int>& OdAsAnalytic::realGroups() const { return realGroupsOf(m_kind); }

OdResult OdAsAnalytic::readDwgFields(OdDbDwgFiler* filer) {
  point = filer->rdPoint3d();
  vector1 = filer->rdVector3d();
  vector2 = filer->rdVector3d();
  // The constructor's sizing decides how much is read: five reals for a cone, three for a sphere.
  // A vector of another length would shift every DWG field after it.
  for (double& value : reals) value = filer->rdDouble();
  return eOk;
}

void OdAsAnalytic::writeDwgFields(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(point);
  filer->wrVector3d(vector1);
  filer->wrVector3d(vector2);
  for (double value : reals) filer->wrDouble(value);
}

OdResult OdAsAnalytic::readDxfFields(OdDbDxfFiler* filer) {
  const std::vector<int>& groups = realGroups();
  while (!odAsAtRecordBoundary(filer)) {
    const int code = filer->nextItem();
    if (code == 10) {
      point = filer->rdPoint3d();
    } else if (code == 11) {
      vector1 = filer->rdVector3d();
    } else if (code == 12) {
      vector2 = filer->rdVector3d();
    } else {
      // A real's place in the group list is its place in reals: group 44 goes to index 4 of a cone
      // but to index 3 of a cylinder, and a sphere ignores it. No list names a group twice, so at
      // most one entry consumes the value.
      for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i] == code) reals[i] = filer->rdDouble();
    }
  }
  return eOk;
}

void OdAsAnalytic::writeDxfFields(OdDbDxfFiler* filer) const {
  filer->wrInt16(72, OdInt16(m_kind));
  filer->wrPoint3d(10, point);
  filer->wrVector3d(11, vector1);
  filer->wrVector3d(12, vector2);
  const std::vector<int>& groups = realGroups();
  for (std::size_t i = 0; i < groups.size(); ++i) filer->wrDouble(groups[i], reals[i]);
}

OdResult OdAsRevolve::readDwgFields(OdDbDwgFiler* filer) {
  point = filer->rdPoint3d();
  vector = filer->rdVector3d();
  angle1 = filer->rdDouble();
  angle2 = filer->rdDouble();
  n = filer->rdInt16();
  // The flag comes well ahead of the weights it announces, so it is held until the control points
  // are in.
  const bool rational = filer->rdBool();
  const OdInt16 knotCount = filer->rdInt16();
  // The count is tested before it sizes the vector. A failure here returns an error and not a
  // request for a proxy, with the fields read so far already replaced.
  if (!odAsCountFits(filer, knotCount, kOdAsMinBitsOfReal)) return eDwgObjectImproperlyRead;
  knots.assign(std::size_t(knotCount), 0.0);
  for (double& knot : knots) knot = filer->rdDouble();
  const OdInt16 pointCount = filer->rdInt16();
  if (!odAsCountFits(filer, pointCount, 3 * kOdAsMinBitsOfReal)) return eDwgObjectImproperlyRead;
  controlPoints.assign(std::size_t(pointCount), OdGePoint3d());
  for (OdGePoint3d& controlPoint : controlPoints) controlPoint = filer->rdPoint3d();
  // Clearing matters when the record is read over an earlier one: leftover weights would make a
  // plain curve count as rational.
  weights.clear();
  if (rational) {
    // No count of weights is stored; there is one for each control point.
    weights.assign(controlPoints.size(), 0.0);
    for (double& weight : weights) weight = filer->rdDouble();
  }
  return eOk;
}

void OdAsRevolve::writeDwgFields(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(point);
  filer->wrVector3d(vector);
  filer->wrDouble(angle1);
  filer->wrDouble(angle2);
  filer->wrInt16(n);
  // Because the reader takes as many weights as there are control points, weights must be empty or
  // exactly as long as controlPoints. Any other length would misplace the fields that follow.
  filer->wrBool(!weights.empty());
  filer->wrInt16(OdInt16(knots.size()));
  for (double knot : knots) filer->wrDouble(knot);
  filer->wrInt16(OdInt16(controlPoints.size()));
  for (const OdGePoint3d& controlPoint : controlPoints) filer->wrPoint3d(controlPoint);
  for (double weight : weights) filer->wrDouble(weight);
}

OdResult OdAsRevolve::readDxfFields(OdDbDxfFiler* filer) {
  // Knots, points and weights are filled by position, so each list starts empty and waits for its
  // count or, for the weights, for the first of them.
  knots.clear();
  controlPoints.clear();
  weights.clear();
  std::size_t nextKnot = 0;
  std::size_t nextPoint = 0;
  std::size_t nextWeight = 0;
  while (!odAsAtRecordBoundary(filer)) {
    switch (filer->nextItem()) {
      case 10:
        point = filer->rdPoint3d();
        break;
      case 11:
        vector = filer->rdVector3d();
        break;
      case 50:
        angle1 = filer->rdDouble();
        break;
      case 51:
        angle2 = filer->rdDouble();
        break;
      case 75:
        n = filer->rdInt16();
        break;
      // A 16-bit count: a negative one sizes nothing.
      case 77:
        knots.assign(std::size_t(std::max<OdInt16>(filer->rdInt16(), 0)), 0.0);
        break;
      case 78:
        controlPoints.assign(std::size_t(std::max<OdInt16>(filer->rdInt16(), 0)), OdGePoint3d());
        break;
      case 45: {
        // The value is read before the room is tested, so a surplus one is consumed and dropped:
        // after a count of 4, the fifth knot goes nowhere. Knots that come ahead of their count
        // are lost the same way.
        const double knot = filer->rdDouble();
        if (nextKnot < knots.size()) knots[nextKnot++] = knot;
        break;
      }
      // The profile's points have group 13 to themselves, as 10 is taken by the axis point.
      case 13: {
        const OdGePoint3d controlPoint = filer->rdPoint3d();
        if (nextPoint < controlPoints.size()) controlPoints[nextPoint++] = controlPoint;
        break;
      }
      case 46: {
        // The first weight sizes the list from the control points, so group 78 must have come
        // before it. A record without group 46 keeps the list empty and is therefore not rational.
        if (nextWeight == 0) weights.assign(controlPoints.size(), 0.0);
        const double weight = filer->rdDouble();
        if (nextWeight < weights.size()) weights[nextWeight] = weight;
        // Counts dropped weights too, so the list is sized once and not again at the next weight.
        ++nextWeight;
        break;
      }
      default:
        break;  // 76, the rational flag, follows from the weights
    }
  }
  return eOk;
}

void OdAsRevolve::writeDxfFields(OdDbDxfFiler* filer) const {
  filer->wrInt16(72, OdInt16(kRevolve));
  filer->wrPoint3d(10, point);
  filer->wrVector3d(11, vector);
  filer->wrDouble(50, angle1);
  filer->wrDouble(51, angle2);
  filer->wrInt16(75, n);
  filer->wrInt16(76, weights.empty() ? 0 : 1);
  // Each count goes out before its values, and both before the weights, because the reader sizes
  // its lists from the counts and drops what finds no room.
  filer->wrInt16(77, OdInt16(knots.size()));
  for (double knot : knots) filer->wrDouble(45, knot);
  filer->wrInt16(78, OdInt16(controlPoints.size()));
  for (const OdGePoint3d& controlPoint : controlPoints) filer->wrPoint3d(13, controlPoint);
  for (double weight : weights) filer->wrDouble(46, weight);
}
