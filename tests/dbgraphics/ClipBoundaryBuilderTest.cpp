// A viewport's clip outline: polylines collected into loops (open pieces joined end to start),
// the centre line of a wide polyline, the edge of a mesh, and the rectangle when the viewport
// is not clipped by an entity.
#include <vector>
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/graphics/ClippingBoundaryBuilder.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/OdGiModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsLayoutHelper.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

using Points = std::vector<OdGePoint3d>;

struct Collected {
  std::vector<int> counts;
  Points points;
};

Collected collect(const std::vector<Points>& polylines) {
  Collected out;
  ClippingBoundaryBuilder::Loops loops(out.counts, out.points);
  for (const Points& p : polylines) loops.addPolyline(OdInt32(p.size()), p.data());
  return out;
}

TEST(ClipLoopsTest, PolylinesBecomeLoops) {
  const OdGePoint3d a(0, 0, 0), b(10, 0, 0), c(10, 10, 0), d(0, 10, 0);
  struct Case {
    const char* name;
    std::vector<Points> polylines;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {"two open halves meeting end to start", {{a, b, c}, {c, d, a}}, {5}},
      {"a closed loop after a closed loop", {{a, b, c, a}, {a, c, d, a}}, {4, 4}},
      {"an open piece not starting at the last end", {{a, b, c}, {d, a}}, {3, 2}},
      {"a single point is no polyline", {{a}, {a, b}}, {2}},
  };
  for (const Case& c0 : cases) {
    SCOPED_TRACE(c0.name);
    const Collected got = collect(c0.polylines);
    EXPECT_EQ(got.counts, c0.counts);
    std::size_t total = 0;
    for (int n : got.counts) total += std::size_t(n);
    EXPECT_EQ(got.points.size(), total);
  }
}

TEST(ClipLoopsTest, MeshGivesItsOuterEdgeWithoutCrossing) {
  Collected out;
  ClippingBoundaryBuilder::Loops loops(out.counts, out.points);
  const OdGePoint3d grid[4] = {{0, 0, 0}, {0, 5, 0}, {5, 0, 0}, {5, 5, 0}};  // 2 by 2
  loops.drawMesh(2, 2, grid);
  ASSERT_EQ(out.counts, std::vector<int>{5});
  const Points expected = {grid[0], grid[1], grid[3], grid[2], grid[0]};
  EXPECT_EQ(out.points, expected);
}

class ViewportClipLoopsTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    odLoadGiModule();  // the builder is a vectorizer
    db = newDatabase();
  }
  void TearDown() override {
    db.release();
    odReleaseGiModule();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr block(blockId.openObject(OdDb::kForWrite));
    return block->appendOdDbEntity(entity);
  }
  OdDbViewportPtr viewport20By10() {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setWidth(20);
    viewport->setHeight(10);
    const OdDbObjectId id = append(db->idOfPaperSpaceBlock(), viewport.get());
    return OdDbViewportPtr(id.openObject(OdDb::kForWrite));
  }
  OdDbDatabasePtr db;
};

TEST_F(ViewportClipLoopsTest, UnclippedViewportGivesItsRectangle) {
  OdDbViewportPtr viewport = viewport20By10();
  std::vector<int> counts;
  Points points;
  EXPECT_TRUE(odGetViewportClipLoops(viewport.get(), counts, points));
  EXPECT_EQ(counts, std::vector<int>{4});
  const Points expected = {{-10, -5, 0}, {-10, 5, 0}, {10, 5, 0}, {10, -5, 0}};
  EXPECT_EQ(points, expected);
}

TEST_F(ViewportClipLoopsTest, WidePolylineClipGivesItsCentreLine) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {8, 0}, {8, 4}, {0, 4}};
  for (unsigned i = 0; i < 4; ++i) outline->insertVertex(i, corners[i]);
  outline->setClosed(true);
  outline->setConstantWidth(2.0);
  const OdDbObjectId clipId = append(db->idOfPaperSpaceBlock(), outline.get());
  outline.release();

  OdDbViewportPtr viewport = viewport20By10();
  viewport->setClipEntity(clipId);
  ASSERT_TRUE(viewport->isNonRectClipOn());
  std::vector<int> counts;
  Points points;
  EXPECT_TRUE(odGetViewportClipLoops(viewport.get(), counts, points));
  ASSERT_EQ(counts, std::vector<int>{5});  // four sides joined into one loop
  const Points expected = {{0, 0, 0}, {8, 0, 0}, {8, 4, 0}, {0, 4, 0}, {0, 0, 0}};
  EXPECT_EQ(points, expected);
}

// The outline is collected from its entity whatever the state of the entity's layer: a layer that
// is off hides the entity, not the clip.
TEST_F(ViewportClipLoopsTest, ClipEntityOnAHiddenLayerStillGivesItsOutline) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[3] = {{0, 0}, {8, 0}, {4, 4}};
  for (unsigned i = 0; i < 3; ++i) outline->insertVertex(i, corners[i]);
  outline->setClosed(true);
  const OdDbObjectId clipId = append(db->idOfPaperSpaceBlock(), outline.get());
  const OdDbObjectId layerId = outline->layerId();
  outline.release();
  OdDbViewportPtr viewport = viewport20By10();
  viewport->setClipEntity(clipId);
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "off");
    {
      OdDbLayerTableRecordPtr layer(layerId.openObject(OdDb::kForWrite));
      layer->setIsOff(!frozen);
      layer->setIsFrozen(frozen);
    }
    std::vector<int> counts;
    Points points;
    EXPECT_TRUE(odGetViewportClipLoops(viewport.get(), counts, points));
    EXPECT_EQ(counts, std::vector<int>{4});
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), OdGePoint3d(0, 0, 0));
  }
}

}  // namespace

namespace {

// A paper layout's viewport clipped by a triangle: its view is clipped to the triangle as the
// sheet lies on the device, the rectangle's views are left to the device; picking a view at a
// point follows the same outline.
TEST_F(ViewportClipLoopsTest, PaperSetUpClipsTheViewportViewToItsOutline) {
  db->setTILEMODE(false);
  OdDbPolylinePtr triangle = OdDbPolyline::createObject();
  const OdGePoint2d corners[3] = {{0, 0}, {10, 0}, {5, 8}};
  for (unsigned i = 0; i < 3; ++i) triangle->insertVertex(i, corners[i]);
  triangle->setClosed(true);
  const OdDbObjectId clipId = append(db->idOfPaperSpaceBlock(), triangle.get());
  triangle.release();
  const auto addViewport = [&](const OdGePoint3d& centre, double w, double h) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(centre);
    viewport->setWidth(w);
    viewport->setHeight(h);
    viewport->setViewHeight(h);
    viewport->setViewCenter(OdGePoint2d(centre.x, centre.y));
    return append(db->idOfPaperSpaceBlock(), viewport.get());
  };
  const OdDbObjectId sheetId = addViewport(OdGePoint3d(5, 4, 0), 10, 8);  // the sheet's own
  const OdDbObjectId clipped = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  addViewport(OdGePoint3d(8, 7, 0), 2, 2);
  OdDbViewportPtr(clipped.openObject(OdDb::kForWrite))->setClipEntity(clipId);

  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  OdDbBaseDatabasePEPtr pe(db->isA()->getX(OdDbBaseDatabasePE::desc()));
  OdGsDevicePtr helper = pe->setupActiveLayoutDevice(device.get(), &context);
  helper->onSize(OdGsDCRect(0, 100, 80, 0));  // as the converter sizes it
  helper->update();
  ASSERT_EQ(device->numViews(), 3);
  const auto& overall = static_cast<const OdGsViewImpl&>(*device->viewAt(0));
  const auto& view = static_cast<const OdGsViewImpl&>(*device->viewAt(1));
  std::vector<int> counts;
  std::vector<OdGePoint2d> points;
  view.clipRegion(counts, points);
  ASSERT_EQ(counts, std::vector<int>{4});  // the closed triangle
  const OdGeMatrix3d toDevice = overall.worldToDeviceMatrix();
  for (int i = 0; i < 3; ++i) {
    const OdGePoint3d expected = toDevice * OdGePoint3d(corners[i].x, corners[i].y, 0);
    EXPECT_NEAR(points[i].x, expected.x, 1e-9);
    EXPECT_NEAR(points[i].y, expected.y, 1e-9);
  }
  static_cast<const OdGsViewImpl&>(*device->viewAt(2)).clipRegion(counts, points);
  EXPECT_TRUE(counts.empty());

  // A point activates the last view holding it, the clipped one only inside its outline; a
  // point in no viewport view activates the sheet's.
  auto* layoutHelper = static_cast<OdGsPaperLayoutHelper*>(helper.get());
  struct Case {
    OdGePoint2d sheet;
    int view;
  };
  for (const Case& c : {Case{{5, 2}, 1}, Case{{8.5, 7.5}, 2}, Case{{0.5, 7.5}, 0}}) {
    SCOPED_TRACE(c.view);
    const OdGePoint3d p = toDevice * OdGePoint3d(c.sheet.x, c.sheet.y, 0);
    EXPECT_TRUE(layoutHelper->setActiveViewAtPoint(OdGePoint2d(p.x, p.y)));
    EXPECT_EQ(layoutHelper->activeView(), device->viewAt(c.view));
  }

  // The outline is not used when its entity's layer is frozen, or when the sheet's viewport
  // freezes the clipped viewport's layer: the view keeps its rectangle.
  const auto clipCountsAfterSetUp = [&] {
    auto fresh = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
    OdGsDevicePtr made = pe->setupActiveLayoutDevice(fresh.get(), &context);
    made->onSize(OdGsDCRect(0, 100, 80, 0));
    made->update();
    std::vector<int> loops;
    std::vector<OdGePoint2d> corners;
    static_cast<const OdGsViewImpl&>(*fresh->viewAt(1)).clipRegion(loops, corners);
    return loops;
  };
  const OdDbObjectId layerId = OdDbEntityPtr(clipId.openObject())->layerId();
  OdDbLayerTableRecordPtr(layerId.openObject(OdDb::kForWrite))->setIsFrozen(true);
  EXPECT_TRUE(clipCountsAfterSetUp().empty());
  OdDbLayerTableRecordPtr(layerId.openObject(OdDb::kForWrite))->setIsFrozen(false);
  EXPECT_EQ(clipCountsAfterSetUp(), std::vector<int>{4});
  const OdDbObjectId ownLayer = OdDbEntityPtr(clipped.openObject())->layerId();
  OdDbViewportPtr(sheetId.openObject(OdDb::kForWrite))->freezeLayersInViewport({ownLayer});
  EXPECT_TRUE(clipCountsAfterSetUp().empty());
  context.bindDatabase(nullptr, false);
}

}  // namespace
