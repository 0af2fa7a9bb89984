// Curve entities rebuilt from modeler wire bodies: SAT wires of straight and circular edges
// written here, read into modeler objects and drawn into the builder, which chains the edges
// and fills a lightweight polyline, a 3D polyline or (for a NURBS edge) a spline.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/PolylineFromSATBuilder.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}
std::string xyz(const OdGePoint3d& p) {
  return number(p.x) + " " + number(p.y) + " " + number(p.z);
}
std::string xyz(const OdGeVector3d& v) {
  return number(v.x) + " " + number(v.y) + " " + number(v.z);
}
std::string ref(int record) { return "$" + std::to_string(record); }

// One edge of a wire: a straight piece from `from` to `to`, or with `arcCentre` an arc about
// it (normal `arcNormal`, counter-clockwise about it from `from` to `to`).
struct WireEdge {
  WireEdge(const OdGePoint3d& start, const OdGePoint3d& end) : from(start), to(end) {}
  WireEdge(const OdGePoint3d& start, const OdGePoint3d& end, bool, const OdGePoint3d& centre)
      : from(start), to(end), arc(true), arcCentre(centre) {}
  OdGePoint3d from, to;
  bool arc = false;
  OdGePoint3d arcCentre;
  OdGeVector3d arcNormal = OdGeVector3d::kZAxis;
};

// A body of one wire whose coedges run through the edges in the order given, each edge with
// vertices of its own (the ends meet by position only, as the chaining expects).
std::string wireBody(const std::vector<WireEdge>& edges) {
  const int n = int(edges.size());
  // Records: 0 body, 1 wire, then per edge: coedge, edge, two vertices, curve, two points.
  auto coedge = [](int i) { return 2 + 7 * i; };
  std::string out = "body $-1 -1 $-1 $-1 $1 $-1 #\r\nwire $-1 -1 $-1 $-1 $2 $0 $-1 out #\r\n";
  for (int i = 0; i < n; ++i) {
    const WireEdge& e = edges[i];
    const int c = coedge(i);
    out += "coedge $-1 -1 $-1 " + ref(i + 1 < n ? coedge(i + 1) : -1) + " " +
           ref(i > 0 ? coedge(i - 1) : -1) + " $-1 " + ref(c + 1) + " forward $1 $-1 #\r\n";
    double start = 0, end = 0;
    std::string curve;
    if (e.arc) {
      const OdGeVector3d major = e.from - e.arcCentre;
      const OdGeVector3d minor = e.arcNormal.crossProduct(major);
      end = major.angleTo(e.to - e.arcCentre, e.arcNormal);
      if (end <= 1e-12) end += 2 * 3.14159265358979323846;
      curve = "ellipse-curve $-1 -1 $-1 " + xyz(e.arcCentre) + " " + xyz(e.arcNormal) + " " +
              xyz(major) + " 1 I I #\r\n";
      (void)minor;
    } else {
      end = e.from.distanceTo(e.to);
      curve = "straight-curve $-1 -1 $-1 " + xyz(e.from) + " " + xyz((e.to - e.from).normal()) +
              " I I #\r\n";
    }
    out += "edge $-1 -1 $-1 " + ref(c + 2) + " " + number(start) + " " + ref(c + 3) + " " +
           number(end) + " " + ref(c) + " " + ref(c + 4) + " forward @7 unknown #\r\n";
    out += "vertex $-1 -1 $-1 " + ref(c + 1) + " " + ref(c + 5) + " #\r\n";
    out += "vertex $-1 -1 $-1 " + ref(c + 1) + " " + ref(c + 6) + " #\r\n";
    out += curve;
    out += "point $-1 -1 $-1 " + xyz(e.from) + " #\r\n";
    out += "point $-1 -1 $-1 " + xyz(e.to) + " #\r\n";
  }
  return "700 0 1 0 \r\n@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT @24 Mon Dec 28 "
         "08:00:00 2026 \r\n1 9.9999999999999995e-07 1e-10 \r\n" +
         out + "End-of-ACIS-data \r\n";
}

class PolylineFromWireTest : public ModelerTest {
 protected:
  OdDbEntityPtr rebuilt(const std::vector<WireEdge>& edges, int kind) {
    const std::string sat = wireBody(edges);
    m_model = OdModelerGeometryOnDemand::createForOwner(&m_model);
    auto in = OdFlatMemStream::createNew(sat.data(), sat.size());
    EXPECT_EQ(eOk, m_model->readFromStream(in.get(), nullptr, 1));
    return odEntityFromModelerWire(m_model.get(), kind);
  }
  OdModelerGeometryPtr m_model;
};

// The corners of a square 4 x 4 in the plane z = 2 turned about the x axis by 30 degrees.
std::vector<OdGePoint3d> tiltedSquare() {
  const double c = std::cos(3.14159265358979323846 / 6), s = std::sin(3.14159265358979323846 / 6);
  std::vector<OdGePoint3d> corners;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
    corners.push_back({x, y * c - 2 * s, y * s + 2 * c});
  return corners;
}

TEST_F(PolylineFromWireTest, ASquareInAnyOrderBecomesAClosedLightweightPolyline) {
  const std::vector<OdGePoint3d> q = tiltedSquare();
  const std::vector<std::vector<WireEdge>> wires = {
      {{q[0], q[1]}, {q[1], q[2]}, {q[2], q[3]}, {q[3], q[0]}},
      {{q[2], q[3]}, {q[1], q[0]}, {q[3], q[0]}, {q[1], q[2]}},  // scrambled, some reversed
  };
  for (const auto& wire : wires) {
    OdDbEntityPtr entity = rebuilt(wire, 15);
    OdDbPolyline* polyline = dynamic_cast<OdDbPolyline*>(entity.get());
    ASSERT_NE(nullptr, polyline);
    ASSERT_EQ(5u, polyline->numVerts());
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_FALSE(polyline->hasBulges());
    const OdGeVector3d normal = polyline->normal();
    EXPECT_NEAR(1.0, std::fabs(normal.dotProduct(OdGeVector3d(0, -0.5, std::sqrt(3.0) / 2))), 1e-9);
    EXPECT_NEAR(2.0, std::fabs(polyline->elevation()), 1e-9);
    EXPECT_TRUE(polyline->point3dAt(4).isEqualTo(polyline->point3dAt(0), 1e-9));
    // The four corners in ring order (any start, either way round).
    int at = -1;
    for (int k = 0; k < 4; ++k)
      if (polyline->point3dAt(0).isEqualTo(q[k], 1e-9)) at = k;
    ASSERT_GE(at, 0);
    const int step = polyline->point3dAt(1).isEqualTo(q[(at + 1) % 4], 1e-9) ? 1 : 3;
    for (unsigned v = 0; v < 4; ++v)
      EXPECT_TRUE(polyline->point3dAt(v).isEqualTo(q[(at + step * v) % 4], 1e-9)) << v;
  }
}

TEST_F(PolylineFromWireTest, AnArcGivesItsBulgeAndCollinearLinesTheirLine) {
  // A line from (-1, 0) to (1, 0) and the upper half of the unit circle back.
  OdDbEntityPtr entity =
      rebuilt({{{-1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {-1, 0, 0}, true, {0, 0, 0}}}, 15);
  OdDbPolyline* polyline = dynamic_cast<OdDbPolyline*>(entity.get());
  ASSERT_NE(nullptr, polyline);
  ASSERT_EQ(3u, polyline->numVerts());
  EXPECT_EQ(0.0, polyline->bulgeAt(0));
  EXPECT_NEAR(1.0, std::fabs(polyline->bulgeAt(1)), 1e-9);
  // The bulge turns the arc through (0, 1) whichever way the plane's normal points.
  OdGePoint3d middle;
  double start = 0, end = 0;
  polyline->startParameter(start);
  polyline->endParameter(end);
  polyline->pointAtParameter(1.5, middle);
  EXPECT_TRUE(middle.isEqualTo({0, 1, 0}, 1e-9)) << middle.x << " " << middle.y;
  EXPECT_TRUE(polyline->isClosed());

  entity = rebuilt({{{0, 0, 1}, {2, 2, 1}}, {{2, 2, 1}, {5, 5, 1}}}, 15);
  polyline = dynamic_cast<OdDbPolyline*>(entity.get());
  ASSERT_NE(nullptr, polyline);
  ASSERT_EQ(3u, polyline->numVerts());
  EXPECT_FALSE(polyline->isClosed());
  EXPECT_TRUE(polyline->point3dAt(2).isEqualTo({5, 5, 1}, 1e-9));
  EXPECT_NEAR(0.0, polyline->normal().dotProduct(OdGeVector3d(1, 1, 0)), 1e-9);
}

TEST_F(PolylineFromWireTest, Kind16GivesA3dPolylineAndAGapGivesNothing) {
  OdDbEntityPtr entity =
      rebuilt({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 1}}, {{1, 1, 1}, {0, 1, 3}}}, 16);
  OdDb3dPolyline* polyline = dynamic_cast<OdDb3dPolyline*>(entity.get());
  ASSERT_NE(nullptr, polyline);
  EXPECT_FALSE(polyline->isClosed());
  OdGePoint3d start, end;
  polyline->startPointOf(start);
  polyline->endPointOf(end);
  EXPECT_TRUE(start.isEqualTo({0, 0, 0}));
  EXPECT_TRUE(end.isEqualTo({0, 1, 3}));
  double last = 0;
  polyline->endParameter(last);
  EXPECT_EQ(3.0, last);  // four vertices

  EXPECT_TRUE(rebuilt({{{0, 0, 0}, {1, 0, 0}}, {{1, 1e-6, 0}, {2, 0, 0}}}, 16).isNull());
  EXPECT_TRUE(odEntityFromModelerWire(nullptr, 15).isNull());
}

// The modeler draws no NURBS edges of wires yet; the sink takes one as drawn and wins over the
// polyline kinds.
TEST_F(PolylineFromWireTest, ANurbsEdgeMakesASpline) {
  PolylineFromSATBuilder builder;
  const OdGePoint3dArray points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}};
  OdGeNurbCurve3d curve(3, OdGeKnotVector(OdGeDoubleArray{0, 0, 0, 0, 1, 1, 1, 1}), points);
  builder.segments.drawNurbs(curve);
  builder.segments.orderChain();
  ASSERT_TRUE(builder.segments.isConnectedChain());
  OdDbSplinePtr spline = OdDbSpline::createObject();
  builder.fillSpline(spline.get());
  EXPECT_EQ(3, spline->degree());
  ASSERT_EQ(4, spline->numControlPoints());
  EXPECT_TRUE(spline->controlPointAt(2).isEqualTo(points[2]));
}

}  // namespace
