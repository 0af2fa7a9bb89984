#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include <algorithm>
#include <cmath>
#include "db/core/OdDbDatabase.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/graphics/OdDbViewFrame.h"
#include "db/graphics/OdGsViewPerspectiveFit.h"
#include "db/objects/OdDbViewTableRecord.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbLayout.h"
#include "db/tables/OdDbViewport.h"
#include "db/tables/OdDbViewportTableRecord.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// The geometric extents of a block's entities; false when it holds none.
bool blockExtents(const OdDbObjectId& blockId, OdGeExtents3d& extents) {
  OdDbObjectPtr object = openForRead(blockId);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  return block && block->geometricExtents(extents) == eOk && extents.isValidExtents();
}

OdStaticRxObject<OdDbViewportRecordViewPE> g_viewportRecordPE;
OdStaticRxObject<OdDbViewRecordViewPE> g_viewRecordPE;
OdStaticRxObject<OdDbViewportEntityViewPE> g_viewportEntityPE;
OdStaticRxObject<OdGsViewAbstractViewPE> g_gsViewPE;
}  // namespace

OdAbstractViewPE* odDbViewportRecordViewPE() { return &g_viewportRecordPE; }
OdAbstractViewPE* odDbViewRecordViewPE() { return &g_viewRecordPE; }
OdAbstractViewPE* odDbViewportEntityViewPE() { return &g_viewportEntityPE; }
OdAbstractViewPE* odGsViewAbstractViewPE() { return &g_gsViewPE; }

OdAbstractViewPEPtr odAbstractViewPEOf(const OdRxObject* object) {
  if (!object || !OdAbstractViewPE::desc()) return OdAbstractViewPEPtr();
  return OdAbstractViewPEPtr(object->isA()->getX(OdAbstractViewPE::desc()));
}

// ---- shared ------------------------------------------------------------------------------------

void OdDbAbstractViewPEBase::zoomExtents(OdRxObject* view, const OdGeExtents3d&, double) const {
  odThrowNotThatKindOfClass(view ? view->isA() : nullptr, OdGsView::desc());
}

OdGeVector3d OdDbAbstractViewPEBase::upVectorFor(const OdGeVector3d& direction) {
  const OdGeVector3d dir = direction.isZeroLength() ? OdGeVector3d::kZAxis : direction.normal();
  if (dir.isParallelTo(OdGeVector3d::kZAxis)) return OdGeVector3d::kYAxis;
  // The world Z axis projected into the view plane.
  return (OdGeVector3d::kZAxis - dir * dir.dotProduct(OdGeVector3d::kZAxis)).normal();
}

// ---- viewport record ---------------------------------------------------------------------------

OdGePoint3d OdDbViewportRecordViewPE::target(const OdRxObject* view) const {
  return as<OdDbViewportTableRecord>(view)->target();
}

OdGeVector3d OdDbViewportRecordViewPE::direction(const OdRxObject* view) const {
  const OdGeVector3d stored = as<OdDbViewportTableRecord>(view)->viewDirection();
  return stored.isZeroLength() ? OdGeVector3d::kZAxis : stored;
}

OdGeVector3d OdDbViewportRecordViewPE::upVector(const OdRxObject* view) const {
  const auto* record = as<OdDbViewportTableRecord>(view);
  return odViewUpVector(record->viewDirection(), record->viewTwist());
}

double OdDbViewportRecordViewPE::fieldWidth(const OdRxObject* view) const {
  return as<OdDbViewportTableRecord>(view)->width();
}

double OdDbViewportRecordViewPE::fieldHeight(const OdRxObject* view) const {
  return as<OdDbViewportTableRecord>(view)->height();
}

OdGePoint3d OdDbViewportRecordViewPE::viewCenter(const OdRxObject* view) const {
  const auto* record = as<OdDbViewportTableRecord>(view);
  const OdGeVector3d up = upVector(view);
  const OdGeVector3d right = up.crossProduct(direction(view)).normal();
  const OdGePoint2d center = record->centerPoint();
  return record->target() + right * center.x + up * center.y;
}

bool OdDbViewportRecordViewPE::viewportObjectExtents(const OdRxObject* viewportObject,
                                                     OdGeExtents3d& extents, int /*which*/) const {
  OdDbDatabase* db = as<OdDbViewportTableRecord>(viewportObject)->hostDatabase();
  return db && blockExtents(db->idOfModelSpaceBlock(), extents);
}

namespace {
// Opens an object for write for one store when it is open for read only, and returns it to
// read afterwards, also when the store throws.
class WriteGuard {
 public:
  explicit WriteGuard(OdDbObject* object)
      : m_object(object), m_upgraded(!object->isOpenForWriteFlag()) {
    if (m_upgraded) m_object->upgradeToWrite();
  }
  ~WriteGuard() {
    if (m_upgraded) m_object->downgradeToRead();
  }
  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;

 private:
  OdDbObject* m_object;
  bool m_upgraded;
};
}  // namespace

void OdDbViewportRecordViewPE::zoomExtents(OdRxObject* view, const OdGeExtents3d& extents,
                                           double factor) const {
  zoomThroughCamera(view, extents, factor);
}

void OdDbAbstractViewPEBase::zoomThroughCamera(OdRxObject* view, const OdGeExtents3d& extents,
                                               double factor) const {
  if (!extents.isValidExtents()) return;
  const OdGeVector3d dir = direction(view).normal();
  const OdGeVector3d up = upVector(view);
  const OdGeVector3d right = up.crossProduct(dir).normal();
  const OdGePoint3d& a = extents.minPoint();
  const OdGePoint3d& b = extents.maxPoint();
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (int corner = 0; corner < 8; ++corner) {
    const OdGeVector3d v =
        OdGePoint3d((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z) -
        OdGePoint3d::kOrigin;
    minX = std::min(minX, v.dotProduct(right));
    maxX = std::max(maxX, v.dotProduct(right));
    minY = std::min(minY, v.dotProduct(up));
    maxY = std::max(maxY, v.dotProduct(up));
  }
  setCamera(view, extents.center(), dir, up, (maxX - minX) * factor, (maxY - minY) * factor);
}

void OdDbViewportRecordViewPE::setCamera(OdRxObject* view, const OdGePoint3d& target,
                                         const OdGeVector3d& direction,
                                         const OdGeVector3d& upVector, double fieldWidth,
                                         double fieldHeight) const {
  auto* record = as<OdDbViewportTableRecord>(view);
  WriteGuard guard(record);
  const double storedWidth = record->width();
  const double storedHeight = record->height();
  record->setViewDirection(direction);
  record->setTarget(target);
  record->setCenterPoint(OdGePoint2d(0.0, 0.0));
  double height = fieldHeight, width = fieldWidth;
  // One side missing: the other keeps the aspect the record already has.
  if (storedWidth != 0.0 && storedHeight != 0.0) {
    if (fieldWidth == 0.0 && fieldHeight != 0.0) width = fieldHeight * storedWidth / storedHeight;
    if (fieldHeight == 0.0 && fieldWidth != 0.0) height = fieldWidth * storedHeight / storedWidth;
  }
  record->setHeight(height);
  record->setWidth(width);
  record->setViewTwist(odViewTwistFor(direction, upVector.crossProduct(direction)));
}

// ---- view record -------------------------------------------------------------------------------

namespace {
const OdDbViewTableRecordImpl* viewImpl(const OdRxObject* view) {
  const auto* record = as<OdDbViewTableRecord>(view);
  record->assertReadEnabled();
  return static_cast<const OdDbViewTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}
}  // namespace

OdGePoint3d OdDbViewRecordViewPE::target(const OdRxObject* view) const {
  viewImpl(view);
  return OdGePoint3d::kOrigin;
}

OdGeVector3d OdDbViewRecordViewPE::direction(const OdRxObject* view) const {
  viewImpl(view);
  return OdGeVector3d::kZAxis;
}

OdGeVector3d OdDbViewRecordViewPE::upVector(const OdRxObject* view) const {
  viewImpl(view);
  return OdGeVector3d::kYAxis;
}

double OdDbViewRecordViewPE::fieldWidth(const OdRxObject* view) const {
  return viewImpl(view)->m_viewWidth;
}

double OdDbViewRecordViewPE::fieldHeight(const OdRxObject* view) const {
  return viewImpl(view)->m_viewHeight;
}

OdGePoint3d OdDbViewRecordViewPE::viewCenter(const OdRxObject* view) const {
  return OdGePoint3d(viewImpl(view)->m_centerX, viewImpl(view)->m_centerY, 0.0);
}

// ---- viewport entity ---------------------------------------------------------------------------

OdGePoint3d OdDbViewportEntityViewPE::target(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->viewTargetPoint();
}

OdGeVector3d OdDbViewportEntityViewPE::direction(const OdRxObject* view) const {
  const OdGeVector3d stored = as<OdDbViewport>(view)->viewDirection();
  return stored.isZeroLength() ? OdGeVector3d::kZAxis : stored;
}

OdGeVector3d OdDbViewportEntityViewPE::upVector(const OdRxObject* view) const {
  const auto* viewport = as<OdDbViewport>(view);
  return odViewUpVector(viewport->viewDirection(), viewport->twistAngle());
}

double OdDbViewportEntityViewPE::fieldWidth(const OdRxObject* view) const {
  const auto* viewport = as<OdDbViewport>(view);
  const double height = viewport->height();
  return height > 0.0 ? viewport->viewHeight() * viewport->width() / height
                      : viewport->viewHeight();
}

double OdDbViewportEntityViewPE::fieldHeight(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->viewHeight();
}

OdGePoint3d OdDbViewportEntityViewPE::viewCenter(const OdRxObject* view) const {
  const auto* viewport = as<OdDbViewport>(view);
  const OdGeVector3d up = upVector(view);
  const OdGeVector3d right = up.crossProduct(direction(view)).normal();
  const OdGePoint2d center = viewport->viewCenter();
  return viewport->viewTargetPoint() + right * center.x + up * center.y;
}

void OdDbViewportEntityViewPE::setCamera(OdRxObject* view, const OdGePoint3d& target,
                                         const OdGeVector3d& direction,
                                         const OdGeVector3d& upVector, double fieldWidth,
                                         double fieldHeight) const {
  auto* viewport = as<OdDbViewport>(view);
  WriteGuard guard(viewport);
  const auto nonZero = [](double v) { return std::fabs(v) > 1e-10; };
  viewport->setViewDirection(direction);
  const OdGeVector3d xAxis = upVector.crossProduct(direction).normal();
  const bool overall = viewport->isOverallViewport();
  if (viewport->numberIfOn() == 1) {
    // The sheet's viewport looks at the origin; where it looks is its view centre.
    const OdGeVector3d toTarget = target - OdGePoint3d::kOrigin;
    viewport->setViewTargetPoint(OdGePoint3d::kOrigin);
    viewport->setViewCenter(OdGePoint2d(xAxis.dotProduct(toTarget), upVector.dotProduct(toTarget)));
    viewport->setCenterPoint(OdGePoint3d::kOrigin);
  } else {
    viewport->setViewTargetPoint(target);
    viewport->setViewCenter(OdGePoint2d(0.0, 0.0));
  }
  const double w = viewport->width(), h = viewport->height();
  double height = fieldHeight;
  if (!overall && nonZero(w) && nonZero(h)) {
    // The field fits the paper rectangle: a wider field raises the height to keep it whole.
    if (nonZero(fieldHeight) && fieldWidth / fieldHeight > w / h)
      height = fieldWidth * h / w;
    else if (!nonZero(fieldHeight) && nonZero(fieldWidth))
      height = fieldWidth * h / w;
  }
  viewport->setViewHeight(height);
  viewport->setTwistAngle(odViewTwistFor(direction, xAxis));
  if (overall) {
    viewport->setWidth(fieldWidth);
    viewport->setHeight(fieldHeight);
  }
}

bool OdDbViewportEntityViewPE::viewportObjectExtents(const OdRxObject* viewportObject,
                                                     OdGeExtents3d& extents, int /*which*/) const {
  const auto* viewport = as<OdDbViewport>(viewportObject);
  OdDbDatabase* db = viewport->hostDatabase();
  if (!db) return false;
  const OdDbObjectId ownerBlock = viewport->owningObjectId();
  OdDbObjectPtr layout;
  const OdDbObjectId layoutId = odDbLayoutIdOfBlock(ownerBlock);
  const bool overall =
      !layoutId.isNull() && layoutId.tryOpenReferenced(layout, OdDb::kForRead, false) == eOk &&
      static_cast<OdDbLayout*>(layout.get())->overallViewportId() == viewport->selfId();
  return blockExtents(overall ? ownerBlock : db->idOfModelSpaceBlock(), extents);
}

// ---- graphics view -----------------------------------------------------------------------------

OdGePoint3d OdGsViewAbstractViewPE::target(const OdRxObject* view) const {
  return as<OdGsView>(view)->target();
}

OdGeVector3d OdGsViewAbstractViewPE::direction(const OdRxObject* view) const {
  const auto* gsView = as<OdGsView>(view);
  return gsView->position() - gsView->target();
}

OdGeVector3d OdGsViewAbstractViewPE::upVector(const OdRxObject* view) const {
  return as<OdGsView>(view)->upVector();
}

double OdGsViewAbstractViewPE::fieldWidth(const OdRxObject* view) const {
  return as<OdGsView>(view)->fieldWidth();
}

double OdGsViewAbstractViewPE::fieldHeight(const OdRxObject* view) const {
  return as<OdGsView>(view)->fieldHeight();
}

void OdGsViewAbstractViewPE::zoomExtents(OdRxObject* view, const OdGeExtents3d& extents,
                                         double factor) const {
  auto* gsView = as<OdGsView>(view);
  if (!extents.isValidExtents()) return;
  // A perspective view keeps its field angles; only a box that gives no fit falls to the
  // parallel fit below.
  if (gsView->isPerspective() && odGsFitPerspectiveView(gsView, extents)) return;
  OdGeVector3d dir = gsView->position() - gsView->target();
  if (dir.isZeroLength()) dir = OdGeVector3d::kZAxis;
  dir.normalize();
  OdGeVector3d up = gsView->upVector();
  if (up.isZeroLength() || up.isParallelTo(dir)) up = OdDbAbstractViewPEBase::upVectorFor(dir);
  up = (up - dir * dir.dotProduct(up)).normal();
  const OdGeVector3d right = up.crossProduct(dir);
  // The box's size in the view plane: the spread of its eight corners along right and up.
  const OdGePoint3d& a = extents.minPoint();
  const OdGePoint3d& b = extents.maxPoint();
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (int corner = 0; corner < 8; ++corner) {
    const OdGePoint3d p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y,
                        (corner & 4) ? b.z : a.z);
    const OdGeVector3d v = p - OdGePoint3d::kOrigin;
    minX = std::min(minX, v.dotProduct(right));
    maxX = std::max(maxX, v.dotProduct(right));
    minY = std::min(minY, v.dotProduct(up));
    maxY = std::max(maxY, v.dotProduct(up));
  }
  double width = (maxX - minX) * factor, height = (maxY - minY) * factor;
  const double aspect =
      gsView->fieldHeight() > 0.0 ? gsView->fieldWidth() / gsView->fieldHeight() : 0.0;
  if (aspect > 0.0) {
    if (width < height * aspect)
      width = height * aspect;
    else
      height = width / aspect;
  }
  const OdGePoint3d center = extents.center();
  const double distance = (gsView->position() - gsView->target()).length();
  gsView->setView(center + dir * (distance > 0.0 ? distance : 1.0), center, up, width, height,
                  gsView->isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
}

void OdGsViewAbstractViewPE::setViewport(OdRxObject* view, const OdGePoint2d& lowerLeft,
                                         const OdGePoint2d& upperRight) const {
  as<OdGsView>(view)->setViewport(lowerLeft, upperRight);
}

void OdGsViewAbstractViewPE::setCamera(OdRxObject* view, const OdGePoint3d& target,
                                       const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                       double fieldWidth, double fieldHeight) const {
  auto* gsView = as<OdGsView>(view);
  const OdGeVector3d dir = direction.isZeroLength() ? OdGeVector3d::kZAxis : direction;
  gsView->setView(target + dir, target, upVector, fieldWidth, fieldHeight,
                  gsView->isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
}
