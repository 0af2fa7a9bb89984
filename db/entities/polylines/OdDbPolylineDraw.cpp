// Drawing and explode of the lightweight polyline. The polyline does not tessellate itself: it
// hands itself to the geometry as one polyline primitive, so widths, bulges, thickness and the
// closing segment are all drawn by the pipeline's wide-polyline path from the answers below.
#include <cmath>
#include "db/entities/polylines/OdDbPlanarPolyline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineSegmentEntity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Explode draws a segment straight below this bulge, though drawing shows it as an arc from
// 1e-10 on: the arc would be indistinguishable from its chord.
constexpr double kExplodeStraight = 1e-6;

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
  bool hasPlinegen() const override { return m_pl->hasPlinegen(); }
  double elevation() const override { return m_pl->elevation(); }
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
  OdRxObject* sourceObject() const override { return const_cast<OdDbPolyline*>(m_pl); }

 private:
  const OdDbPolyline* m_pl;
};
}  // namespace

bool OdDbPolyline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdGeVector3d planeNormal = OdDbPolylineImpl::getImpl(this)->m_normal;
  odDbDrawPlanarPolyline(worldDraw, PolylineForGi(this), planeNormal);
  return true;
}

void OdDbPolyline::drawInViewportImpl(OdGiViewportDraw*) const { assertReadEnabled(); }

OdResult OdDbPolyline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const unsigned n = unsigned(impl->m_points.size());
  if (n == 0) return eDegenerateGeometry;
  const unsigned segments = impl->m_closed ? n : (n == 1 ? 1 : n - 1);
  for (unsigned i = 0; i < segments; ++i) {
    OdDbPolylineSegment segment;
    segment.start = impl->m_points[i];
    segment.end = impl->m_points[i + 1 >= n ? 0 : i + 1];
    segment.bulge = impl->bulgeAt(i);
    segment.straight = std::fabs(segment.bulge) < kExplodeStraight;
    OdDbEntityPtr piece =
        odDbPolylineSegmentEntity(segment, impl->m_normal, impl->m_elevation, impl->m_thickness);
    piece->setPropertiesFrom(this, false);
    pieces.push_back(OdRxObjectPtr(piece.get()));
  }
  return eOk;
}
