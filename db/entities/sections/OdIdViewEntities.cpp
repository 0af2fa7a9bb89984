// The six view entities: their viewport in DWG files and their drawing.
#include <cmath>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/entities/sections/OdIdViewObjects.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportModelToSheet.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {

// An entity without a database counts as outside paper space, and so does one owned by any block
// other than the one idOfPaperSpaceBlock names.
bool liesInPaperSpace(const OdDbObject* entity) {
  OdDbDatabase* db = entity->hostDatabase();
  return db && entity->owningObjectId() == db->idOfPaperSpaceBlock();
}

}  // namespace

template <class Base>
OdResult OdIdViewEntity<Base>::readDwgFields(OdDbDwgFiler* filer) {
  this->assertWriteEnabled();
  const OdResult result = Base::readDwgFields(filer);
  if (result != eOk) return result;
  // The viewport id follows the base class's data, as writeDwgFields puts it; when the base read
  // fails, the old id stays.
  viewportId = filer->rdSoftPointerId();
  return eOk;
}

template <class Base>
void OdIdViewEntity<Base>::writeDwgFields(OdDbDwgFiler* filer) const {
  this->assertReadEnabled();
  Base::writeDwgFields(filer);
  filer->wrSoftPointerId(viewportId);
}

template <class Base>
bool OdIdViewEntity<Base>::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  this->assertReadEnabled();
  // In paper space the entity is its base class; elsewhere it waits for its viewport.
  if (liesInPaperSpace(this)) return Base::drawInWorldImpl(worldDraw);
  // False asks for the viewport pass, where drawInViewportImpl compares viewports and hands over
  // to the class's own drawInOwnViewport.
  return false;
}

template <class Base>
void OdIdViewEntity<Base>::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  this->assertReadEnabled();
  if (OdDbObjectId(viewportDraw->viewportEntityId()) != viewportId) return;
  drawInOwnViewport(viewportDraw);
}

template <class Base>
OdResult OdIdViewEntity<Base>::explodeDefault(OdRxObjectPtrArray& /*pieces*/) const {
  this->assertReadEnabled();
  return eOk;
}

// The template's methods are defined in this source file and not in the header, so each base needs
// its instantiation here. A view class over a further base would otherwise fail to link.
template class OdIdViewEntity<OdDbLine>;
template class OdIdViewEntity<OdDbCircle>;
template class OdIdViewEntity<OdDbArc>;
template class OdIdViewEntity<OdDbEllipse>;
template class OdIdViewEntity<OdDbSpline>;
template class OdIdViewEntity<OdDbBlockReference>;

void OdIdViewLine::drawInOwnViewport(OdGiViewportDraw* viewportDraw) const {
  const OdGePoint3d points[2] = {startPointValue(), endPointValue()};
  const OdGeVector3d normal = normalValue();
  viewportDraw->viewportGeometry().drawPolyline(2, points, &normal);
}

void OdIdViewCircle::drawInOwnViewport(OdGiViewportDraw* viewportDraw) const {
  viewportDraw->viewportGeometry().drawCircle(centerPoint(), radiusValue(), normalValue());
}

void OdIdViewArc::drawInOwnViewport(OdGiViewportDraw* viewportDraw) const {
  const double radius = radiusValue();
  OdGePoint3d start;
  startPointOf(start);
  // Dividing by the radius makes the vector from centre to start a unit vector. A zero radius
  // gives the zero vector instead of a division by zero.
  const OdGeVector3d startVector =
      radius != 0.0 ? (start - centerPoint()) / radius : OdGeVector3d(0.0, 0.0, 0.0);
  // An arc that passes angle zero has an end below its start: from 3π/2 to π/2 the difference is
  // -π, and one added turn makes it π. A difference above a full turn is cut to 2π, and equal
  // angles give a sweep of 0.
  double sweep = endAngleValue() - startAngleValue();
  if (sweep < 0.0) sweep += 2.0 * M_PI;
  if (sweep > 2.0 * M_PI) sweep = 2.0 * M_PI;
  viewportDraw->viewportGeometry().drawCircularArc(centerPoint(), radius, normalValue(),
                                                   startVector, sweep, kOdGiArcSimple);
}

void OdIdViewEllipse::drawInOwnViewport(OdGiViewportDraw* viewportDraw) const {
  const OdGeVector3d major = majorAxisVector(), minor = minorAxisVector();
  double start = 0.0, end = 0.0;
  startParameter(start);
  endParameter(end);
  // The axis vectors carry both direction and size, so their lengths are passed separately as the
  // two radii.
  const OdGeEllipArc3d arc(centerPoint(), major, minor, major.length(), minor.length(), start,
                           end);
  viewportDraw->viewportGeometry().drawEllipArc(arc, nullptr, kOdGiArcSimple);
}

void OdIdViewSpline::drawInOwnViewport(OdGiViewportDraw* viewportDraw) const {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  OdGePoint3dArray controlPoints;
  OdGeDoubleArray knots, weights;
  double tolerance = 0.0;
  getNurbsDefinition(degree, rational, closed, periodic, controlPoints, knots, weights, tolerance);
  if (!controlPoints.empty()) {
    try {
      // Weights go in only for a rational spline; otherwise an empty array stands for none.
      const OdGeNurbCurve3d curve(degree, OdGeKnotVector(knots, 1e-9), controlPoints,
                                  rational ? weights : OdGeDoubleArray(), periodic);
      viewportDraw->viewportGeometry().drawNurbs(curve);
    } catch (const OdError&) {
      // Control data that make no curve draw nothing (the frame still shows them).
    }
  }
  const OdDbDatabase* db = odDbOldPolylineDrawDatabase(this, viewportDraw);
  // The frame is independent of the curve: it is drawn even when the curve could not be built,
  // provided there are control points.
  if (!odDbSplineFrameShown(db) || controlPoints.empty()) return;
  OdGePoint3dArray frame = controlPoints;
  // A closed spline repeats its first control point, so 4 points give a frame of 5 points and 4
  // sides.
  if (closed) frame.push_back(controlPoints.front());
  // The linetype changes only after the curve is drawn, which leaves the curve its own linetype.
  odDbUseContinuousLinetype(db, viewportDraw);
  viewportDraw->viewportGeometry().drawPolyline(OdInt32(frame.size()), frame.data());
}

void OdIdBlockReference::drawInOwnViewport(OdGiViewportDraw* viewportDraw) const {
  OdDbObjectPtr block = blockTableRecord().openObject();
  // A block that does not open draws nothing, while an id that opens something other than a block
  // table record is an error.
  if (block.isNull()) return;
  if (!OdDbBlockTableRecord::cast(block.get())) throw OdError_NotThatKindOfClass();
  OdGeMatrix3d xform = blockTransform();
  // Rounding noise of the transform is cut, so that flat blocks stay flat.
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column)
      if (std::fabs(xform(row, column)) < 1e-20) xform(row, column) = 0.0;
  OdGiViewportGeometry& geometry = viewportDraw->viewportGeometry();
  // The nested block is drawn between begin and end, so the transform applies to it alone; each
  // begin needs its matching end.
  geometry.beginModelTransform(xform);
  geometry.drawNested(block.get());
  geometry.endModelTransform();
}

OdResult OdIdBlockReference::explodeGeometryIntoOwner(OdDbObject* ownerBlock,
                                                      OdDbObjectIdArray* outIds) const {
  assertReadEnabled();
  // The new object is a plain OdDbBlockReference, so it has no viewport id and draws as an
  // ordinary entity.
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setPropertiesFrom(this);
  reference->setBlockTableRecord(blockTableRecord());
  OdGeMatrix3d xform = blockTransform();
  OdDbObjectId receiverId = owningObjectId();
  const OdDbObjectPtr viewportObject = viewportId.openObject();
  if (!viewportObject.isNull()) {
    const OdDbViewport* viewport = OdDbViewport::cast(viewportObject.get()).get();
    if (!viewport) throw OdError_NotThatKindOfClass();
    // The viewport's map stands on the left and so acts second. If the map only halves sizes, a
    // block inserted at (10, 0, 0) lands at (5, 0, 0).
    xform = odDbViewportModelToSheet(viewport) * xform;
    receiverId = viewport->owningObjectId();
  }
  // The transform is set before any block is opened for writing, so a refused transform returns
  // its error with nothing appended.
  const OdResult placed = reference->setBlockTransform(xform);
  if (placed != eOk) return placed;
  // Declared outside the branch so that the opened block stays held until the append below; inside
  // it, ownerBlock would outlive the pointer that holds it.
  OdDbObjectPtr receiver;
  // A given ownerBlock replaces only the receiver; the viewport's map has already gone into the
  // transform either way.
  if (!ownerBlock) {
    receiver = receiverId.openObject(OdDb::kForWrite);
    ownerBlock = receiver.get();
  }
  if (!ownerBlock) throw OdError(eNullObjectPointer);
  OdDbEntityBlock* block = odDbEntityBlock(ownerBlock);
  if (!block) throw OdError_NotThatKindOfClass();
  const OdDbObjectId id = block->appendEntity(reference.get());
  if (outIds) outIds->append(id);
  return eOk;
}

OdDbObjectPtr OdIdBlockReference::replacementForFormat(int format, OdDbObjectId& replacementId,
                                                       bool& exchangeXData) {
  replacementId = OdDbObjectId();
  exchangeXData = false;
  // Format 0 passes silently. Nothing records that the warning was given, so two references asked
  // for another format warn twice.
  if (format != 0)
    if (OdDbDatabase* db = hostDatabase())
      if (OdDbHostAppServices* host = db->appServices())
        host->warning(OdString(u"Drawing view objects can't be saved to .dxf. Their geometry "
                               u"will be lost."));
  return OdDbObjectPtr();
}
