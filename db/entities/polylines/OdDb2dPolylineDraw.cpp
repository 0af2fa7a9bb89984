// Drawing and exploding a 2D polyline. Drawing hands the curve vertices to the geometry's
// polyline primitive as they are stored, answering every query exactly as a lightweight polyline
// with the same plane, properties, vertices, bulges and widths would, so that every rule of
// width, bulge, linetype generation and thickness is the lightweight polyline's. Explode goes
// through such a lightweight polyline.
#include <cmath>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dPolylineCurveReader.h"
#include "db/entities/polylines/OdDbPlanarPolyline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// The polyline's normal made unit, as a lightweight polyline stores it; 5 "Invalid input" for
// one too short to give a plane.
OdGeVector3d unitPolylineNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  if (!(length > OdGeContext::gTol.equalPoint())) throw OdError(eInvalidInput);
  return normal / length;
}

// The pipeline's view of a 2D polyline's curve vertices, bound for the length of one draw call.
// A lightweight polyline made of them keeps the bulges only when one is beyond the tolerance,
// and the widths per vertex only when they are not all one constant width: the answers follow.
class OldPolylineForGi : public OdStaticRxObject<OdGiPolyline> {
 public:
  explicit OldPolylineForGi(const OdDb2dPolyline* polyline)
      : m_polyline(polyline),
        m_normal(unitPolylineNormal(OdDb2dPolylineImpl::getImpl(polyline)->m_normal)),
        m_elevation(polyline->elevation()),
        m_thickness(OdDb2dPolylineImpl::getImpl(polyline)->m_thickness),
        m_closed((polyline->polylineFlags() & 0x01) != 0),
        m_vertices(polyline) {}

  unsigned int numVerts() const override { return m_vertices.size(); }
  bool isClosed() const override { return m_closed; }
  OdGeVector3d normal() const override { return m_normal; }
  double thickness() const override { return m_thickness; }
  double getConstantWidth() const override {
    return summary().constantWidths ? summary().firstStartWidth : 0.0;
  }
  bool hasWidth() const override { return !summary().constantWidths && summary().anyWidth; }
  bool hasPlinegen() const override { return (m_polyline->polylineFlags() & 0x80) != 0; }
  double elevation() const override { return m_elevation; }

  SegType segType(unsigned int index) const override {
    const unsigned n = m_vertices.size();
    if (index >= n) return kEmpty;
    unsigned next = index + 1;
    if (next == n) {
      if (!m_closed || index == 0) return kPoint;
      next = 0;
    }
    const OdDb2dPolylineCurveVertex& start = m_vertices.at(index);
    const OdGePoint2d startPoint = start.point;
    const double bulge = bulgeOf(start);
    if (startPoint.isEqualTo(m_vertices.at(next).point)) return kCoincident;
    return std::fabs(bulge) > OdGeDefaultTol ? kArc : kLine;
  }
  void getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const override {
    const unsigned next = nextOf(index);
    const OdGePoint2d start = m_vertices.at(index).point;
    line.set(start, m_vertices.at(next).point);
  }
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const override {
    const unsigned next = nextOf(index);
    const OdGePoint3d start = toWorld(m_vertices.at(index).point);
    line.set(start, toWorld(m_vertices.at(next).point));
  }
  void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const override {
    const unsigned next = nextOf(index);
    const OdDb2dPolylineCurveVertex& start = m_vertices.at(index);
    const OdGePoint2d startPoint = start.point;
    const double bulge = bulgeOf(start);
    if (std::fabs(bulge) <= OdGeDefaultTol) throw OdError(eInvalidInput);
    arc.set(startPoint, m_vertices.at(next).point, bulge);
  }
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const override {
    OdGeCircArc2d arc2d;
    getArcSegAt(index, arc2d);
    arc = odDbPlaneArcToWorld(m_normal, m_elevation, arc2d);
  }
  void getPointAt(unsigned int index, OdGePoint2d& point) const override {
    point = m_vertices.at(index).point;
  }
  double getBulgeAt(unsigned int index) const override { return bulgeOf(m_vertices.at(index)); }
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const override {
    const OdDb2dPolylineCurveVertex& vertex = m_vertices.at(index);
    if (summary().constantWidths) {
      startWidth = endWidth = summary().firstStartWidth;
      return;
    }
    startWidth = vertex.startWidth;
    endWidth = vertex.endWidth;
  }
  OdRxObject* sourceObject() const override { return const_cast<OdDb2dPolyline*>(m_polyline); }

 private:
  const OdDb2dPolylineCurveSummary& summary() const { return m_vertices.summary(); }
  double bulgeOf(const OdDb2dPolylineCurveVertex& vertex) const {
    return summary().anyBulge ? vertex.bulge : 0.0;
  }
  // The vertex a segment ends at; 28 "Invalid index" for a segment that does not exist.
  unsigned nextOf(unsigned index) const {
    const unsigned n = m_vertices.size();
    if (index >= n) throw OdError(eInvalidIndex);
    if (index + 1 < n) return index + 1;
    if (!m_closed || n < 2) throw OdError(eInvalidIndex);
    return 0;
  }
  OdGePoint3d toWorld(const OdGePoint2d& point) const {
    return odDbPlanePointToWorld(m_normal, m_elevation, point);
  }

  const OdDb2dPolyline* m_polyline;
  OdGeVector3d m_normal;
  double m_elevation;
  double m_thickness;
  bool m_closed;
  OdDb2dPolylineCurveReader m_vertices;
};

// The lightweight form of the polyline's curve vertices (spline frame points left out), or null
// when it has none.
OdDbPolylinePtr lightweightCopy(const OdDb2dPolyline* polyline) {
  OdDbPolylinePtr copy = OdDbPolyline::createObject();
  if (copy->copyFromOldStyle(polyline, true) != eOk || copy->numVerts() == 0)
    return OdDbPolylinePtr();
  return copy;
}
}  // namespace

bool OdDb2dPolyline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OldPolylineForGi polyline(this);
  if (polyline.numVerts() == 0) return true;
  const OdGeVector3d planeNormal = polyline.normal();
  odDbDrawPlanarPolyline(worldDraw, polyline, planeNormal);
  return true;
}

OdResult OdDb2dPolyline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdDbPolylinePtr copy = lightweightCopy(this);
  if (copy.isNull()) return eDegenerateGeometry;
  return copy->explode(pieces);
}
