// Operations that work by letting an entity draw itself into a sink: its geometric extents and
// its highlight; exploding into an owner block; and the check of normals read from files.
#include "db/core/entity/OdDbEntityExplode.h"
#include <cmath>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/extents/OdGiFastExtCalc.h"
#include "gs/OdGsCache.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// Whether a picture keeps the box it measured: a text's, whose layout is most of its measure,
// and one that took more than a few primitives or points (a surface's wires, a sampled spline),
// whose drawing the second measure would repeat. A line or an arc measures again in less than
// the memo's look-up. A measure cut short by a limit is not kept: the second one is cut too.
bool keptForThePicture(const OdGiFastExtCalc& calc) {
  if (calc.measuredText()) return true;
  constexpr OdUInt64 kFewestPrimitivesKept = 16;
  constexpr OdUInt64 kFewestPointsKept = 64;
  if (calc.primitivesMeasured() < kFewestPrimitivesKept &&
      calc.pointsMeasured() < kFewestPointsKept)
    return false;
  const OdGiFastExtCalc::LimitReports& cut = calc.limitReports();
  return cut.nestingCuts == 0 && !cut.budgetExhausted && !cut.timeSpent;
}
}  // namespace

bool odEntityFastExtents(const OdDbEntity* entity, OdGeExtents3d& extents) {
  if (!entity) return false;
  OdDbPictureMemo* memo = OdDbPictureMemo::serving(*entity);
  OdGeExtents3d measured;
  bool valid = false;
  if (!memo || !memo->find(*entity, valid, measured)) {
    // Texts are measured by the drawing context of the entity's own drawing.
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(entity->hostDatabase(), false);
    OdGiFastExtCalc calc;
    calc.attachContext(&context);
    // A picture takes in the whole of what it draws: a wide polyline's outline, not only its
    // centre line, or the zoom to the drawing's extents cuts its edges off.
    calc.setWidthsAsDrawn(memo != nullptr);
    calc.drawNested(entity);
    valid = calc.getExtents(measured);
    if (memo && keptForThePicture(calc)) memo->keep(*entity, valid, measured);
  }
  if (!valid) return false;
  extents.addExt(measured);
  const OdGePoint3d& low = extents.minPoint();
  const OdGePoint3d& high = extents.maxPoint();
  return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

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
  OdResBufPtr xdata = xdataForApplication(OdString());
  for (const OdDbEntityPtr& entity : entities) {
    if (!xdata.isNull()) entity->setXData(xdata.get());
    const OdDbObjectId id = block->appendEntity(entity.get());
    if (outIds) outIds->append(id);
  }
  return eOk;
}

// ---- normals read from files --------------------------------------------------------------------

OdGeVector3d odCheckNormal(const OdGeVector3d& normal, OdDbAuditInfo* auditInfo,
                           const OdDbObject* object) {
  // Nearly every entity of a drawing keeps the world Z axis: no arithmetic for it.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0) return normal;
  OdGeVector3d scaled = normal;
  double factor = 1.0;
  for (double* component : {&scaled.x, &scaled.y, &scaled.z}) {
    const double size = std::fabs(*component);
    if (size > 1.0) {
      scaled.x /= size;
      scaled.y /= size;
      scaled.z /= size;
      factor *= size;
    }
  }
  const double squared = scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z;
  if (std::fabs(factor - 1.0) <= 1e-8 && std::fabs(squared - 1.0) <= 2e-8) return normal;

  // A NaN component makes every comparison false: such a normal is unusable and becomes Z.
  const double length = std::sqrt(squared) * factor;
  const bool usable = std::isfinite(length) && length >= 2e-8;
  // The original vector is divided by its true length (not the scaled copy by the scaled one).
  const OdGeVector3d fixed =
      usable ? OdGeVector3d(normal.x / length, normal.y / length, normal.z / length)
             : OdGeVector3d::kZAxis;
  const bool finite = std::isfinite(fixed.x) && std::isfinite(fixed.y) && std::isfinite(fixed.z);
  const OdGeVector3d result = finite ? fixed : OdGeVector3d::kZAxis;
  if (!object || object->selfId().isNull()) return result;

  const OdString value =
      OdString().format(u"Normal direction (%g %g %g)", normal.x, normal.y, normal.z);
  const OdString fix = usable && finite ? OdString(u"Normalized") : OdString(u"Set to (0 0 1)");
  if (auditInfo) {
    auditInfo->printError(odDbGetObjectName(object), value, OdString(u"Invalid"), fix);
    auditInfo->addErrorsFound(1);
    if (auditInfo->wantsFixes()) auditInfo->addErrorsFixed(1);
  } else if (OdDbDatabase* db = object->impl()->database(); db && db->appServices()) {
    db->appServices()->warning(odDbGetObjectName(object) + u":\n" + value);
  }
  return result;
}
