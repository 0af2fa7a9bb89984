// Regions made from curve entities given head to tail: one region per closed planar loop, a
// scan that stops at the first curve not continuing its loop, and no regions at all when a
// closed loop is not planar.
#include <gtest/gtest.h>
#include <cmath>
#include "ModelerTestSupport.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace {

OdRxObjectPtr line(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPointValue(a);
  l->setEndPointValue(b);
  return OdRxObjectPtr(l.get());
}

OdRxObjectPtr circle(const OdGePoint3d& centre, double radius) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenterPoint(centre);
  c->setRadiusValue(radius);
  return OdRxObjectPtr(c.get());
}

OdRxObjectPtr arc(const OdGePoint3d& centre, double radius, double start, double end) {
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenterPoint(centre);
  a->setRadiusValue(radius);
  a->setStartAngleValue(start);
  a->setEndAngleValue(end);
  return OdRxObjectPtr(a.get());
}

OdRxObjectPtrArray rectangle(double x, double y, double w, double h, double z = 0) {
  const OdGePoint3d p[] = {{x, y, z}, {x + w, y, z}, {x + w, y + h, z}, {x, y + h, z}};
  OdRxObjectPtrArray lines;
  for (int i = 0; i < 4; ++i) lines.push_back(line(p[i], p[(i + 1) % 4]));
  return lines;
}

OdRxObjectPtrArray operator+(OdRxObjectPtrArray a, const OdRxObjectPtrArray& b) {
  for (const OdRxObjectPtr& o : b) a.push_back(o);
  return a;
}

// The edge count of each region's model, in order.
std::vector<int> edgeCounts(const OdRxObjectPtrArray& regions) {
  std::vector<int> counts;
  for (const OdRxObjectPtr& object : regions) {
    auto* region = dynamic_cast<OdDbRegion*>(object.get());
    auto* real = region ? dynamic_cast<OdModelerGeometryImpl*>(region->modelerObject()) : nullptr;
    counts.push_back(real && real->file() ? real->file()->edgeCount() : -1);
  }
  return counts;
}

class RegionsFromCurvesTest : public ModelerTest {};

TEST_F(RegionsFromCurvesTest, ClosedLoopsBecomeRegionsInTheirOrder) {
  // A slot of two lines and two half circles, drawn head to tail.
  const OdRxObjectPtrArray slot = {
      line({0, -1, 0}, {4, -1, 0}), arc({4, 0, 0}, 1, -M_PI / 2, M_PI / 2),
      line({4, 1, 0}, {0, 1, 0}), arc({0, 0, 0}, 1, M_PI / 2, 3 * M_PI / 2)};
  OdDbPolylinePtr closedPolyline = OdDbPolyline::createObject();
  closedPolyline->insertVertex(0, OdGePoint2d(0, 0), 1.0);
  closedPolyline->insertVertex(1, OdGePoint2d(2, 0));
  closedPolyline->insertVertex(2, OdGePoint2d(2, 2));
  closedPolyline->setClosed(true);
  // A 2D polyline whose arc runs clockwise: its pieces are turned to run in vertex order.
  // (Its vertices explode in a drawing only.)
  OdDb2dPolylinePtr clockwise = OdDb2dPolyline::createObject();
  OdDbDatabasePtr db = m_host.newDatabase(true, 0);
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(clockwise.get());
  for (const auto& [x, bulge] : {std::pair{0.0, -1.0}, std::pair{2.0, 0.0}}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(OdGePoint3d(x, 0, 0));
    vertex->setBulge(bulge);
    clockwise->appendVertex(vertex.get());
  }
  clockwise->markClosed();
  const struct {
    const char* what;
    OdRxObjectPtrArray curves;
    std::vector<int> edges;
  } cases[] = {
      {"a 2D polyline with a clockwise arc", {OdRxObjectPtr(clockwise.get())}, {2}},
      {"nothing", {}, {}},
      {"a circle", {circle({1, 2, 3}, 4)}, {1}},
      {"lines and arcs", slot, {4}},
      {"a rectangle and a circle",
       rectangle(0, 0, 2, 1) + OdRxObjectPtrArray{circle({9, 9, 0}, 1)},
       {4, 1}},
      {"a closed polyline with an arc", {OdRxObjectPtr(closedPolyline.get())}, {3}},
      // The rest of an open chain is left: the regions closed before it stay.
      {"a rectangle and an open line",
       rectangle(0, 0, 2, 1) + OdRxObjectPtrArray{line({5, 5, 0}, {6, 5, 0})},
       {4}},
      {"a line run the wrong way",
       {line({0, 0, 0}, {1, 0, 0}), line({0, 1, 0}, {1, 0, 0}), line({0, 1, 0}, {0, 0, 0})},
       {}},
      {"an open chain", {line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdRxObjectPtrArray regions;
    EXPECT_EQ(eOk, OdDbRegion::makeRegionsFromCurves(c.curves, regions));
    EXPECT_EQ(c.edges, edgeCounts(regions));
  }
}

TEST_F(RegionsFromCurvesTest, ALoopOutOfItsPlaneGivesNoRegions) {
  OdRxObjectPtrArray bent = rectangle(0, 0, 2, 1);
  bent[2] = line({2, 1, 0}, {0, 1, 1});
  bent[3] = line({0, 1, 1}, {0, 0, 0});
  OdRxObjectPtrArray regions = {circle({0, 0, 0}, 1)};
  EXPECT_EQ(eInvalidInput,
            OdDbRegion::makeRegionsFromCurves(rectangle(5, 5, 1, 1) + bent, regions));
  EXPECT_EQ(1u, regions.size());
}

}  // namespace
