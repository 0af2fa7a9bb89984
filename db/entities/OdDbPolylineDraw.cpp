// Drawing and explode of the lightweight polyline. The polyline does not tessellate itself: it
// hands itself to the geometry as one polyline primitive, so widths, bulges, thickness and the
// closing segment are all drawn by the pipeline's wide-polyline path from the answers below.
#include <cmath>
#include "db/core/OdDbDatabase.h"
#include "db/entities/OdDbArc.h"
#include "db/entities/OdDbLine.h"
#include "db/entities/OdDbPolyline.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiPolyline.h"
#include "gi/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Explode draws a segment straight below this bulge, though drawing shows it as an arc from
// 1e-10 on: the arc would be indistinguishable from its chord.
constexpr double kExplodeStraight = 1e-6;

// The cast holds because OdDbPolyline is registered with OdDbPolylineImpl as its record.
const OdDbPolylineImpl* implOf(const OdDbPolyline* polyline) {
  return static_cast<const OdDbPolylineImpl*>(polyline->impl());
}

// The pipeline's view of one polyline, bound for the length of one draw call.
class PolylineForGi : public OdStaticRxObject<OdGiPolyline> {
 public:
  explicit PolylineForGi(const OdDbPolyline* polyline) : m_pl(polyline) {}

  unsigned int numVerts() const override { return m_pl->vertexCount(); }
  bool isClosed() const override { return m_pl->isClosedCurve(); }
  OdGeVector3d normal() const override { return m_pl->normal(); }
  double thickness() const override { return m_pl->thickness(); }
  double getConstantWidth() const override { return m_pl->constantWidth(); }
  bool hasWidth() const override { return m_pl->hasWidths(); }
  double elevation() const override { return m_pl->elevation(); }
  // Converted by number, so the values segmentKindAt returns have to stay in step with those of
  // SegType.
  SegType segType(unsigned int index) const override { return SegType(m_pl->segmentKindAt(index)); }
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const override {
    m_pl->lineSegment3dAt(index, line);
  }
  void getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const override {
    m_pl->lineSegment2dAt(index, line);
  }
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const override {
    m_pl->arcSegment3dAt(index, arc);
  }
  void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const override {
    m_pl->arcSegment2dAt(index, arc);
  }
  void getPointAt(unsigned int index, OdGePoint2d& point) const override {
    point = m_pl->point2dAt(index);
  }
  double getBulgeAt(unsigned int index) const override { return m_pl->bulgeAt(index); }
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const override {
    m_pl->widthsAt(index, startWidth, endWidth);
  }
  // The interface wants a non-const pointer, hence the cast; the polyline was opened for reading
  // only and must not be changed through it.
  OdRxObject* sourceObject() const override { return const_cast<OdDbPolyline*>(m_pl); }

 private:
  const OdDbPolyline* m_pl;
};
}  // namespace

bool OdDbPolyline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  OdRxObject* contextDb = worldDraw->drawContext() ? worldDraw->drawContext()->database() : nullptr;
  // Fill stays on when there is no draw context or it has no database; otherwise the database's
  // FILLMODE decides.
  bool fill = true;
  if (contextDb) fill = OdDbDatabase::cast(contextDb)->getFILLMODE();
  traits.assignFillType(fill ? kOdGiFillAlways : kOdGiFillNever);
  // A named local, because the traits are given its address; it has to live until the plane is
  // taken off again after the draw call.
  const OdGeVector3d planeNormal = implOf(this)->m_normal;
  traits.assignFillPlane(&planeNormal);
  PolylineForGi polyline(this);
  worldDraw->plainGeometry().drawPline(polyline, 0, 0);
  // Takes the plane off again, so that the traits do not go on pointing to a local variable of
  // this method once it returns.
  traits.assignFillPlane(nullptr);
  return true;
}

// Draws nothing per viewport: drawInWorldImpl has already given the whole polyline and returned
// true.
void OdDbPolyline::drawInViewportImpl(OdGiViewportDraw*) const { assertReadEnabled(); }

// Turns each segment into a line or arc entity and appends it to `pieces`, which is not cleared
// first. A polyline without points is refused before anything is added.
OdResult OdDbPolyline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = implOf(this);
  const unsigned n = unsigned(impl->m_points.size());
  if (n == 0) return eDegenerateGeometry;
  // The right-hand factor acts first: a plane point is raised by the elevation, then turned from
  // the polyline's plane into world space.
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(impl->m_normal) *
                               OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, impl->m_elevation));
  auto world = [&](const OdGePoint2d& p) { return toWorld * OdGePoint3d(p.x, p.y, 0.0); };
  // Three points give 3 segments when closed and 2 when open. A single point still gives one
  // segment, from the point to itself, which becomes a line of zero length.
  const unsigned segments = impl->m_closed ? n : (n == 1 ? 1 : n - 1);
  for (unsigned i = 0; i < segments; ++i) {
    // After the last point the index wraps to 0, which makes the closing segment: with four
    // points, i = 3 is followed by point 0.
    const unsigned next = i + 1 >= n ? 0 : i + 1;
    const OdGePoint2d& p1 = impl->m_points[i];
    const OdGePoint2d& p2 = impl->m_points[next];
    const double bulge = impl->bulgeAt(i);
    OdDbEntityPtr piece;
    // The second test catches ends that nearly coincide: with half the chord within the point
    // tolerance the segment becomes a line, however large its bulge.
    if (std::fabs(bulge) < kExplodeStraight ||
        p1.distanceTo(p2) / 2.0 <= OdGeContext::gTol.equalPoint()) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(world(p1));
      line->setEndPointValue(world(p2));
      line->setThicknessValue(impl->m_thickness);
      line->setNormalValue(impl->m_normal);
      piece = line;
    } else {
      OdGeCircArc2d arc;
      arc.set(p1, p2, bulge);
      // The arc's angles count from its reference vector while the entity's count from the plane's
      // x axis, so the vector's own angle is added.
      const double ref = std::atan2(arc.refVec().y, arc.refVec().x);
      double start = arc.startAng() + ref;
      double end = arc.endAng() + ref;
      // A clockwise arc runs down from the reference angle, but an arc entity runs
      // counterclockwise, so the ends are swapped. With ref at 90 degrees and angles 0 to 90, the
      // arc goes from 90 down to 0 and is stored as start 0, end 90.
      if (arc.isClockWise()) {
        start = ref - arc.endAng();
        end = ref - arc.startAng();
      }
      OdDbArcPtr arcEntity = OdDbArc::createObject();
      arcEntity->setNormalValue(impl->m_normal);
      arcEntity->setCenterPoint(world(arc.center()));
      arcEntity->setRadiusValue(arc.radius());
      arcEntity->setStartAngleValue(start);
      arcEntity->setEndAngleValue(end);
      arcEntity->setThicknessValue(impl->m_thickness);
      piece = arcEntity;
    }
    piece->setPropertiesFrom(this, false);
    pieces.push_back(OdRxObjectPtr(piece.get()));
  }
  return eOk;
}
