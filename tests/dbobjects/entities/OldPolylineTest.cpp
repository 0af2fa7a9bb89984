// Drawing and exploding the old-style 2D and 3D polylines: what reaches the geometry (the
// polyline primitive with bulges and widths, the curve and frame of a fitted 3D polyline) and
// the lines and arcs an explode makes.
#include <algorithm>
#include <cmath>
#include "OldPolylineTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"

TEST_F(OldPolylineTest, TwoDPolylineDrawsItsCurveVerticesWithBulgesAndWidths) {
  // The spline frame point (flag 0x10) is left out; the others keep bulge and widths.
  OdDb2dPolylinePtr polyline = add2d({{0, 0, 0.5, 1.0, 2.0},
                                      {5, 5, 0, 0, 0, kOdDb2dVertexSplineFrame},
                                      {10, 0, 0, 0, 0, kOdDb2dVertexSplineFit},
                                      {10, 0},
                                      {10, 10}});
  polyline->setElevation(3.0);
  polyline->setNormal(OdGeVector3d(0, 0, -2));
  DrawnPline drawn;
  drawPline(polyline.get(), drawn);
  ASSERT_TRUE(drawn.drawn);
  const OdGiRPlPlineProc& pline = drawn.pline;
  ASSERT_EQ(pline.numVerts(), 4u);
  EXPECT_FALSE(pline.isClosed());
  EXPECT_EQ(pline.elevation(), 3.0);
  EXPECT_EQ(pline.normal(), OdGeVector3d(0, 0, -1));
  EXPECT_TRUE(pline.hasWidth());
  EXPECT_EQ(pline.segType(0), OdGiPolyline::kArc);
  EXPECT_EQ(pline.getBulgeAt(0), 0.5);
  double start = 0, end = 0;
  pline.getWidthsAt(0, start, end);
  EXPECT_EQ(start, 1.0);
  EXPECT_EQ(end, 2.0);
  EXPECT_EQ(pline.segType(1), OdGiPolyline::kCoincident);  // the fit vertex sits on the next one
  EXPECT_EQ(pline.segType(2), OdGiPolyline::kLine);
  EXPECT_EQ(pline.segType(3), OdGiPolyline::kPoint);  // where the open polyline ends
  OdGePoint2d last;
  pline.getPointAt(3, last);
  EXPECT_EQ(last, OdGePoint2d(10, 10));

  // Closed, the last entry runs back to the first vertex.
  polyline->markClosed();
  DrawnPline closed;
  drawPline(polyline.get(), closed);
  EXPECT_TRUE(closed.pline.isClosed());
  EXPECT_EQ(closed.pline.segType(3), OdGiPolyline::kLine);
}

TEST_F(OldPolylineTest, TwoDPolylineWithoutVerticesDrawsNothing) {
  DrawnPline drawn;
  drawPline(add2d({}).get(), drawn);
  EXPECT_FALSE(drawn.drawn);
  OdDb2dPolylinePtr onlyFrame = add2d({{1, 1, 0, 0, 0, kOdDb2dVertexSplineFrame}});
  drawPline(onlyFrame.get(), drawn);
  EXPECT_FALSE(drawn.drawn);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(onlyFrame->explode(pieces), eDegenerateGeometry);
  EXPECT_TRUE(pieces.empty());
}

TEST_F(OldPolylineTest, TwoDPolylineVertexWithoutWidthsTakesTheDefaults) {
  OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
  appendToModelSpace(polyline.get());
  polyline->setDefaultStartWidth(2.0);
  polyline->setDefaultEndWidth(2.0);
  for (double x : {0.0, 10.0}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(pointOf(x, 0));
    vertex->setStartWidth(-1.0);
    vertex->setEndWidth(3.0);
    polyline->appendVertex(vertex.get());
  }
  DrawnPline drawn;
  drawPline(polyline.get(), drawn);
  double start = 0, end = 0;
  drawn.pline.getWidthsAt(0, start, end);
  EXPECT_EQ(start, 2.0);
  EXPECT_EQ(end, 3.0);
}

TEST_F(OldPolylineTest, TwoDPolylineExplodesIntoLinesAndArcs) {
  // A closed triangle: three lines, the last back to the first vertex.
  OdDb2dPolylinePtr triangle = add2d({{0, 0}, {4, 0}, {0, 3}}, true);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(triangle->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 3u);
  const auto* closing = dynamic_cast<OdDbLine*>(pieces[2].get());
  ASSERT_NE(closing, nullptr);
  const auto* closingRecord = static_cast<const OdDbLineImpl*>(closing->impl());
  EXPECT_EQ(closingRecord->m_start, pointOf(0, 3));
  EXPECT_EQ(closingRecord->m_end, pointOf(0, 0));

  // Half circles from (0,0) to (10,0): bulge 1 turns counter-clockwise (below the chord), bulge
  // -1 clockwise; the arc entity runs counter-clockwise either way. Thickness and normal carry
  // over.
  struct Case {
    double bulge, start, end;
  };
  for (const Case& c : {Case{1.0, M_PI, 0.0}, Case{-1.0, 0.0, M_PI}}) {
    SCOPED_TRACE(c.bulge);
    OdDb2dPolylinePtr arcLine = add2d({{0, 0, c.bulge}, {10, 0}});
    pieces.clear();
    ASSERT_EQ(arcLine->explode(pieces), eOk);
    ASSERT_EQ(pieces.size(), 1u);
    const auto* arc = dynamic_cast<OdDbArc*>(pieces[0].get());
    ASSERT_NE(arc, nullptr);
    const auto* record = static_cast<const OdDbArcImpl*>(arc->impl());
    EXPECT_TRUE(record->m_center.isEqualTo(pointOf(5, 0)));
    EXPECT_NEAR(record->m_radius, 5.0, 1e-12);
    EXPECT_NEAR(std::fmod(record->m_startAngle, 2 * M_PI), c.start, 1e-12);
    EXPECT_NEAR(std::fmod(record->m_endAngle, 2 * M_PI), c.end, 1e-12);
  }

  OdDb2dPolylinePtr flipped = add2d({{0, 0}, {10, 0}});
  flipped->setNormal(OdGeVector3d(0, 0, -1));
  static_cast<OdDb2dPolylineImpl*>(flipped->impl())->m_thickness = 2.5;
  pieces.clear();
  ASSERT_EQ(flipped->explode(pieces), eOk);
  const auto* line =
      static_cast<const OdDbLineImpl*>(static_cast<OdDbLine*>(pieces[0].get())->impl());
  EXPECT_EQ(line->m_thickness, 2.5);
  EXPECT_EQ(line->m_normal, OdGeVector3d(0, 0, -1));
  // The plane of normal -Z mirrors x.
  EXPECT_TRUE(line->m_end.isEqualTo(pointOf(-10, 0)));
}

TEST_F(OldPolylineTest, ThreeDPolylineDrawsItsCurveAndWithSplframeItsFrame) {
  const OdGePoint3d a(0, 0, 0), b(1, 0, 1), c(1, 1, 2);
  OdDb3dPolylinePtr simple = add3d({{a, 0}, {b, 0}, {c, 0}}, true);
  EXPECT_EQ(polylinesDrawn(simple.get()),
            std::vector<std::string>{"drawPolyline 4 (0,0,0) (1,0,1) (1,1,2) (0,0,0) n- m1"});

  // A fitted polyline: control vertices form the frame, drawn only with SPLFRAME, its markers
  // after the curve's.
  OdDb3dPolylinePtr fitted = add3d({{a, kOdDb3dVertexControl},
                                    {pointOf(0.5, 0), kOdDb3dVertexFit},
                                    {pointOf(1, 0.5), kOdDb3dVertexFit},
                                    {b, kOdDb3dVertexControl},
                                    {c, kOdDb3dVertexControl}});
  EXPECT_EQ(polylinesDrawn(fitted.get()),
            std::vector<std::string>{"drawPolyline 2 (0.5,0,0) (1,0.5,0) n- m1"});
  setSplineFrame(true);
  EXPECT_EQ(polylinesDrawn(fitted.get()),
            (std::vector<std::string>{"drawPolyline 2 (0.5,0,0) (1,0.5,0) n- m1",
                                      "drawPolyline 3 (0,0,0) (1,0,1) (1,1,2) n- m2"}));

  // With no curve vertex the frame shows whatever SPLFRAME says.
  setSplineFrame(false);
  OdDb3dPolylinePtr frameOnly = add3d({{a, kOdDb3dVertexControl}, {b, kOdDb3dVertexControl}});
  EXPECT_EQ(polylinesDrawn(frameOnly.get()),
            std::vector<std::string>{"drawPolyline 2 (0,0,0) (1,0,1) n- m1"});
  EXPECT_TRUE(polylinesDrawn(add3d({}).get()).empty());
}

TEST_F(OldPolylineTest, ThreeDPolylineExplodesIntoOneLinePerSegment) {
  OdDb3dPolylinePtr square =
      add3d({{pointOf(0, 0), 0}, {pointOf(1, 0), 0}, {pointOf(1, 1), 0}, {pointOf(0, 1), 0}}, true);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(square->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 4u);
  const auto* last =
      static_cast<const OdDbLineImpl*>(static_cast<OdDbLine*>(pieces[3].get())->impl());
  EXPECT_EQ(last->m_start, pointOf(0, 1));
  EXPECT_EQ(last->m_end, pointOf(0, 0));

  // The control frame never explodes; a lone vertex gives a zero-length line.
  pieces.clear();
  OdDb3dPolylinePtr single = add3d({{pointOf(2, 2), 0}, {pointOf(5, 5), kOdDb3dVertexControl}});
  ASSERT_EQ(single->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  const auto* zero =
      static_cast<const OdDbLineImpl*>(static_cast<OdDbLine*>(pieces[0].get())->impl());
  EXPECT_EQ(zero->m_start, zero->m_end);
  pieces.clear();
  EXPECT_EQ(add3d({{pointOf(5, 5), kOdDb3dVertexControl}})->explode(pieces), eDegenerateGeometry);
}

TEST_F(OldPolylineTest, TwoDPolylineAnswersCurveQueriesAlongLinesAndArcs) {
  // (0,0) to (10,0) straight, then a half circle counter-clockwise to (10,10) through (15,5); the
  // spline frame point counts nowhere. The plane lies at elevation 2.
  OdDb2dPolylinePtr polyline =
      add2d({{0, 0}, {7, 7, 0, 0, 0, kOdDb2dVertexSplineFrame}, {10, 0, 1.0}, {10, 10}});
  polyline->setElevation(2.0);
  double end = 0;
  ASSERT_EQ(polyline->endParameter(end), eOk);
  EXPECT_EQ(end, 2.0);

  struct PointCase {
    double param;
    OdResult result;
    OdGePoint3d point;
  };
  for (const PointCase& c :
       {PointCase{0.5, eOk, pointOf(5, 0, 2)}, PointCase{1.5, eOk, pointOf(15, 5, 2)},
        PointCase{2.0, eOk, pointOf(10, 10, 2)}, PointCase{2.5, eInvalidInput, {}},
        PointCase{-0.1, eInvalidInput, {}}}) {
    SCOPED_TRACE(c.param);
    OdGePoint3d point;
    ASSERT_EQ(polyline->pointAtParameter(c.param, point), c.result);
    if (c.result == eOk) {
      EXPECT_TRUE(point.isEqualTo(c.point)) << KxDrawLog::point(point);
    }
  }

  const double length = 10.0 + 5.0 * M_PI;
  double dist = 0;
  EXPECT_EQ(polyline->distanceAtParameter(2.0000000001, dist), eOk);
  EXPECT_NEAR(dist, length, 1e-8);
  EXPECT_EQ(polyline->distanceAtParameter(2.1, dist), eInvalidInput);
  double param = 0;
  ASSERT_EQ(polyline->parameterAtDistance(10.0 + 2.5 * M_PI, param), eOk);
  EXPECT_NEAR(param, 1.5, 1e-12);
  EXPECT_EQ(polyline->parameterAtDistance(length + 1.0, param), eInvalidInput);
  ASSERT_EQ(polyline->parameterAtPoint(pointOf(15, 5, 2), param), eOk);
  EXPECT_NEAR(param, 1.5, 1e-12);
  EXPECT_EQ(polyline->parameterAtPoint(pointOf(3, 3, 2), param), eInvalidInput);

  // Along the arc the derivative is the radius long; at the end of an open polyline it is the
  // last segment's.
  OdGeVector3d deriv;
  ASSERT_EQ(polyline->firstDerivativeAtParameter(1.5, deriv), eOk);
  EXPECT_TRUE(deriv.isEqualTo(OdGeVector3d(0, 5, 0)));
  ASSERT_EQ(polyline->firstDerivativeAtParameter(2.0, deriv), eOk);
  EXPECT_TRUE(deriv.isEqualTo(OdGeVector3d(-5, 0, 0)));
  ASSERT_EQ(polyline->secondDerivativeAtParameter(1.5, deriv), eOk);
  EXPECT_TRUE(deriv.isEqualTo(OdGeVector3d(-5, 0, 0)));

  // Measured as if closed by a chord: the triangle and the half disc.
  double area = 0;
  ASSERT_EQ(polyline->enclosedArea(area), eOk);
  EXPECT_NEAR(area, 50.0 + 12.5 * M_PI, 1e-9);

  // Closed, the first vertex ends the curve and a longer distance goes round again.
  polyline->markClosed();
  ASSERT_EQ(polyline->endParameter(end), eOk);
  EXPECT_EQ(end, 3.0);
  OdGePoint3d endPoint;
  ASSERT_EQ(polyline->endPointOf(endPoint), eOk);
  EXPECT_TRUE(endPoint.isEqualTo(pointOf(0, 0, 2)));
  const double closedLength = length + std::sqrt(200.0);
  ASSERT_EQ(polyline->parameterAtDistance(2 * closedLength + 5.0, param), eOk);
  EXPECT_NEAR(param, 6.5, 1e-9);
}

TEST_F(OldPolylineTest, TwoDPolylineQueriesRefuseAnEmptyCurve) {
  OdDb2dPolylinePtr empty = add2d({{1, 1, 0, 0, 0, kOdDb2dVertexSplineFrame}});
  double value = 0;
  OdGePoint3d point;
  EXPECT_EQ(empty->endParameter(value), eDegenerateGeometry);
  EXPECT_EQ(empty->startPointOf(point), eDegenerateGeometry);
  EXPECT_EQ(empty->pointAtParameter(0, point), eInvalidInput);
  EXPECT_EQ(empty->distanceAtParameter(0, value), eDegenerateGeometry);
  // A closed polyline of one repeated point has no length to walk round.
  OdDb2dPolylinePtr point2 = add2d({{1, 1}, {1, 1}}, true);
  EXPECT_EQ(point2->parameterAtDistance(5.0, value), eInvalidInput);
}

TEST_F(OldPolylineTest, ThreeDPolylineParametersRunOverItsCurveVertices) {
  OdDb3dPolylinePtr open = add3d({{pointOf(0, 0), 0}, {pointOf(10, 0), 0}, {pointOf(10, 10), 0}});
  double end = 0;
  ASSERT_EQ(open->endParameter(end), eOk);
  EXPECT_EQ(end, 2.0);
  OdGePoint3d point;
  ASSERT_EQ(open->pointAtParameter(1.5, point), eOk);
  EXPECT_EQ(point, pointOf(10, 5));
  EXPECT_EQ(open->pointAtParameter(2.5, point), eInvalidInput);
  double dist = 0;
  ASSERT_EQ(open->distanceAtParameter(2.0000000001, dist), eOk);
  EXPECT_NEAR(dist, 20.0, 1e-8);
  EXPECT_EQ(open->distanceAtParameter(2.1, dist), eInvalidInput);
  double param = 0;
  EXPECT_EQ(open->parameterAtPoint(pointOf(3, 3), param), eInvalidInput);
  ASSERT_EQ(open->parameterAtDistance(15.0, param), eOk);
  EXPECT_EQ(param, 1.5);
  EXPECT_EQ(add3d({})->parameterAtPoint(pointOf(0, 0), param), eNullExtents);

  open->markClosed();
  ASSERT_EQ(open->endParameter(end), eOk);
  EXPECT_EQ(end, 3.0);
  ASSERT_EQ(open->pointAtParameter(3.0, point), eOk);
  EXPECT_EQ(point, pointOf(0, 0));
  ASSERT_EQ(open->pointAtParameter(2.5, point), eOk);
  EXPECT_EQ(point, pointOf(5, 5));
  OdGeVector3d deriv;
  ASSERT_EQ(open->firstDerivativeAtParameter(3.0, deriv), eOk);
  EXPECT_EQ(deriv, OdGeVector3d(-10, -10, 0));

  // A fitted polyline measures along its fit vertices; it starts at its first control vertex.
  OdDb3dPolylinePtr fitted = add3d({{pointOf(0, 0), kOdDb3dVertexControl},
                                    {pointOf(1, 0), kOdDb3dVertexFit},
                                    {pointOf(2, 0), kOdDb3dVertexFit},
                                    {pointOf(9, 9), kOdDb3dVertexControl}});
  ASSERT_EQ(fitted->endParameter(end), eOk);
  EXPECT_EQ(end, 1.0);
  ASSERT_EQ(fitted->pointAtParameter(0.5, point), eOk);
  EXPECT_EQ(point, pointOf(1.5, 0));
}

TEST_F(OldPolylineTest, VertexAndPolylineKindsFollowTheirFlags) {
  OdDb2dVertexPtr vertex2d = OdDb2dVertex::createObject();
  vertex2d->setVertexFlags(0x13);
  EXPECT_EQ(vertex2d->vertexKind(), 1);
  vertex2d->setVertexKind(2);
  EXPECT_EQ(vertex2d->vertexFlags(), 0x0A);
  EXPECT_THROW(vertex2d->setVertexKind(4), OdError);
  EXPECT_EQ(vertex2d->vertexFlags(), 0x0A);

  OdDb3dPolylineVertexPtr vertex3d = OdDb3dPolylineVertex::createObject();
  vertex3d->setVertexFlags(0x18);
  EXPECT_EQ(vertex3d->vertexKind(), 1);  // control wins over fit
  vertex3d->setVertexFlags(0x31);
  vertex3d->setVertexKind(2);
  EXPECT_EQ(vertex3d->vertexFlags(), 0x29);
  EXPECT_THROW(vertex3d->setVertexKind(3), OdError);
  EXPECT_EQ(vertex3d->vertexFlags(), 0x29);

  OdDb2dPolylinePtr polyline = add2d({});
  polyline->setPolylineKind(1);
  EXPECT_EQ(polyline->polylineKind(), 1);
  polyline->setPolylineKind(3);
  EXPECT_EQ(polyline->polylineFlags() & 0x06, 0x04);
  EXPECT_EQ(polyline->polylineKind(), 3);
  polyline->setPolylineKind(2);
  EXPECT_EQ(polyline->polylineKind(), 2);
}

TEST_F(OldPolylineTest, TransformsMoveTheVertices) {
  // Mirrored about the YZ plane and scaled by 2: the normal stays, positions and elevation move,
  // widths double and arcs turn round.
  OdDb2dPolylinePtr polyline = add2d({{1, 0, 0.5, 1.0, 1.0}, {3, 0}});
  polyline->setElevation(1.0);
  const OdGeMatrix3d mirror =
      OdGeMatrix3d::scaling(2.0) *
      OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
  ASSERT_EQ(polyline->transformBy(mirror), eOk);
  EXPECT_EQ(polyline->elevation(), 2.0);
  OdGePoint3d start;
  ASSERT_EQ(polyline->startPointOf(start), eOk);
  EXPECT_TRUE(start.isEqualTo(pointOf(-2, 0, 2)));
  DrawnPline drawn;
  drawPline(polyline.get(), drawn);
  EXPECT_EQ(drawn.pline.getBulgeAt(0), -0.5);
  double startWidth = 0, endWidth = 0;
  drawn.pline.getWidthsAt(0, startWidth, endWidth);
  EXPECT_EQ(startWidth, 2.0);
  OdGeMatrix3d stretch;
  stretch(0, 0) = 2.0;
  EXPECT_EQ(polyline->transformBy(stretch), eCannotScaleNonUniformly);

  OdDb3dPolylinePtr polyline3d = add3d({{pointOf(1, 2, 3), 0}});
  ASSERT_EQ(polyline3d->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 1, 1))), eOk);
  OdGePoint3d moved;
  ASSERT_EQ(polyline3d->startPointOf(moved), eOk);
  EXPECT_EQ(moved, pointOf(2, 3, 4));
}

TEST_F(OldPolylineTest, AuditGivesAPolylineItsSecondVertex) {
  OdDb3dPolylinePtr single = add3d({{pointOf(4, 5, 6), 0}});
  // (The owned list's own audit adds the missing SEQEND; only the vertex count is looked at.)
  const std::string tooFew = "Has only 1 vertices | Not >= 2 | 1 vertices added";
  BlkRefAuditLog report;
  single->auditObject(&report);
  EXPECT_EQ(std::count(report.lines.begin(), report.lines.end(), tooFew), 1);
  double end = 0;
  EXPECT_EQ(single->endParameter(end), eDegenerateGeometry);  // nothing fixed yet
  report.setFixErrors(true);
  single->auditObject(&report);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(single->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  const auto* line =
      static_cast<const OdDbLineImpl*>(static_cast<OdDbLine*>(pieces[0].get())->impl());
  EXPECT_EQ(line->m_start, pointOf(4, 5, 6));
  EXPECT_EQ(line->m_end, pointOf(4, 5, 6));

  OdDb2dPolylinePtr empty = add2d({});
  BlkRefAuditLog fixing;
  fixing.setFixErrors(true);
  empty->auditObject(&fixing);
  EXPECT_EQ(std::count(fixing.lines.begin(), fixing.lines.end(),
                       "Has only 0 vertices | Not >= 2 | 2 vertices added"),
            1);
  EXPECT_EQ(empty->endParameter(end), eOk);
  EXPECT_EQ(end, 1.0);
}

// Widths, bulge and tangent are held apart from the vertex record only while one is not +0: each
// reads back exactly (the sign of a zero too) whatever the others did before.
TEST_F(OldPolylineTest, VertexWidthsBulgeAndTangentReadBackExactly) {
  struct Values {
    double startWidth, endWidth, bulge, tangent;
  };
  const std::vector<Values> steps = {
      {0.0, 0.0, 0.0, 0.0},  {-1.0, -1.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0},  {0.0, 0.0, -0.0, 0.0},
      {0.25, 0.0, 0.0, 1.5}, {0.0, 0.5, -0.75, 0.0}, {0.0, 0.0, 0.0, -0.0}, {0.0, 0.0, 0.0, 0.0},
  };
  OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
  auto* record = static_cast<OdDb2dVertexImpl*>(vertex->impl());
  for (const Values& v : steps) {
    record->setStartWidth(v.startWidth);
    record->setEndWidth(v.endWidth);
    record->setBulge(v.bulge);
    record->setTangent(v.tangent);
    const double read[] = {record->startWidth(), record->endWidth(), record->bulge(),
                           record->tangent()};
    const double given[] = {v.startWidth, v.endWidth, v.bulge, v.tangent};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(read[i], given[i]) << "value " << i;
      EXPECT_EQ(std::signbit(read[i]), std::signbit(given[i])) << "value " << i;
    }
  }
}
