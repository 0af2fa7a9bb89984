// The stored forms of surface source entities: 2D polylines as lightweight polylines or splines,
// other entities as copies, and 3D polylines as wire bodies that rebuild into the same polyline.
#include <gtest/gtest.h>
#include "ModelerTestSupport.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/OdDbSourceEntityStore.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/PolylineFromSATBuilder.h"

namespace {

class SourceEntityStoreTest : public ModelerTest {};

// In the drawing's model space when a drawing is given.
OdDb2dPolylinePtr polyline2d(const std::vector<OdGePoint3d>& points, int kind, int vertexKind,
                             OdDbDatabase* db = nullptr) {
  OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
  // The polyline joins the block before it has any vertices, so the loop below adds them to an
  // entity already in the drawing. The opened block record is held by temporaries and let go at
  // the end of the statement.
  if (db)
    OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(polyline.get());
  for (const OdGePoint3d& p : points) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(p);
    vertex->setVertexKind(vertexKind);
    polyline->appendVertex(vertex.get());
  }
  // Set once the vertices are in. Both kinds are passed on as raw numbers, and nothing here checks
  // that they suit each other.
  polyline->setPolylineKind(kind);
  return polyline;
}

OdDb3dPolylinePtr polyline3d(const std::vector<OdGePoint3d>& points, int vertexKind) {
  OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
  for (const OdGePoint3d& p : points) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
    vertex->setPosition(p);
    vertex->setVertexKind(vertexKind);
    polyline->appendVertex(vertex.get());
  }
  return polyline;
}

TEST_F(SourceEntityStoreTest, PolylinesAreStoredAsTheKindsARecordHolds) {
  EXPECT_TRUE(odStoreSourceEntity(nullptr).isNull());

  // A simple polyline of the drawing.
  OdDbDatabasePtr db = m_host.newDatabase();
  OdDb2dPolylinePtr drawn = polyline2d({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0, 0, db.get());
  OdDbEntityPtr simple = odStoreSourceEntity(drawn.get());
  ASSERT_FALSE(simple.isNull());
  // The class is compared first because the static_casts below check nothing themselves.
  EXPECT_EQ(OdDbPolyline::desc(), simple->isA());
  ASSERT_EQ(3u, static_cast<OdDbPolyline*>(simple.get())->numVerts());
  EXPECT_TRUE(static_cast<OdDbPolyline*>(simple.get())->point3dAt(2).isEqualTo({4, 3, 0}));

  // Five control vertices, cubic: clamped uniform knots.
  const std::vector<OdGePoint3d> frame = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}};
  OdDbEntityPtr fitted = odStoreSourceEntity(polyline2d(frame, 3, 1));
  ASSERT_FALSE(fitted.isNull());
  ASSERT_EQ(OdDbSpline::desc(), fitted->isA());
  // A reference into the spline, good only while fitted holds the entity.
  const OdGeNurbCurve3d& curve = static_cast<OdDbSpline*>(fitted.get())->nurbsCurve();
  EXPECT_EQ(3, curve.degree());
  // A cubic over 5 control points has 5 + 3 + 1 = 9 knots: four equal ones at each end, which
  // clamp the curve to its end points, and one inner knot at 1.
  const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  ASSERT_EQ(9, curve.numKnots());
  // Whole numbers this small are exact in a double, so no tolerance is needed.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(knots[i], curve.knotAt(i)) << i;
  // Too few control vertices for the degree: nothing to store.
  EXPECT_TRUE(odStoreSourceEntity(polyline2d({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3, 1)).isNull());

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadiusValue(2.5);
  OdDbEntityPtr copy = odStoreSourceEntity(circle.get());
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(circle.get(), copy.get());
  EXPECT_EQ(2.5, static_cast<OdDbCircle*>(copy.get())->radiusValue());
}

TEST_F(SourceEntityStoreTest, A3dPolylineTravelsAsAWireAndComesBack) {
  // The four points share no plane, so a rebuild that flattened the chain would miss at least one
  // of them.
  const std::vector<OdGePoint3d> points = {{0, 0, 0}, {2, 0, 1}, {2, 3, 1}, {-1, 3, 4}};
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    OdDb3dPolylinePtr polyline = polyline3d(points, 0);
    if (closed) polyline->markClosed();
    // The model is given the address of the pointer that holds it, so the pointer is declared
    // first, filled by assignment and kept in place while the model is in use.
    OdModelerGeometryPtr model;
    model = OdModelerGeometryOnDemand::createForOwner(&model);
    ASSERT_EQ(eOk, odPolylineToWireSat(polyline.get(), model.get()));
    OdDbEntityPtr back = odEntityFromModelerWire(model.get(), 16);
    // The wire comes back as a plain entity pointer; the cast gives null for any other class, and
    // the assertion stops the test before it is used.
    auto* rebuilt = dynamic_cast<OdDb3dPolyline*>(back.get());
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_EQ(closed, rebuilt->isClosed());
    std::vector<OdGePoint3d> positions;
    for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(rebuilt))
      positions.push_back(static_cast<OdDb3dPolylineVertex*>(object.get())->position());
    // A closed chain keeps the repeated last vertex.
    ASSERT_EQ(points.size() + (closed ? 1 : 0), positions.size());
    // For the closed chain there are five positions over four points: index 4 wraps to 4 % 4 = 0,
    // so the last position must equal the first point.
    for (std::size_t i = 0; i < positions.size(); ++i)
      EXPECT_TRUE(positions[i].isEqualTo(points[i % points.size()], 1e-12)) << i;
  }

  // A spline-fit polyline makes one curve edge through its control vertices; the model reads.
  OdDb3dPolylinePtr fitted = polyline3d({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}, {6, 1, 2}}, 0);
  ASSERT_EQ(eOk, fitted->fitSpline(2, 4));
  OdModelerGeometryPtr model;
  model = OdModelerGeometryOnDemand::createForOwner(&model);
  EXPECT_EQ(eOk, odPolylineToWireSat(fitted.get(), model.get()));
  // One vertex and no model, two unusable inputs in one call, are answered with a result code.
  EXPECT_EQ(eInvalidInput, odPolylineToWireSat(polyline3d({{0, 0, 0}}, 0).get(), nullptr));
}

}  // namespace
