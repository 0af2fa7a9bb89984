// Exploding a paper-space viewport: model space through the viewport's view, placed on the
// sheet and cut to the viewport's outline; and the cutting of single pieces.
#include <vector>
#include "DbGraphicsTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/curves/OdDbRay.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbXline.h"
#include "db/graphics/ExplodedPieceClipper.h"
#include "db/graphics/OdDbViewportExplode.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/OdGiModule.h"

namespace {

constexpr double kTol = 1e-9;

// Keeps the pieces that cast to T, in the order of the array. The pointers are borrowed: they hold
// as long as the array keeps its references, so after clearing the array the result has to be
// fetched again.
template <class T>
std::vector<const T*> piecesOf(const OdRxObjectPtrArray& pieces) {
  std::vector<const T*> found;
  for (const OdRxObjectPtr& p : pieces)
    if (const T* t = T::cast(p.get()).get()) found.push_back(t);
  return found;
}

// Compares x and y but not z, so the line drawn at height 3 below is checked in plan alone.
void expectNear(const OdGePoint3d& got, const OdGePoint3d& want) {
  EXPECT_NEAR(got.x, want.x, 1e-7);
  EXPECT_NEAR(got.y, want.y, 1e-7);
}

// ---- single pieces --------------------------------------------------------------------------

// Pieces are entities: the object model's classes must be there.
class ExplodedPieceClipperTest : public DbGraphicsTest {};

// An L-shaped outline: the square 0..10 with its upper right quarter (5..10, 5..10) cut away.
ExplodedPieceClipper lShape() {
  // The corner at (5, 5) points inwards, so one straight line can leave the outline and enter it
  // again, giving two pieces.
  return ExplodedPieceClipper({{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}});
}

OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPointValue(a);
  l->setEndPointValue(b);
  return l;
}

TEST_F(ExplodedPieceClipperTest, StraightPiecesAreCutExactly) {
  const ExplodedPieceClipper clipper = lShape();
  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setBasePoint({2, 7, 0});
  ray->setUnitDir({1, 0, 0});
  OdDbXlinePtr xline = OdDbXline::createObject();
  // The base point lies far outside at x 100, yet the line is infinite both ways and still crosses
  // the upper arm from x 0 to x 5.
  xline->setBasePoint({100, 7, 0});
  xline->setUnitDir({1, 0, 0});
  OdDbRayPtr rayAway = OdDbRay::createObject();
  rayAway->setBasePoint({2, 7, 0});
  rayAway->setUnitDir({0, -1, 0});
  struct Case {
    const char* name;
    OdDbEntityPtr piece;
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  };
  // The line from (2, 7) to (8, 4) falls by 1/2 per unit: it leaves at x 5, where y is 5.5, and
  // returns at y 5, where x is 6. The one to (8, 3) falls by 2/3 and meets (5, 5) exactly;
  // touching that corner must not split it.
  const Case cases[] = {
      {"line across both arms of the L", line({-5, 2, 0}, {15, 2, 0}), {{{0, 2, 0}, {10, 2, 0}}}},
      {"line in and out of the notch",
       line({2, 7, 0}, {8, 4, 0}),
       {{{2, 7, 0}, {5, 5.5, 0}}, {{6, 5, 0}, {8, 4, 0}}}},
      {"line through the notch's corner stays whole",
       line({2, 7, 0}, {8, 3, 0}),
       {{{2, 7, 0}, {8, 3, 0}}}},
      {"line along an edge counts as inside",
       line({0, 0, 3}, {10, 0, 3}),
       {{{0, 0, 3}, {10, 0, 3}}}},
      {"line wholly outside", line({6, 6, 0}, {9, 9, 0}), {}},
      {"ray from inside leaves at the notch", ray, {{{2, 7, 0}, {5, 7, 0}}}},
      {"construction line crosses the upper arm only", xline, {{{0, 7, 0}, {5, 7, 0}}}},
      {"ray down through the lower arm", rayAway, {{{2, 7, 0}, {2, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdRxObjectPtrArray out;
    clipper.clip(c.piece.get(), out);
    const std::vector<const OdDbLine*> lines = piecesOf<OdDbLine>(out);
    // Both counts are needed: the first catches pieces of another class, which the filtered list
    // would hide.
    ASSERT_EQ(out.size(), c.lines.size());
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      expectNear(lines[i]->startPointValue(), c.lines[i].first);
      expectNear(lines[i]->endPointValue(), c.lines[i].second);
    }
  }
}

TEST_F(ExplodedPieceClipperTest, CurvesStayCurvesAndClosedOnesJoinAcrossTheirStart) {
  const ExplodedPieceClipper square({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  // A circle about the right edge: its inside half runs through 180 degrees, away from its
  // start point at 0 degrees, which is outside.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  // With radius 2 the circle crosses the edge x = 10 at (10, 7) and (10, 3), which are 90 and 270
  // degrees. Its start point (12, 5) is outside.
  circle->setCenterPoint({10, 5, 0});
  circle->setRadiusValue(2);
  OdRxObjectPtrArray out;
  square.clip(circle.get(), out);
  std::vector<const OdDbArc*> arcs = piecesOf<OdDbArc>(out);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->startAngleValue(), M_PI / 2, kTol);
  EXPECT_NEAR(arcs[0]->endAngleValue(), 3 * M_PI / 2, kTol);

  // About the left edge the inside half passes through the start point: one arc, not two.
  circle->setCenterPoint({0, 5, 0});
  // Emptying the array also drops the arcs that the earlier list points to, so that list is
  // fetched again after the next cut.
  out.clear();
  square.clip(circle.get(), out);
  arcs = piecesOf<OdDbArc>(out);
  ASSERT_EQ(arcs.size(), 1u);
  // The start angle is larger than the end angle because the arc runs counterclockwise from 270
  // degrees through 0 to 90.
  EXPECT_NEAR(arcs[0]->startAngleValue(), 3 * M_PI / 2, kTol);
  EXPECT_NEAR(arcs[0]->endAngleValue(), M_PI / 2, kTol);

  // An ellipse about the top edge keeps its lower half as an elliptical arc.
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  // The half axes are 4 along x and 4 * 0.5 = 2 along y. The centre is on the edge y = 10, so the
  // cuts fall at x 5 - 4 = 1 and 5 + 4 = 9, and the kept half runs counterclockwise from the first
  // to the second.
  ellipse->setDefinition({5, 10, 0}, OdGeVector3d::kZAxis, {4, 0, 0}, 0.5);
  out.clear();
  square.clip(ellipse.get(), out);
  const std::vector<const OdDbEllipse*> ellipses = piecesOf<OdDbEllipse>(out);
  ASSERT_EQ(ellipses.size(), 1u);
  OdGePoint3d start, end;
  ellipses[0]->startPointOf(start);
  ellipses[0]->endPointOf(end);
  expectNear(start, {1, 10, 0});
  expectNear(end, {9, 10, 0});

  // A spline through the outline is split; only its inside part is kept.
  OdDbSplinePtr spline = OdDbSpline::createObject();
  OdGePoint3dArray fit;
  fit.append({-5, 5, 0});
  fit.append({5, 6, 0});
  fit.append({15, 5, 0});
  ASSERT_EQ(spline->setFitData(fit, 3, 0.0, OdGeVector3d(), OdGeVector3d()), eOk);
  out.clear();
  square.clip(spline.get(), out);
  const std::vector<const OdDbSpline*> splines = piecesOf<OdDbSpline>(out);
  ASSERT_EQ(splines.size(), 1u);
  splines[0]->startPointOf(start);
  splines[0]->endPointOf(end);
  // The ends are checked in x alone, with a wider tolerance than the arc angles; the cuts fall on
  // the edges x = 0 and x = 10.
  EXPECT_NEAR(start.x, 0.0, 1e-6);
  EXPECT_NEAR(end.x, 10.0, 1e-6);
}

TEST_F(ExplodedPieceClipperTest, FacesAndPoints) {
  const ExplodedPieceClipper square({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  OdDbFacePtr face = OdDbFace::createObject();
  const OdGePoint3d corners[4] = {{5, 2, 0}, {15, 2, 0}, {15, 8, 0}, {5, 8, 0}};
  for (int i = 0; i < 4; ++i) face->setVertexAt(i, corners[i]);
  // Edge 3 runs from corner 3 back to corner 0, from (5, 8) to (5, 2). It lies inside the square,
  // so hiding it is what keeps it out of the result.
  face->makeEdgeInvisibleAt(3);
  OdRxObjectPtrArray out;
  square.clip(face.get(), out);
  // Bottom and top edges are cut at x 10; the right edge is outside; the left one is hidden.
  const std::vector<const OdDbLine*> edges = piecesOf<OdDbLine>(out);
  ASSERT_EQ(out.size(), 2u);
  ASSERT_EQ(edges.size(), 2u);
  expectNear(edges[0]->endPointValue(), {10, 2, 0});
  // The top edge runs from (15, 8) to (5, 8), so the cut is at its start, while the bottom edge,
  // drawn the other way, is cut at its end.
  expectNear(edges[1]->startPointValue(), {10, 8, 0});

  // Moving the right side to x 8 brings the whole face inside. It is then handed back as the same
  // object instead of being broken into lines.
  face->setVertexAt(1, {8, 2, 0});
  face->setVertexAt(2, {8, 8, 0});
  out.clear();
  square.clip(face.get(), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].get(), static_cast<OdRxObject*>(face.get()));

  OdDbPointPtr point = OdDbPoint::createObject();
  point->setPosition({11, 5, 0});
  out.clear();
  square.clip(point.get(), out);
  EXPECT_TRUE(out.empty());
}

// ---- the viewport -----------------------------------------------------------------------------

class ViewportExplodeTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    odLoadGiModule();
    db = newDatabase();
    // The first viewport of a layout is its overall one.
    overall = addViewport({0, 0, 0}, 400, 300);
  }
  void TearDown() override {
    // The drawing is let go before the Gi module, the reverse of the order in SetUp.
    db.release();
    odReleaseGiModule();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr block(blockId.openObject(OdDb::kForWrite));
    return block->appendOdDbEntity(entity);
  }
  OdDbObjectId addModel(OdDbEntity* entity) { return append(db->idOfModelSpaceBlock(), entity); }
  OdDbObjectId addViewport(const OdGePoint3d& center, double width, double height) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(center);
    viewport->setWidth(width);
    viewport->setHeight(height);
    viewport->setViewHeight(height);  // one model unit to one paper unit
    viewport->setOn();
    return append(db->idOfPaperSpaceBlock(), viewport.get());
  }
  OdDbViewportPtr open(const OdDbObjectId& id) {
    return OdDbViewportPtr(id.openObject(OdDb::kForWrite));
  }
  OdDbDatabasePtr db;
  OdDbObjectId overall;
};

TEST_F(ViewportExplodeTest, ModelIsPlacedOnTheSheetAndCutToTheRectangle) {
  // At one to one the model origin lands at (200, 150), so this line would span x 100 to 300 on
  // the sheet. The viewport covers x 150 to 250 and y 125 to 175 and cuts it to that width.
  OdDbLinePtr across = line({-100, 0, 0}, {100, 0, 0});
  addModel(across.get());
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint({50, 0, 0});  // on the right edge of the view
  circle->setRadiusValue(10);
  addModel(circle.get());
  OdDbPointPtr far = OdDbPoint::createObject();
  far->setPosition({0, 40, 0});
  addModel(far.get());
  // A line on a layer frozen in the viewport is not part of what it shows.
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"Hidden");
  const OdDbObjectId layerId =
      OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
  // It would land at (200, 145) to (210, 145), well inside the rectangle, so the freeze alone
  // keeps it out.
  OdDbLinePtr frozen = line({0, -5, 0}, {10, -5, 0});
  frozen->setLayer(layerId);
  addModel(frozen.get());

  const OdDbObjectId id = addViewport({200, 150, 0}, 100, 50);
  OdDbViewportPtr viewport = open(id);
  OdDbObjectIdArray layers;
  layers.append(layerId);
  viewport->freezeLayersInViewport(layers);
  ASSERT_FALSE(viewport->isOverallViewport());

  OdRxObjectPtrArray pieces;
  ASSERT_EQ(viewport->explode(pieces), eOk);
  const std::vector<const OdDbLine*> lines = piecesOf<OdDbLine>(pieces);
  ASSERT_EQ(lines.size(), 1u);
  expectNear(lines[0]->startPointValue(), {150, 150, 0});
  expectNear(lines[0]->endPointValue(), {250, 150, 0});
  const std::vector<const OdDbArc*> arcs = piecesOf<OdDbArc>(pieces);
  ASSERT_EQ(arcs.size(), 1u);
  expectNear(arcs[0]->centerPoint(), {250, 150, 0});
  EXPECT_NEAR(arcs[0]->startAngleValue(), M_PI / 2, kTol);
  EXPECT_NEAR(arcs[0]->endAngleValue(), 3 * M_PI / 2, kTol);
  EXPECT_TRUE(piecesOf<OdDbPoint>(pieces).empty());  // (200, 190) is above the viewport
  // The total rules out pieces of classes not looked for above.
  EXPECT_EQ(pieces.size(), 2u);

  // Switched off, the viewport is cut the same way.
  viewport->setOff();
  // Emptied so that the count below belongs to the second call alone.
  pieces.clear();
  ASSERT_EQ(viewport->explode(pieces), eOk);
  EXPECT_EQ(pieces.size(), 2u);
}

TEST_F(ViewportExplodeTest, ClipEntityOutlineCutsInsteadOfTheRectangle) {
  // The temporary pointer goes at the end of the statement; the line lives on in the drawing it
  // was appended to.
  addModel(line({-100, 0, 0}, {100, 0, 0}).get());
  OdDbPolylinePtr triangle = OdDbPolyline::createObject();
  const OdGePoint2d corners[3] = {{180, 140}, {220, 140}, {200, 160}};
  for (unsigned i = 0; i < 3; ++i) triangle->insertVertex(i, corners[i]);
  // Closing adds the side from (200, 160) back to (180, 140), without which the outline would have
  // no left boundary.
  triangle->setClosed(true);
  const OdDbObjectId clipId = append(db->idOfPaperSpaceBlock(), triangle.get());

  OdDbViewportPtr viewport = open(addViewport({200, 150, 0}, 100, 50));
  viewport->setClipEntity(clipId);
  ASSERT_TRUE(viewport->isNonRectClipOn());
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(viewport->explode(pieces), eOk);
  const std::vector<const OdDbLine*> lines = piecesOf<OdDbLine>(pieces);
  ASSERT_EQ(lines.size(), 1u);
  // At y 150, halfway up the triangle, its width has shrunk from 40 to 20, so x runs from 190 to
  // 210. The rectangle would have given 150 to 250.
  expectNear(lines[0]->startPointValue(), {190, 150, 0});
  expectNear(lines[0]->endPointValue(), {210, 150, 0});
}

TEST_F(ViewportExplodeTest, ViewCentreScaleAndTwistPlaceTheModel) {
  OdDbViewportPtr viewport = open(addViewport({200, 150, 0}, 100, 50));
  viewport->setViewCenter({10, 0});
  viewport->setViewHeight(25);  // two paper units per model unit
  const OdGeMatrix3d plain = odDbViewportModelToSheet(viewport.get());
  expectNear(OdGePoint3d(10, 0, 0).transformBy(plain), {200, 150, 0});
  // The point is 5 right of and 5 above the view centre, and the scale is 50 / 25 = 2, so it lands
  // at (200 + 10, 150 + 10).
  expectNear(OdGePoint3d(15, 5, 0).transformBy(plain), {210, 160, 0});

  viewport->setViewCenter({0, 0});
  viewport->setTwistAngle(M_PI / 2);
  // The matrix is a value computed from the settings at the time of the call, so it is asked for
  // again after the centre and twist change. The scale is still 2, which takes 5 along model x to
  // 10 up the sheet.
  const OdGeMatrix3d twisted = odDbViewportModelToSheet(viewport.get());
  // The twist turns the view's up direction onto model x.
  expectNear(OdGePoint3d(5, 0, 0).transformBy(twisted), {200, 160, 0});
}

TEST_F(ViewportExplodeTest, OverallViewportGivesCannotExplode) {
  // Gives the model something to show, so the refusal below is not due to an empty drawing.
  addModel(line({0, 0, 0}, {1, 1, 0}).get());
  OdRxObjectPtrArray pieces;
  pieces.append(OdRxObjectPtr(OdDbPoint::createObject().get()));  // must stay as it is
  OdDbViewportPtr sheet = open(overall);
  ASSERT_TRUE(sheet->isOverallViewport());
  EXPECT_EQ(sheet->explode(pieces), eCannotExplodeEntity);
  EXPECT_EQ(pieces.size(), 1u);
}

}  // namespace
