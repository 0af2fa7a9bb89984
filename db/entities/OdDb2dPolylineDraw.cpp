// Drawing and exploding a 2D polyline. It draws as one polyline primitive, so that bulges, widths
// and thickness take the same path through the simplifier as every other wide polyline.
#include <cmath>
#include "db/entities/OdDb2dPolyline.h"
#include "db/entities/OdDbArc.h"
#include "db/entities/OdDbLine.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiStoredPolyline.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {
// A bulge that bends a segment when drawn or measured.
constexpr double kArcBulge = 1e-10;
// Explode takes smaller bulges as straight.
constexpr double kExplodeArcBulge = 1e-6;
constexpr double kWidthTol = 1e-10;

OdGiPolyline::SegType segmentType(const OdDb2dPolylineCurveVertex& from,
                                  const OdDb2dPolylineCurveVertex& to) {
  if (from.point.isEqualTo(to.point)) return OdGiPolyline::kCoincident;
  return std::fabs(from.bulge) > kArcBulge ? OdGiPolyline::kArc : OdGiPolyline::kLine;
}

void fillPline(const OdDb2dPolyline* polyline,
               const std::vector<OdDb2dPolylineCurveVertex>& vertices, OdGiRPlPlineProc& pline) {
  const bool closed = polyline->isClosed();
  pline.closed = closed;
  pline.normalVector = polyline->normal();
  pline.elevationValue = polyline->elevation();
  pline.thicknessValue = polyline->thickness();
  pline.constantWidth = 0.0;
  pline.segmentWidths = false;
  const size_t count = vertices.size();
  pline.segments.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const OdDb2dPolylineCurveVertex& from = vertices[i];
    const OdDb2dPolylineCurveVertex& to = vertices[(i + 1) % count];
    OdGiRPlPlineProc::Segment& segment = pline.segments[i];
    segment.start = from.point;
    segment.end = to.point;
    // The entry after the last vertex of an open polyline only marks where it ends.
    const bool last = !closed && i + 1 == count;
    segment.type = last ? OdGiPolyline::kLine : segmentType(from, to);
    segment.bulge = segment.type == OdGiPolyline::kArc ? from.bulge : 0.0;
    segment.startWidth = from.startWidth;
    segment.endWidth = from.endWidth;
    if (std::fabs(from.startWidth) > kWidthTol || std::fabs(from.endWidth) > kWidthTol)
      pline.segmentWidths = true;
  }
}

OdRxObjectPtr newLine(const OdGePoint3d& start, const OdGePoint3d& end) {
  OdDbLinePtr line = OdDbLine::createObject();
  auto* record = static_cast<OdDbLineImpl*>(line->impl());
  record->m_start = start;
  record->m_end = end;
  return OdRxObjectPtr(line.get());
}
}  // namespace

bool OdDb2dPolyline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const std::vector<OdDb2dPolylineCurveVertex> vertices = odDb2dPolylineCurveVertices(this);
  if (vertices.empty()) return true;
  OdGiRPlPlineProc pline;
  fillPline(this, vertices, pline);
  worldDraw->worldGeometry().drawPline(pline);
  return true;
}

OdResult OdDb2dPolyline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const std::vector<OdDb2dPolylineCurveVertex> vertices = odDb2dPolylineCurveVertices(this);
  if (vertices.empty()) return eDegenerateGeometry;
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal()) *
                               OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, elevation()));
  // A closed polyline, and one of a single vertex, end with the segment back to the first.
  const size_t count = vertices.size();
  const size_t segments = (isClosed() || count == 1) ? count : count - 1;
  for (size_t i = 0; i < segments; ++i) {
    const OdDb2dPolylineCurveVertex& from = vertices[i];
    const OdDb2dPolylineCurveVertex& to = vertices[(i + 1) % count];
    OdRxObjectPtr piece;
    if (std::fabs(from.bulge) < kExplodeArcBulge || from.point.isEqualTo(to.point)) {
      piece = newLine(toWorld * OdGePoint3d(from.point.x, from.point.y, 0.0),
                      toWorld * OdGePoint3d(to.point.x, to.point.y, 0.0));
    } else {
      OdGeCircArc2d arc2d;
      arc2d.set(from.point, to.point, from.bulge);
      const OdGeVector2d ref = arc2d.refVec();
      const double r = std::atan2(ref.y, ref.x);
      OdDbArcPtr arc = OdDbArc::createObject();
      auto* record = static_cast<OdDbArcImpl*>(arc->impl());
      record->m_center = toWorld * OdGePoint3d(arc2d.center().x, arc2d.center().y, 0.0);
      record->m_radius = arc2d.radius();
      double start = arc2d.startAng() + r;
      double end = arc2d.endAng() + r;
      if (arc2d.isClockWise()) {
        start = r - arc2d.endAng();
        end = r - arc2d.startAng();
      }
      const double twoPi = 2.0 * M_PI;
      record->m_startAngle = std::fmod(std::fmod(start, twoPi) + twoPi, twoPi);
      record->m_endAngle = std::fmod(std::fmod(end, twoPi) + twoPi, twoPi);
      piece = OdRxObjectPtr(arc.get());
    }
    auto* entity = static_cast<OdDbEntity*>(piece.get());
    entity->setPropertiesFrom(this, false);
    auto* record = static_cast<OdDbEntityImpl*>(entity->impl());
    if (auto* line = dynamic_cast<OdDbLineImpl*>(record)) {
      line->m_thickness = thickness();
      line->m_normal = normal();
    } else if (auto* arc = dynamic_cast<OdDbArcImpl*>(record)) {
      arc->m_thickness = thickness();
      arc->m_normal = normal();
    }
    pieces.push_back(piece);
  }
  return eOk;
}
