// A hatch's plane, its transforms and its explode.
#include <cmath>
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {
// Applies only the 2x2 part of the matrix. The translation column is left out because directions
// and offsets must turn and scale but not move.
OdGeVector2d linear(const OdGeMatrix2d& xform, const OdGeVector2d& v) {
  return OdGeVector2d(xform(0, 0) * v.x + xform(0, 1) * v.y, xform(1, 0) * v.x + xform(1, 1) * v.y);
}

OdGeVector2d direction(double angle) { return OdGeVector2d(std::cos(angle), std::sin(angle)); }

// atan2 gives negative angles for the lower half plane, and a full turn is added to those: (0, -1)
// gives -π/2 and is returned as 3π/2.
double angleOf(const OdGeVector2d& v) {
  const double angle = std::atan2(v.y, v.x);
  return angle < 0.0 ? angle + Oda2PI : angle;
}

// The explode sink of a hatch: the pieces of a solid fill become solids rather than 3D faces.
class ExplodeHatch : public OdGiDrawObjectForExplode {
 protected:
  void addFace(const OdGePoint3d* corners, int count) override {
    if (count != 3 && count != 4) return;
    // The normal of the fan of triangles from the first corner.
    OdGeVector3d normal;
    // A triangle adds one cross product and a quadrilateral two. With four corners, a first
    // triangle without area still leaves the normal of the second.
    for (int i = 1; i + 1 < count; ++i)
      normal += (corners[i] - corners[0]).crossProduct(corners[i + 1] - corners[0]);
    OdDbSolidPtr solid = OdDbSolid::createObject();
    // A face without area has no usable normal, so the solid keeps the one it was created with.
    if (normal.length() > 1e-10) solid->setNormalValue(normal.normal());
    // Solids keep their corners crosswise: the third drawn corner is the fourth stored.
    solid->setCornerPoint(0, corners[0]);
    solid->setCornerPoint(1, corners[1]);
    solid->setCornerPoint(3, corners[2]);
    // Corners 0, 1, 2, 3 are stored as 0, 1, 3, 2. A triangle has no fourth corner, so its third
    // fills both of the last two slots.
    solid->setCornerPoint(2, corners[count == 4 ? 3 : 2]);
    keep(solid);
  }
};
}  // namespace

// Works out how the old plane's coordinates map to the new plane's, then splits that into a new
// elevation and a 2D matrix for the seeds, pattern and loops.
void OdDbHatchImpl::transformBy(const OdGeMatrix3d& xform) {
  const OdGeVector3d oldNormal = m_normal;
  const OdGeVector3d normal = xform * oldNormal;
  if (normal.length() > 1e-10) m_normal = normal.normal();
  // Read from right to left: lift to the old elevation, turn to world, apply the transform, turn
  // into the new plane. This needs the new m_normal together with the still unchanged m_elevation,
  // so the order of these statements matters.
  OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(m_normal) * xform *
                         OdGeMatrix3d::planeToWorld(oldNormal) *
                         OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, m_elevation));
  // The old plane's origin lands at the new elevation. With normal Z, elevation 2 and a move of 5
  // along Z, this gives 7.
  m_elevation = (toPlane * OdGePoint3d::kOrigin).z;
  toPlane = OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, -m_elevation)) * toPlane;
  OdGeMatrix2d flat;
  flat(0, 0) = toPlane(0, 0);
  flat(0, 1) = toPlane(0, 1);
  // The translation sits in column 3 of the 3D matrix and in column 2 of the 2D one.
  flat(0, 2) = toPlane(0, 3);
  flat(1, 0) = toPlane(1, 0);
  flat(1, 1) = toPlane(1, 1);
  flat(1, 2) = toPlane(1, 3);

  for (OdGePoint2d& seed : m_seedPoints) seed = flat * seed;
  if (!m_solidFill) {
    // A unit vector goes through the matrix, so its new length is the scale factor: scaling by 2
    // turns a pattern scale of 1 into 2.
    const OdGeVector2d along = linear(flat, direction(m_patternAngle));
    m_patternAngle = angleOf(along);
    m_patternScale *= along.length();
    for (OdHatchPatternLine& line : m_patternLines) {
      const OdGePoint2d base = flat * OdGePoint2d(line.baseX, line.baseY);
      const OdGeVector2d offset = linear(flat, OdGeVector2d(line.offsetX, line.offsetY));
      // Must start from the old line.angle, which is overwritten below. The length of the result
      // stretches the dashes, so a dash of 0.5 becomes 1 when scaling by 2.
      const OdGeVector2d d = linear(flat, direction(line.angle));
      line.baseX = base.x;
      line.baseY = base.y;
      line.offsetX = offset.x;
      line.offsetY = offset.y;
      line.angle = angleOf(d);
      const double stretch = d.length();
      for (double& dash : line.dashes) dash *= stretch;
    }
  }
  for (OdDbHatchLoop& loop : m_loops) odDbHatchLoops::transformLoop(loop, flat);
}

OdResult OdDbHatch::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  const OdDbHatchImpl* impl = hatchImpl();
  // The elevation is a distance along the normal from the world origin, which gives a point on the
  // plane.
  plane = OdGePlane(OdGePoint3d::kOrigin + impl->m_normal * impl->m_elevation, impl->m_normal);
  return eOk;
}

void OdDbHatch::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  // The matrix is built from the normal alone, so the elevation is not part of it.
  xform = OdGeMatrix3d::planeToWorld(hatchImpl()->m_normal);
}

OdResult OdDbHatch::transformByDefault(const OdGeMatrix3d& xform) {
  // Tested before write access is asked for, so a refused transform leaves the hatch as it was.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  hatchImpl()->transformBy(xform);
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbHatch::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                              OdDbEntityPtr& copy) const {
  assertReadEnabled();
  // The transform is applied to a clone, so this hatch stays unchanged and read access is enough.
  OdDbHatchPtr clone = OdDbHatch::cast(this->clone().get());
  if (clone.isNull()) throw OdError_NotThatKindOfClass();
  clone->hatchImpl()->transformBy(xform);
  clone->transformXdataByMatrix(xform);
  copy = clone;
  return eOk;
}

OdResult OdDbHatch::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  ExplodeHatch sink;
  return sink.explodeEntity(this, pieces);
}
