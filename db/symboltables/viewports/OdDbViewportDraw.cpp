// The viewport's own drawing (its frame on the sheet) and its transform.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {

// The database the frame is drawn for: the draw context's when it is a drawing database.
OdDbDatabase* drawDatabase(const OdGiCommonDraw* draw, const OdDbViewport* viewport) {
  // The context may be null or hold a database of another class; the cast then gives null and the
  // viewport's own database is used, or none when it is not resident.
  OdGiContext* context = draw->drawContext();
  if (auto* db = dynamic_cast<OdDbDatabase*>(context ? context->database() : nullptr)) return db;
  return viewport->isInDatabase() ? viewport->hostDatabase() : nullptr;
}

}  // namespace

bool OdDbViewport::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  // The status bit alone does not hide the frame: a null or erased clip entity leaves the
  // rectangle to be drawn.
  if ((impl->m_status & OdDbViewportImpl::kNonRectangularClip) && !impl->m_clipEntityId.isNull() &&
      !impl->m_clipEntityId.isErased())
    return true;
  if (isOverallViewport()) return true;

  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  OdDbDatabase* db = drawDatabase(worldDraw, this);
  // The traits must be set before the polygon is drawn, since they apply to what follows them.
  traits.assignLineType(db ? db->idOfContinuousLinetype().stub() : nullptr);
  traits.assignLineWeight(0);
  traits.assignFillType(kOdGiFillNever);
  const double cx = impl->m_centerPoint.x, cy = impl->m_centerPoint.y;
  // A centre of (5, 4) with width 6 and height 2 gives corners from (2, 3) to (8, 5).
  const double halfWidth = impl->m_width / 2.0, halfHeight = impl->m_height / 2.0;
  // The frame lies on the sheet whatever height the centre was given.
  const OdGePoint3d corners[4] = {OdGePoint3d(cx - halfWidth, cy - halfHeight, 0.0),
                                  OdGePoint3d(cx - halfWidth, cy + halfHeight, 0.0),
                                  OdGePoint3d(cx + halfWidth, cy + halfHeight, 0.0),
                                  OdGePoint3d(cx + halfWidth, cy - halfHeight, 0.0)};
  worldDraw->worldGeometry().drawPolygon(4, corners);
  return true;
}

OdResult OdDbViewport::transformByDefault(const OdGeMatrix3d& xform) {
  const OdDbViewportImpl* current = OdDbViewportImpl::of(this);
  // The sides are measured as vectors, which a translation leaves alone. A uniform scale of 2
  // turns 6 by 2 into 12 by 4; a quarter turn keeps 6 by 2, so the frame stays parallel to the
  // axes.
  OdGeVector3d across(current->m_width, 0.0, 0.0), up(0.0, current->m_height, 0.0);
  across.transformBy(xform);
  up.transformBy(xform);
  const double width = across.length(), height = up.length();
  // A matrix that flattens a side is refused before write access is asserted, so nothing has
  // changed on failure.
  if (width <= 1e-10 || height <= 1e-10) return eInvalidInput;
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  impl->m_centerPoint.transformBy(xform);
  impl->m_height = height;
  impl->m_width = width;
  return eOk;
}
