#include "db/entities/curves/OdDbPoint.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPoint, OdDbEntity, OdDbPointImpl, u"AcDbPoint")

namespace {
OdDbDatabase* databaseFor(const OdDbObject* object, const OdGiCommonDraw* draw) {
  if (OdDbDatabase* db = object->hostDatabase()) return db;
  OdGiContext* context = draw->drawContext();
  return context ? dynamic_cast<OdDbDatabase*>(context->database()) : nullptr;
}

void drawDot(OdGiGeometry& geometry, const OdGePoint3d& at, const OdGeVector3d* normal) {
  const OdGePoint3d points[2] = {at, at};
  geometry.drawPolyline(2, points, normal, -1);
}

void drawSegment(OdGiGeometry& geometry, double x0, double y0, double x1, double y1) {
  const OdGePoint3d points[2] = {OdGePoint3d(x0, y0, 0.0), OdGePoint3d(x1, y1, 0.0)};
  geometry.drawPolyline(2, points, &OdGeVector3d::kZAxis, -1);
}
}  // namespace

void OdDbPointImpl::drawShape(OdGiGeometry& geometry, double s, int m) const {
  const OdGeMatrix3d frame =
      planeToWorld() *
      OdGeMatrix3d::translation(worldToPlane() * m_position - OdGePoint3d::kOrigin) *
      OdGeMatrix3d::rotation(-m_xAxisAngle, OdGeVector3d::kZAxis);
  geometry.beginModelTransform(frame);
  try {
    const double h = s / 2.0;
    if (m >= 64) {
      const OdGePoint3d square[5] = {OdGePoint3d(-h, -h, 0), OdGePoint3d(-h, h, 0),
                                     OdGePoint3d(h, h, 0), OdGePoint3d(h, -h, 0),
                                     OdGePoint3d(-h, -h, 0)};
      geometry.drawPolyline(5, square, &OdGeVector3d::kZAxis, -1);
      m -= 64;
    }
    if (m >= 32) {
      geometry.drawCircle(OdGePoint3d::kOrigin, h, OdGeVector3d::kZAxis);
      m -= 32;
    }
    const double d = s * std::sqrt(2.0) / 2.0;
    switch (m) {
      case 0:
        drawDot(geometry, OdGePoint3d::kOrigin, &OdGeVector3d::kZAxis);
        break;
      case 2:
        drawSegment(geometry, -s, 0, s, 0);
        drawSegment(geometry, 0, -s, 0, s);
        break;
      case 3:
        drawSegment(geometry, -d, -d, d, d);
        drawSegment(geometry, -d, d, d, -d);
        break;
      case 4:
        drawSegment(geometry, 0, 0, 0, h);
        break;
      default:
        break;
    }
  } catch (...) {
    geometry.endModelTransform();
    throw;
  }
  geometry.endModelTransform();
}

// ---- accessors ----

OdGePoint3d OdDbPoint::position() const {
  assertReadEnabled();
  return pointImpl()->m_position;
}
void OdDbPoint::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  pointImpl()->m_position = position;
}
double OdDbPoint::ecsRotation() const {
  assertReadEnabled();
  return pointImpl()->m_xAxisAngle;
}
void OdDbPoint::setEcsRotation(double angle) {
  assertWriteEnabled();
  pointImpl()->m_xAxisAngle = angle;
}
OdGeVector3d OdDbPoint::normalValue() const {
  assertReadEnabled();
  return pointImpl()->m_normal;
}
void OdDbPoint::setNormalValue(const OdGeVector3d& normal) {
  if (!(normal.length() > 1e-10)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  pointImpl()->setNormal(normal);
}
double OdDbPoint::thicknessValue() const {
  assertReadEnabled();
  return pointImpl()->m_thickness;
}
void OdDbPoint::setThicknessValue(double thickness) {
  assertWriteEnabled();
  pointImpl()->m_thickness = thickness;
}

// ---- drawing ----

bool OdDbPoint::onDefpoints(OdDbDatabase* db) const {
  OdDbObjectId layer = OdDbEntityImpl::getImpl(this)->m_layerId;
  if (layer.isNull()) layer = db->idOfLayerZero();
  // Asked while drawing, on any thread of a parallel regeneration: a drawing without the layer
  // has no point on it, and drawing must not add it.
  const OdDbObjectId defpoints = db->idOfDefpointsLayer(false);
  return !defpoints.isNull() && layer.sameTarget(defpoints);
}

OdUInt32 OdDbPoint::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  const OdUInt32 flags = OdDbEntity::applyTraitsImpl(traits);
  OdDbDatabase* db = hostDatabase();
  if (db && onDefpoints(db)) {
    if (auto* sub = OdGiSubEntityTraits::cast(traits).get())
      sub->assignLayer(db->idOfLayerZero().stub());
  }
  return flags;
}

double OdDbPoint::thicknessForDraw() const { return pointImpl()->m_thickness; }

bool OdDbPoint::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbPointImpl* impl = pointImpl();
  int mode = 0;
  double size = 0.0;
  const OdGiRegenType regen = worldDraw->regenerationKind();
  if (OdDbDatabase* db = databaseFor(this, worldDraw)) {
    const bool defpoints = onDefpoints(db);
    mode = defpoints ? 0 : db->getPDMODE();
    size = db->getPDSIZE();
    OdGiContext* context = worldDraw->drawContext();
    const bool plot = context && context->plotOutputActive();
    if (defpoints && (regen != kOdGiStandardDisplay || plot)) {
      OdDbObjectId layer = OdDbEntityImpl::getImpl(this)->m_layerId;
      if (layer.isNull()) layer = db->idOfLayerZero();
      worldDraw->entityTraits().assignLayer(layer.stub());
    }
  }
  worldDraw->entityTraits().assignLineWeight(0);
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  switch (regen) {
    case kOdGiStandardDisplay:
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      if (mode == 0)
        drawDot(geometry, impl->m_position, &impl->m_normal);
      else if (mode > 1)
        return false;
      break;
    case kOdGiSaveWorldDrawForProxy:
      if (size > 0.0)
        impl->drawShape(geometry, size, mode);
      else
        drawDot(geometry, impl->m_position, &impl->m_normal);
      break;
    case kOdGiForExtents:
      drawDot(geometry, impl->m_position, &impl->m_normal);
      break;
    default:
      break;
  }
  return true;
}

void OdDbPoint::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  OdGiContext* context = viewportDraw->drawContext();
  OdDbDatabase* db = context ? dynamic_cast<OdDbDatabase*>(context->database()) : nullptr;
  if (!db) db = hostDatabase();
  // Without a drawing there is no PDMODE to honour; the world pass drew the dot already.
  if (!db) return;
  double pdsize = db->getPDSIZE();
  if (std::fabs(pdsize) <= 1e-10) pdsize = -5.0;
  double size = pdsize;
  if (size < 0.0) {
    // A share of the view's height: its height in device pixels, brought into eye units by the
    // view's pixel density at the point (the eye transforms keep lengths, so they cannot), then
    // into the point's own space, so that inside a scaled block the symbol keeps its size on
    // screen.
    const OdGiViewport& viewport = viewportDraw->viewportInfo();
    OdGePoint2d lowerLeft, upperRight;
    viewport.viewportDcCorners(lowerLeft, upperRight);
    OdGePoint2d pixelsPerUnit;
    viewport.numPixelsInUnitSquare(pointImpl()->m_position, pixelsPerUnit);
    const double eyeHeight = std::fabs(upperRight.y - lowerLeft.y) / std::fabs(pixelsPerUnit.y);
    const double height =
        std::isfinite(eyeHeight)
            ? (viewport.eyeToModelMatrix() * OdGeVector3d(0.0, eyeHeight, 0.0)).length()
            : eyeHeight;
    // A view without a size (no pixels, or no drawing units across) gives no symbol size.
    size = std::isfinite(height) ? height * std::fabs(pdsize) / 100.0 * 0.5 : 0.0;
  }
  viewportDraw->entityTraits().assignLineType(nullptr);
  pointImpl()->drawShape(viewportDraw->viewportGeometry(), size, db->getPDMODE());
}

// ---- geometry ----

OdResult OdDbPoint::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbPointImpl* impl = pointImpl();
  impl->m_position.transformBy(xform);
  OdGeVector3d xDirection = impl->planeToWorld() * OdGeVector3d(std::cos(impl->m_xAxisAngle),
                                                                std::sin(impl->m_xAxisAngle), 0.0);
  const OdResult planar = impl->OdDb2dEntityImpl::transformPoint(xform);
  if (planar != eOk) return planar;
  xDirection = impl->worldToPlane() * (xform * xDirection);
  double angle = std::atan2(xDirection.y, xDirection.x);
  if (angle < 0.0) angle += Oda2PI;
  impl->m_xAxisAngle = angle;
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbPoint::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane.set(pointImpl()->m_position, pointImpl()->m_normal);
  return eOk;
}
