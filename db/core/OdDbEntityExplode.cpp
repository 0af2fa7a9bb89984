// Operations that work by letting an entity draw itself into a sink: its geometric extents and
// its highlight; exploding into an owner block; and the check of normals read from files.
#include "db/core/OdDbEntityExplode.h"
#include <cmath>
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbWorldDrawSink.h"
#include "gs/OdGsCache.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr double kPi = 3.141592653589793;
// Curves are followed at this many points; extents here serve zooming, not measuring.
constexpr int kCurveSamples = 64;

// Collects the world extents of everything drawn, through the model transforms. Infinite
// primitives (rays, construction lines) have no extents.
class ExtentsGeometry : public OdDbSinkGeometry {
 public:
  // World coordinates. The box stays invalid until a first point arrives, which
  // odEntityFastExtents reads as "nothing drawn".
  OdGeExtents3d extents;

  // The transform is applied as each point arrives, because the model transform can change between
  // primitives of one drawing.
  void add(const OdGePoint3d& modelPoint) { extents.addPoint(modelToWorldMatrix() * modelPoint); }
  void add(OdInt32 count, const OdGePoint3d* points) {
    for (OdInt32 i = 0; points && i < count; ++i) add(points[i]);
  }
  // Samples the arc at 65 points, both ends included. For a full circle the steps are 5.625°, so
  // the box can fall short of the true one by up to about 0.12% of the radius. A zero normal
  // counts as Z, and a zero start vector is replaced by some perpendicular of the normal.
  void addArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
              const OdGeVector3d& start, double sweep) {
    const OdGeVector3d n = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    OdGeVector3d x = start.isZeroLength() ? n.perpVector() : start.normal();
    // With y as n × x, a positive sweep runs counterclockwise seen from the tip of the normal.
    const OdGeVector3d y = n.crossProduct(x);
    for (int i = 0; i <= kCurveSamples; ++i) {
      const double a = sweep * i / kCurveSamples;
      add(center + x * (radius * std::cos(a)) + y * (radius * std::sin(a)));
    }
  }
  void addCurve(const OdGeCurve3d& curve) {
    OdGeInterval interval;
    curve.getInterval(interval);
    const double from = interval.lowerBound();
    const double to = interval.upperBound();
    // An unbounded curve adds nothing; interpolating between infinite bounds would give NaN
    // parameters.
    if (!std::isfinite(from) || !std::isfinite(to)) return;
    for (int i = 0; i <= kCurveSamples; ++i)
      add(curve.evalPoint(from + (to - from) * i / kCurveSamples));
  }

  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override {
    add(p1), add(p2), add(p3);
  }
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    // The zero start vector lets addArc choose where the circle begins, which a full sweep allows.
    addArc(center, radius, normal, OdGeVector3d(), 2 * kPi);
  }
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType) override {
    add(start), add(point), add(end);
  }
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweep, OdGiArcType) override {
    addArc(center, radius, normal, startVector, sweep);
  }
  void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*,
                    OdInt32) override {
    add(count, points);
  }
  void drawPolygon(OdInt32 count, const OdGePoint3d* points) override { add(count, points); }
  void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData*,
                const OdGiFaceData*, const OdGiVertexData*) override {
    // Both counts are tested because two negative ones would multiply to a positive count: -2 by
    // -3 would read 6 points.
    if (rows > 0 && columns > 0) add(rows * columns, points);
  }
  void drawShell(OdInt32 count, const OdGePoint3d* points, OdInt32, const OdInt32*,
                 const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override {
    add(count, points);
  }
  void drawText(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&,
                const OdChar*, OdInt32, bool, const OdGiTextStyle*) override {
    add(position);
  }
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                      const OdGeVector3d& direction, double height, double, double,
                      const OdString& msg) override {
    // Without the font the box is taken as one height per character.
    add(position);
    // Without a direction no box can be laid out, so the position alone counts.
    if (direction.isZeroLength()) return;
    // Five characters of height 2 reach 10 units along the direction. The up vector is normal ×
    // direction, so a Z normal with an X direction puts the top of the text towards Y.
    const OdGeVector3d along = direction.normal() * (height * msg.getLength());
    const OdGeVector3d up =
        (normal.isZeroLength() ? OdGeVector3d::kZAxis : normal).crossProduct(direction).normal() *
        height;
    add(position + along), add(position + up), add(position + along + up);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override {
    // With positive weights the curve lies within the hull of its control points, so this box may
    // be larger than the curve but does not cut it off.
    for (int i = 0; i < curve.numControlPoints(); ++i) add(curve.controlPointAt(i));
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType) override {
    addCurve(arc);
    if (ends) add(ends[0]), add(ends[1]);
  }
  // These points are in world coordinates already, so they bypass add(), which would apply the
  // model transform to them.
  void drawWorldLine(const OdGePoint3d points[2]) override {
    extents.addPoint(points[0]);
    extents.addPoint(points[1]);
  }
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d& origin, const OdGeVector3d& u,
                 const OdGeVector3d& v, int) override {
    // The four corners of the parallelogram spanned by u and v from the origin.
    add(origin), add(origin + u), add(origin + v), add(origin + u + v);
  }
  void drawPolypoint(OdInt32 count, const OdGePoint3d* points, const OdCmEntityColor*,
                     const OdUInt32*, const OdGeVector3d*, const OdInt32*, OdInt32) override {
    add(count, points);
  }
  void declareExtents(const OdGePoint3d* corners) override {
    if (corners) add(2, corners);
  }
};
}  // namespace

// Draws the entity into an ExtentsGeometry and merges the result into the caller's box instead of
// replacing it: a box of 0..1 and an entity at 5..6 give 0..6. When nothing was drawn, it returns
// false and the caller's box is untouched.
bool odEntityFastExtents(const OdDbEntity* entity, OdGeExtents3d& extents) {
  if (!entity) return false;
  ExtentsGeometry geometry;
  OdDbSinkWorldDraw draw(geometry, kOdGiForExtents);
  entity->applyTraits(&draw.entityTraits());
  entity->drawInWorld(&draw);
  if (!geometry.extents.isValidExtents()) return false;
  extents.addExt(geometry.extents);
  const OdGePoint3d& low = extents.minPoint();
  const OdGePoint3d& high = extents.maxPoint();
  // Tests the merged box, not just this entity's part. A NaN coordinate fails the comparisons too,
  // so it yields false.
  return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

// The box accumulates here as well, so pass a fresh one to get the extents of this entity alone.
OdResult OdDbEntity::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  return odEntityFastExtents(this, extents) ? eOk : eNullExtents;
}

void OdDbEntity::highlightInGs(bool, const OdDbFullSubentPath*, bool) const {
  OdGsCache* node = attachedGsNode();
  if (!node && isOpenForWriteFlag()) {
    // Closing notifications are what lets the graphics system attach a node.
    auto* self = const_cast<OdDbEntity*>(this);
    self->downgradeToRead();
    node = attachedGsNode();
    self->upgradeToWrite();
  }
  // The graphics model highlights through its views; a node outside a model has nothing to do.
  (void)node;
}

// ---- explode into an owner block ----------------------------------------------------------------

OdResult OdDbEntity::explodeIntoOwner(OdDbObject* ownerBlock, OdDbObjectIdArray* outIds) const {
  // Failures reach the caller in two ways: an error of explode() is returned as its code, while a
  // piece that is not an entity, a null owner or an owner that is not a block throws.
  OdRxObjectPtrArray pieces;
  const OdResult result = explode(pieces);
  if (result != eOk) return result;
  // Every piece is checked before any is appended: on an error nothing is appended.
  std::vector<OdDbEntityPtr> entities;
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntityPtr entity = OdDbEntity::cast(piece.get());
    if (entity.isNull()) throw OdError_NotThatKindOfClass();
    entities.push_back(entity);
  }
  if (!ownerBlock) throw OdError(eNullObjectPointer);
  OdDbEntityBlock* block = odDbEntityBlock(ownerBlock);
  if (!block) throw OdError_NotThatKindOfClass();
  // Read once from the exploded entity, then set on each piece before that piece is appended.
  OdResBufPtr xdata = xdataForApplication(OdString());
  for (const OdDbEntityPtr& entity : entities) {
    if (!xdata.isNull()) entity->setXData(xdata.get());
    const OdDbObjectId id = block->appendEntity(entity.get());
    // Ids are added after whatever the array already holds, in the order explode() delivered the
    // pieces.
    if (outIds) outIds->append(id);
  }
  return eOk;
}

// ---- normals read from files --------------------------------------------------------------------

OdGeVector3d odCheckNormal(const OdGeVector3d& normal, OdDbAuditInfo* auditInfo,
                           const OdDbObject* object) {
  // Dividing by each component above 1 keeps the squares from overflowing, and factor collects the
  // divisors. For (3, 4, 0) the divisors 3 and 4/3 leave (0.75, 1, 0) with factor 4; the length is
  // then 1.25 * 4 = 5 and the result (0.6, 0.8, 0).
  OdGeVector3d scaled = normal;
  double factor = 1.0;
  for (double* component : {&scaled.x, &scaled.y, &scaled.z}) {
    // Taken as a copy, since the divisions below change the component it was read from.
    const double size = std::fabs(*component);
    if (size > 1.0) {
      scaled.x /= size;
      scaled.y /= size;
      scaled.z /= size;
      factor *= size;
    }
  }
  const double squared = scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z;
  // A normal of unit length within tolerance is returned bit for bit and is not reported, so good
  // data does not drift when it is read.
  if (std::fabs(factor - 1.0) <= 1e-8 && std::fabs(squared - 1.0) <= 2e-8) return normal;

  // A NaN component makes every comparison false: such a normal is unusable and becomes Z.
  const double length = std::sqrt(squared) * factor;
  // An infinite component also ends here: infinity divided by itself is NaN. Lengths below 2e-8
  // are too short to give a direction.
  const bool usable = std::isfinite(length) && length >= 2e-8;
  // The original vector is divided by its true length (not the scaled copy by the scaled one).
  const OdGeVector3d fixed =
      usable ? OdGeVector3d(normal.x / length, normal.y / length, normal.z / length)
             : OdGeVector3d::kZAxis;
  const bool finite = std::isfinite(fixed.x) && std::isfinite(fixed.y) && std::isfinite(fixed.z);
  const OdGeVector3d result = finite ? fixed : OdGeVector3d::kZAxis;
  // Without an object, or for one that has no id yet, the normal is corrected silently, as there
  // is nothing to name in a message.
  if (!object || object->selfId().isNull()) return result;

  const OdString value =
      OdString().format(u"Normal direction (%g %g %g)", normal.x, normal.y, normal.z);
  const OdString fix = usable && finite ? OdString(u"Normalized") : OdString(u"Set to (0 0 1)");
  if (auditInfo) {
    auditInfo->printError(odDbGetObjectName(object), value, OdString(u"Invalid"), fix);
    auditInfo->errorsFound(1);
    // Only the count depends on fixErrors(); the corrected normal is returned in either case.
    if (auditInfo->fixErrors()) auditInfo->errorsFixed(1);
  } else if (OdDbDatabase* db = object->impl()->database(); db && db->appServices()) {
    db->appServices()->warning(odDbGetObjectName(object) + u":\n" + value);
  }
  return result;
}
