/*
 * Answers camera questions about three kinds of database object and writes a camera back into two
 * of them. Queries turn the stored target, direction, twist and plane centre into world vectors on
 * each call, so what they answer lives in the object passed in. Writing goes through the shared
 * setView, which converts target and offset into one centre point, then calls the class's
 * setCamera and after it setPerspective. Extents run the other way: viewExtents asks the class's
 * viewportObjectExtents for a world box, taken from model space or the sheet's block, and moves it
 * into eye coordinates.
 */
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include <algorithm>
#include <cmath>
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/graphics/OdDbShownExtentsWithinReach.h"
#include "db/graphics/OdDbViewFrame.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// The geometric extents of a block's entities; false when it holds none.
bool blockExtents(const OdDbObjectId& blockId, OdGeExtents3d& extents) {
  // The smart pointer has to outlive every use of the raw block pointer below. A failed open or an
  // object of another class both end as a null block and so as false.
  OdDbObjectPtr object = openForRead(blockId);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  // The reach test further down only makes sense on a valid box, so an empty block leaves here. On
  // false the contents of extents are not to be used.
  if (!block || block->geometricExtents(extents) != eOk || !extents.isValidExtents()) return false;
  // One entity reaching beyond any drawing widens the block's extents to match: the shown
  // entities are then measured one by one, that one left out.
  return withinDrawingReach(extents) || odDbShownExtentsWithinReach(*block, nullptr, extents);
}

// One shared instance per kind of object. OdStaticRxObject keeps reference counting from deleting
// them, so they can be handed out as plain pointers.
OdStaticRxObject<OdDbViewportRecordViewPE> g_viewportRecordPE;
OdStaticRxObject<OdDbViewRecordViewPE> g_viewRecordPE;
OdStaticRxObject<OdDbViewportEntityViewPE> g_viewportEntityPE;
}  // namespace

// The pointer refers to a static object: callers may keep it but must not delete it.
OdDbAbstractViewPEBase* odDbViewportRecordViewPE() { return &g_viewportRecordPE; }
OdDbAbstractViewPEBase* odDbViewRecordViewPE() { return &g_viewRecordPE; }
OdDbAbstractViewPEBase* odDbViewportEntityViewPE() { return &g_viewportEntityPE; }

// ---- shared ------------------------------------------------------------------------------------

OdGePoint2d OdDbAbstractViewPEBase::viewOffset(const OdRxObject* view) const {
  // The right axis is up × direction, in that order; swapping the operands would mirror x. Seen
  // from +Z with up +Y, right is +X, so a centre at (5, 3, 0) gives the offset (5, 3). Depth along
  // the direction drops out.
  const OdGeVector3d up = odSafeNormal(upVector(view));
  const OdGeVector3d right = up.crossProduct(odSafeNormal(direction(view)));
  const OdGeVector3d centre = viewCenter(view) - OdGePoint3d::kOrigin;
  return OdGePoint2d(centre.dotProduct(right), centre.dotProduct(up));
}

bool OdDbAbstractViewPEBase::wantsCentreAdjustment(const OdRxObject* /*view*/) const {
  return true;
}

void OdDbAbstractViewPEBase::setView(OdRxObject* view, const OdGePoint3d& target,
                                     const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                     double fieldWidth, double fieldHeight, bool perspective,
                                     const OdGePoint2d& viewOffset) const {
  const OdGeVector3d dir = direction.isZeroLength() ? OdGeVector3d::kZAxis : direction;
  const OdGeVector3d up = odSafeNormal(upVector);
  const OdGeVector3d right = up.crossProduct(odSafeNormal(dir));
  // The offset names the centre from the world origin's projection; the target moves within
  // the view plane onto it.
  const OdGeVector3d fromOrigin = target - OdGePoint3d::kOrigin;
  // Each term replaces the target's own coordinate along an axis with the offset's, leaving its
  // depth alone. With direction +Z, up +Y, target (10, 0, 7) and offset (4, 3), the centre is (10
  // + 4 - 10, 0 + 3 - 0, 7) = (4, 3, 7), from which viewOffset would read (4, 3) again.
  const OdGePoint3d centre = target + right * (viewOffset.x - fromOrigin.dotProduct(right)) +
                             up * (viewOffset.y - fromOrigin.dotProduct(up));
  // setCamera receives the centre in place of the target, and the caller's up vector unnormalised.
  setCamera(view, centre, dir, upVector, fieldWidth, fieldHeight);
  // Runs last, so a setCamera that throws leaves the perspective switch as it was. The base
  // version does nothing; of the classes here the viewport entity overrides it.
  setPerspective(view, perspective);
}

bool OdDbAbstractViewPEBase::viewExtents(const OdRxObject* view, OdGeBoundBlock3d& extents) const {
  OdGeExtents3d world;
  // A local box takes the query's result, so the caller's extents stay untouched when there is
  // nothing to measure.
  if (!viewportObjectExtents(view, world, 0) || !world.isValidExtents()) return false;
  extents.set(world.minPoint(), world.maxPoint());
  extents.transformBy(worldToEye(view));
  return true;
}

bool OdDbAbstractViewPEBase::sharesAppearance(const OdRxObject* first,
                                              const OdRxObject* second) const {
  // The order of arguments matters: the graphics view comes first and the database object second.
  // Swapped or null arguments fail the casts and give false.
  const auto* view = dynamic_cast<const OdGsView*>(first);
  const auto* object = dynamic_cast<const OdDbObject*>(second);
  // The test for a null id keeps a view tied to no object from matching an object whose own id is
  // null.
  return view && object && view->viewportObjectId() &&
         view->viewportObjectId() == object->selfId().stub();
}

// Removes from world Z its part along the direction and normalises the rest. Direction (0, -1, 1)
// gives (0, 0.5, 0.5) before normalising, so up leans to (0, 0.707, 0.707).
OdGeVector3d OdDbAbstractViewPEBase::upVectorFor(const OdGeVector3d& direction) {
  const OdGeVector3d dir = direction.isZeroLength() ? OdGeVector3d::kZAxis : direction.normal();
  // Looking straight up or down, the projection of Z has no length and could not be normalised, so
  // Y is taken.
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

// The record keeps no up vector; it is worked out from direction and twist, which is why setCamera
// must store both.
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
  // The stored direction can have any length, so the cross product is normalised; otherwise
  // center.x would be scaled by that length. With direction (0, 0, 5), up +Y, target (1, 2, 0) and
  // centre point (3, 4), the result is (4, 6, 0).
  const OdGeVector3d right = up.crossProduct(direction(view)).normal();
  const OdGePoint2d center = record->centerPoint();
  return record->target() + right * center.x + up * center.y;
}

bool OdDbViewportRecordViewPE::viewportObjectExtents(const OdRxObject* viewportObject,
                                                     OdGeExtents3d& extents, int /*which*/) const {
  // The record's own camera plays no part: the box is that of the whole model space. A record
  // outside a database has none.
  OdDbDatabase* db = as<OdDbViewportTableRecord>(viewportObject)->hostDatabase();
  return db && blockExtents(db->idOfModelSpaceBlock(), extents);
}

void OdDbViewportRecordViewPE::setCamera(OdRxObject* view, const OdGePoint3d& target,
                                         const OdGeVector3d& direction,
                                         const OdGeVector3d& upVector, double fieldWidth,
                                         double fieldHeight) const {
  auto* record = as<OdDbViewportTableRecord>(view);
  // Must stand before the first setter and last to the end of the method, as it holds the record
  // writable.
  OdDbViewWriteScope guard(record);
  // Both sides are read before anything is written, so the aspect used below is the old one.
  const double storedWidth = record->width();
  const double storedHeight = record->height();
  record->setViewDirection(direction);
  record->setTarget(target);
  // The target passed in is already the centre of the view, so the offset in the view plane must
  // be zero or viewCenter would add it a second time.
  record->setCenterPoint(OdGePoint2d(0.0, 0.0));
  double height = fieldHeight, width = fieldWidth;
  // One side missing: the other keeps the aspect the record already has.
  if (storedWidth != 0.0 && storedHeight != 0.0) {
    // With 200 × 100 stored and a field of 0 × 50, the width becomes 50 * 200 / 100 = 100. Both
    // tests look at the arguments, so at most one of the two branches applies.
    if (fieldWidth == 0.0 && fieldHeight != 0.0) width = fieldHeight * storedWidth / storedHeight;
    // With 200 × 100 stored and a field of 80 × 0, the height becomes 80 * 100 / 200 = 40.
    if (fieldHeight == 0.0 && fieldWidth != 0.0) height = fieldWidth * storedHeight / storedWidth;
  }
  record->setHeight(height);
  record->setWidth(width);
  // The up vector is stored only as a twist, measured from the camera's x axis, up × direction.
  record->setViewTwist(odViewTwistFor(direction, upVector.crossProduct(direction)));
}

// ---- view record -------------------------------------------------------------------------------

namespace {
// The fields are read directly, without the record's accessors, so the check that it is open for
// reading has to be made here.
const OdDbViewTableRecordImpl* viewImpl(const OdRxObject* view) {
  const auto* record = as<OdDbViewTableRecord>(view);
  record->assertReadEnabled();
  return static_cast<const OdDbViewTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}
}  // namespace

OdGePoint3d OdDbViewRecordViewPE::target(const OdRxObject* view) const {
  return viewImpl(view)->m_viewTarget;
}

OdGeVector3d OdDbViewRecordViewPE::direction(const OdRxObject* view) const {
  const OdGeVector3d stored = viewImpl(view)->m_viewDirection;
  return stored.isZeroLength() ? OdGeVector3d::kZAxis : stored;
}

OdGeVector3d OdDbViewRecordViewPE::upVector(const OdRxObject* view) const {
  const OdDbViewTableRecordImpl* s = viewImpl(view);
  return odViewUpVector(s->m_viewDirection, s->m_viewTwist);
}

double OdDbViewRecordViewPE::fieldWidth(const OdRxObject* view) const {
  return viewImpl(view)->m_viewWidth;
}

double OdDbViewRecordViewPE::fieldHeight(const OdRxObject* view) const {
  return viewImpl(view)->m_viewHeight;
}

OdGePoint3d OdDbViewRecordViewPE::viewCenter(const OdRxObject* view) const {
  // The centre is kept in the view plane, about the target.
  const OdDbViewTableRecordImpl* s = viewImpl(view);
  const OdGeVector3d up = upVector(view);
  // Normalised because the stored direction need not be a unit vector, while m_centerX counts in
  // drawing units.
  const OdGeVector3d right = up.crossProduct(direction(view)).normal();
  return s->m_viewTarget + right * s->m_centerX + up * s->m_centerY;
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

// The viewport stores only a view height; the width follows from the paper rectangle. Paper of 200
// × 100 with a view height of 50 shows a width of 50 * 200 / 100 = 100. With no positive paper
// height the field counts as square, which also avoids dividing by zero.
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
  OdDbViewWriteScope guard(viewport);
  // Sizes this close to zero count as missing, which keeps them out of the divisions below.
  const auto nonZero = [](double v) { return std::fabs(v) > 1e-10; };
  viewport->setViewDirection(direction);
  // Serves both the view centre and the twist, so it needs unit length whatever the length of the
  // direction.
  const OdGeVector3d xAxis = upVector.crossProduct(direction).normal();
  const bool overall = viewport->isOverallViewport();
  // Two separate tests are at work: the viewport's number decides where the camera is stored, the
  // overall flag decides how the size is stored.
  if (viewport->numberIfOn() == 1) {
    // The sheet's viewport looks at the origin; where it looks is its view centre.
    const OdGeVector3d toTarget = target - OdGePoint3d::kOrigin;
    viewport->setViewTargetPoint(OdGePoint3d::kOrigin);
    // With direction +Z and up +Y, a target of (5, 3, 0) becomes the view centre (5, 3). The up
    // vector is used as given, so it must have unit length for the second coordinate to keep its
    // scale.
    viewport->setViewCenter(OdGePoint2d(xAxis.dotProduct(toTarget), upVector.dotProduct(toTarget)));
    viewport->setCenterPoint(OdGePoint3d::kOrigin);
  } else {
    viewport->setViewTargetPoint(target);
    viewport->setViewCenter(OdGePoint2d(0.0, 0.0));
  }
  const double w = viewport->width(), h = viewport->height();
  double height = fieldHeight;
  // On paper of 200 × 100 a field of 300 × 100 is wider than the paper's aspect, 3 against 2, so
  // the height rises to 300 * 100 / 200 = 150 and fieldWidth then reads 300. A field of 100 × 100
  // keeps its height and shows 200 across. A missing height is derived from the width in the same
  // way.
  if (!overall && nonZero(w) && nonZero(h)) {
    // The field fits the paper rectangle: a wider field raises the height to keep it whole.
    if (nonZero(fieldHeight) && fieldWidth / fieldHeight > w / h)
      height = fieldWidth * h / w;
    else if (!nonZero(fieldHeight) && nonZero(fieldWidth))
      height = fieldWidth * h / w;
  }
  viewport->setViewHeight(height);
  viewport->setTwistAngle(odViewTwistFor(direction, xAxis));
  // The overall viewport skipped the fitting; its paper rectangle takes the field's size instead,
  // so fieldWidth gives back the width passed in: 100 * 300 / 100 = 300 for a field of 300 × 100.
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
  // Decided by the layout that owns the block, not by the viewport's number or flag. The order of
  // the conditions matters, since the cast needs the layout already opened. If there is no layout
  // or it can't be opened, the viewport counts as floating and model space is measured.
  const bool overall =
      !layoutId.isNull() && layoutId.tryOpenReferenced(layout, OdDb::kForRead, false) == eOk &&
      static_cast<OdDbLayout*>(layout.get())->overallViewportId() == viewport->selfId();
  return blockExtents(overall ? ownerBlock : db->idOfModelSpaceBlock(), extents);
}

void OdDbViewportEntityViewPE::setPerspective(OdRxObject* view, bool perspective) const {
  auto* viewport = as<OdDbViewport>(view);
  // Returning early spares the viewport from being opened for writing when nothing changes.
  if (viewport->isPerspectiveOn() == perspective) return;
  OdDbViewWriteScope guard(viewport);
  viewport->setPerspectiveOn(perspective);
}

bool OdDbViewportEntityViewPE::plotExtents(const OdRxObject* view, OdGeBoundBlock3d& extents,
                                           bool useGiven, bool givenAnswer,
                                           const OdGeMatrix3d* worldToEye) const {
  // The callee takes this flag by reference and may change it, so it gets a local copy; the caller
  // learns the outcome from the return value alone.
  bool valid = givenAnswer;
  return viewExtentsWithViewports(view, extents, useGiven, valid, worldToEye);
}

bool OdDbViewportEntityViewPE::isPerspective(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->isPerspectiveOn();
}

double OdDbViewportEntityViewPE::lensLength(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->lensLength();
}

bool OdDbViewportEntityViewPE::isFrontClipOn(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->isFrontClipOn();
}

bool OdDbViewportEntityViewPE::isBackClipOn(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->isBackClipOn();
}

bool OdDbViewportEntityViewPE::isFrontClipAtEye(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->isFrontClipAtEyeOn();
}

double OdDbViewportEntityViewPE::frontClipDistance(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->frontClipDistance();
}

double OdDbViewportEntityViewPE::backClipDistance(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->backClipDistance();
}

int OdDbViewportEntityViewPE::renderMode(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->renderMode();
}

OdDbStub* OdDbViewportEntityViewPE::visualStyle(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->visualStyleId().stub();
}

// The second object of a viewport is its background.
OdDbStub* OdDbViewportEntityViewPE::secondViewObjectId(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->backgroundId().stub();
}

// The general option flag carries the viewport's default lighting switch, and viewOptionKind below
// carries the type of that lighting.
bool OdDbViewportEntityViewPE::viewOptionFlag(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->isDefaultLightingOn();
}

int OdDbViewportEntityViewPE::viewOptionKind(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->defaultLightingType();
}

double OdDbViewportEntityViewPE::elevation(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->elevation();
}

// ---- viewport record: what the camera does not carry -----------------------------------------

namespace {
// Like viewImpl, checks read access itself because the queries below go straight to the fields.
const OdDbViewportTableRecordImpl* recordImpl(const OdRxObject* view) {
  const auto* record = as<OdDbViewportTableRecord>(view);
  record->assertReadEnabled();
  return static_cast<const OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}
// Bits of the record's view mode.
constexpr OdUInt8 kPerspectiveBit = 0x1, kFrontClipBit = 0x2, kBackClipBit = 0x4,
                  kFrontClipAtEyeBit = 0x10;
}  // namespace

OdGePoint2d OdDbViewportRecordViewPE::viewportLowerLeft(const OdRxObject* view) const {
  return recordImpl(view)->m_lowerLeft;
}

OdGePoint2d OdDbViewportRecordViewPE::viewportUpperRight(const OdRxObject* view) const {
  return recordImpl(view)->m_upperRight;
}

bool OdDbViewportRecordViewPE::hasViewport(const OdRxObject* view) const {
  // Called only for its check that the record is open for reading; the answer does not depend on
  // the result.
  recordImpl(view);
  return true;
}

bool OdDbViewportRecordViewPE::isPerspective(const OdRxObject* view) const {
  // The view mode packs several switches into one value, so each query masks its own bit: a mode
  // of 0x5 means perspective and back clipping, with front clipping off.
  return (recordImpl(view)->m_viewMode & kPerspectiveBit) != 0;
}

double OdDbViewportRecordViewPE::lensLength(const OdRxObject* view) const {
  return recordImpl(view)->m_lensLength;
}

bool OdDbViewportRecordViewPE::isFrontClipOn(const OdRxObject* view) const {
  return (recordImpl(view)->m_viewMode & kFrontClipBit) != 0;
}

bool OdDbViewportRecordViewPE::isBackClipOn(const OdRxObject* view) const {
  return (recordImpl(view)->m_viewMode & kBackClipBit) != 0;
}

bool OdDbViewportRecordViewPE::isFrontClipAtEye(const OdRxObject* view) const {
  return (recordImpl(view)->m_viewMode & kFrontClipAtEyeBit) != 0;
}

double OdDbViewportRecordViewPE::frontClipDistance(const OdRxObject* view) const {
  return recordImpl(view)->m_frontClip;
}

double OdDbViewportRecordViewPE::backClipDistance(const OdRxObject* view) const {
  return recordImpl(view)->m_backClip;
}

int OdDbViewportRecordViewPE::renderMode(const OdRxObject* view) const {
  return recordImpl(view)->m_renderMode;
}

OdDbStub* OdDbViewportRecordViewPE::visualStyle(const OdRxObject* view) const {
  return recordImpl(view)->m_visualStyleId.stub();
}

OdDbStub* OdDbViewportRecordViewPE::secondViewObjectId(const OdRxObject* view) const {
  return recordImpl(view)->m_backgroundId.stub();
}

double OdDbViewportRecordViewPE::elevation(const OdRxObject* view) const {
  return recordImpl(view)->m_elevation;
}

// ---- saved view --------------------------------------------------------------------------------

void OdDbViewRecordViewPE::setCamera(OdRxObject* view, const OdGePoint3d&, const OdGeVector3d&,
                                     const OdGeVector3d&, double, double) const {
  // Called for its read check alone, which therefore comes before the refusal below.
  viewImpl(view);
  // Thrown before anything is changed; setView passes it on to its caller without reaching
  // setPerspective.
  throw OdError(eNotImplementedYet);
}
