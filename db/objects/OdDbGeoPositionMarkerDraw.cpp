// The position marker's pictures: in every view the circle, its cross and the framed label with
// the leader that joins it to the circle; shaded and rendered views add a pin whose size follows
// the viewport.
#include <array>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbGeoPositionMarker.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "platform/ge/OdGeCircArc3d.h"

namespace {
constexpr double kZero = 1e-10;

bool finitePoint(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool finiteVector(const OdGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void segment(OdGiGeometry& geometry, const OdGePoint3d& from, const OdGePoint3d& to) {
  const OdGePoint3d points[2] = {from, to};
  geometry.drawPolyline(2, points);
}

// The pin's needle (11 by 2) and head (13 by 13) in units of the viewport's size / 25 pixels,
// made once.
struct PinTables {
  std::array<OdGePoint3d, 22> needle;
  std::array<OdGePoint3d, 169> head;
  PinTables() {
    const double degree = M_PI / 180.0;
    for (int i = 0; i <= 10; ++i) {
      const double a = 36.0 * i * degree;
      needle[std::size_t(2 * i)] = OdGePoint3d(0.05 * std::cos(a), 0.05 * std::sin(a), 0.0);
      needle[std::size_t(2 * i + 1)] = OdGePoint3d(0.05 * std::cos(a), 0.05 * std::sin(a), 0.75);
    }
    for (int i = 0; i <= 12; ++i) {
      const double a = 15.0 * i * degree;
      for (int j = 0; j <= 12; ++j) {
        const double b = 30.0 * j * degree;
        head[std::size_t(13 * i + j)] =
            OdGePoint3d(0.25 * std::sin(a) * std::cos(b), 0.25 * std::sin(a) * std::sin(b),
                        0.25 * std::cos(a) + 0.75);
      }
    }
  }
};

const PinTables& pinTables() {
  static const PinTables tables;
  return tables;
}

// Nothing shows of a marker without a size, a plane or a place.
bool drawable(const OdDbGeoPositionMarkerImpl* s, const OdGeVector3d& normal) {
  return std::isfinite(s->m_radius) && std::fabs(s->m_radius) > kZero &&
         finitePoint(s->m_position) && finiteVector(normal) && normal.length() > kZero;
}
}  // namespace

bool OdDbGeoPositionMarker::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbGeoPositionMarkerImpl* s = OdDbGeoPositionMarkerImpl::getImpl(this);
  const OdGeVector3d normal = s->normal();
  if (!drawable(s, normal)) return true;
  worldDraw->entityTraits().assignFillType(kOdGiFillNever);
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  const OdGePoint3d& p = s->m_position;
  // A negative radius, which only a damaged file gives, draws as its size.
  const double r = std::fabs(s->m_radius);
  geometry.drawCircle(p, r, normal);
  const OdGeMatrix3d plane = s->planeMatrix();
  const OdGePoint3d cross[4] = {
      plane * (p + OdGeVector3d(0.0, r, 0.0)), plane * (p - OdGeVector3d(0.0, r, 0.0)),
      plane * (p + OdGeVector3d(r, 0.0, 0.0)), plane * (p - OdGeVector3d(r, 0.0, 0.0))};
  segment(geometry, cross[0], cross[1]);
  segment(geometry, cross[2], cross[3]);

  if (!s->m_label.isNull()) {
    const OdDbMText* label = s->m_label.get();
    const OdInt32 attachment = s->m_labelAttachment + 1;
    const int saved = label->attachment();
    const bool reattach = attachment >= 1 && attachment <= 9 && attachment != saved;
    if (reattach) s->m_label->setAttachment(attachment);
    OdGePoint3d corners[4];
    label->boxCorners(corners, s->m_labelMargin, s->m_labelMargin);
    // Top left, top right, bottom right, bottom left and back: the frame as one loop.
    const OdGePoint3d loop[5] = {corners[0], corners[1], corners[3], corners[2], corners[0]};
    OdGePoint3d nearest = loop[0];
    double best = 0.0;
    for (int i = 0; i < 4; ++i) {
      const OdGePoint3d middle = loop[i] + (loop[i + 1] - loop[i]) * 0.5;
      const double distance = middle.distanceTo(p);
      if (i == 0 || distance <= best) best = distance, nearest = middle;
    }
    const OdGeCircArc3d circle(p, normal.normal(), r);
    if (std::isfinite(best)) segment(geometry, circle.closestPointTo(nearest), nearest);
    geometry.drawNested(label);
    if (s->m_flags & OdDbGeoPositionMarkerImpl::kLabelFrame) geometry.drawPolyline(5, loop);
    if (reattach) s->m_label->setAttachment(saved);
  }
  return worldDraw->regenerationKind() == kOdGiStandardDisplay;
}

void OdDbGeoPositionMarker::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  const OdDbGeoPositionMarkerImpl* s = OdDbGeoPositionMarkerImpl::getImpl(this);
  const OdGiContext* context = viewportDraw->drawContext();
  if (context && context->database() != static_cast<OdRxObject*>(hostDatabase())) return;
  const OdGeVector3d normal = s->normal();
  if (!drawable(s, normal)) return;
  OdGePoint2d lowerLeft, upperRight;
  viewportDraw->viewportInfo().viewportDcCorners(lowerLeft, upperRight);
  const double size =
      std::min(std::fabs(upperRight.x - lowerLeft.x), std::fabs(upperRight.y - lowerLeft.y));
  // The pin is size / 25 pixels tall, whatever the drawing's scale: the viewport's side is in
  // pixels, so it is turned into drawing units at the marker's position. Taken as drawing units
  // it would fill a small drawing's view and vanish in a large one.
  OdGePoint2d pixels;
  viewportDraw->viewportInfo().numPixelsInUnitSquare(s->m_position, pixels, false);
  const double scale = size / 25.0 / ((pixels.x + pixels.y) / 2.0);
  if (!std::isfinite(scale) || !(scale > kZero)) return;
  OdGiGeometry& geometry = viewportDraw->viewportGeometry();
  OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
  const OdGeMatrix3d xform = s->planeMatrix() *
                             OdGeMatrix3d::translation(s->m_position - OdGePoint3d::kOrigin) *
                             OdGeMatrix3d::scaling(scale);
  const PinTables& pin = pinTables();
  geometry.beginModelTransform(xform);
  traits.assignTrueColor(OdCmEntityColor(200, 200, 200));
  traits.assignFillType(kOdGiFillAlways);
  geometry.drawMesh(11, 2, pin.needle.data());
  traits.assignTrueColor(OdCmEntityColor(255, 255, 0));
  geometry.drawMesh(13, 13, pin.head.data());
  geometry.endModelTransform();
}
