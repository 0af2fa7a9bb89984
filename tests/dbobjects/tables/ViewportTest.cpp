// Viewport entities: the property rules (refused sizes, render and shade plot modes, snap
// spacing, UCS axes), standard and custom scales, frozen layers, the overall viewport's
// answers, the frame it draws and its transform.
#include "TablesTestSupport.h"
#include "db/tables/OdDbLayout.h"
#include "db/tables/OdDbViewport.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Checks viewport entities in a fresh drawing for each test. SetUp makes the drawing, addViewport
// appends a viewport to its paper space block and returns the id, and open turns that id back into
// a handle. Tests of plain properties use a viewport that belongs to no drawing. The first
// viewport appended counts as the overall one, so the order of the addViewport calls is part of a
// test's input.
class ViewportTest : public TablesDbTest {
 protected:
  void SetUp() override {
    // The base class sets up first, because newDatabase may only be called on a fixture that is
    // ready.
    TablesDbTest::SetUp();
    db = newDatabase();
  }
  void TearDown() override {
    // The drawing is let go before the base class tears down, the reverse of the order in SetUp.
    db.release();
    TablesDbTest::TearDown();
  }
  // The fields are set before the append, and width and height must be sizes the setters accept.
  // Both handles end with the call, so the returned id can be opened again in either mode.
  OdDbObjectId addViewport(const OdGePoint3d& center, double width, double height) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(center);
    viewport->setWidth(width);
    viewport->setHeight(height);
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    return paper->appendOdDbEntity(viewport.get());
  }
  static OdDbViewportPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbViewportPtr(id.openObject(mode));
  }

  OdDbDatabasePtr db;
};

TEST_F(ViewportTest, SettersRefuseOrAdjustWhatTheyMust) {
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  EXPECT_EQ(codeOf([&] { viewport->setWidth(1e-51); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { viewport->setHeight(0.0); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { viewport->setViewHeight(-2.0); }), eInvalidInput);
  // The refused width leaves the initial 0 in place, although the setters themselves would not
  // take a 0.
  EXPECT_EQ(viewport->width(), 0.0);

  viewport->setSnapIncrement(OdGeVector2d(2.0, 3.0));
  // One spacing that is too small drops the pair, so x stays 2 and does not become 0.5.
  viewport->setSnapIncrement(OdGeVector2d(0.5, 1e-14));  // ignored, no error
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(2.0, 3.0));

  // 9 is out of range and becomes 0 quietly, where a bad size gives an error.
  viewport->setRenderMode(9);
  EXPECT_EQ(viewport->renderMode(), 0);
  viewport->setRenderMode(6);
  EXPECT_EQ(viewport->renderMode(), 6);

  viewport->setShadePlot(2);
  EXPECT_TRUE(viewport->statusFlags() & OdDbViewportImpl::kHiddenPlot);
  viewport->setShadePlot(3);
  EXPECT_FALSE(viewport->statusFlags() & OdDbViewportImpl::kHiddenPlot);

  // (1, 0, 0) and (1, 1, 0) are 45 degrees apart, and the axes must be perpendicular. Accepted
  // axes are brought to length 1.
  EXPECT_EQ(codeOf([&] {
              viewport->setUcs(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(1, 1, 0));
            }),
            eInvalidAxis);
  EXPECT_EQ(codeOf([&] { viewport->setUcs(OdGePoint3d(), OdGeVector3d(), OdGeVector3d(0, 1, 0)); }),
            eInvalidInput);
  viewport->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 2, 0), OdGeVector3d(-3, 0, 0));
  OdGePoint3d origin;
  OdGeVector3d x, y;
  viewport->getUcs(origin, x, y);
  EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(x, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(y, OdGeVector3d(-1, 0, 0));
}

TEST_F(ViewportTest, StandardAndCustomScales) {
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setHeight(10.0);
  // Each index belongs to 10 / viewHeight: 160 is 1:16 and gives 8, 15360 is 1:1536 and gives 19.
  // 33 fits no standard scale and gives 1.
  struct Case {
    double viewHeight;
    int index;
  } cases[] = {{40.0, 4}, {160.0, 8}, {10.0, 2}, {5.0, 14}, {120.0, 30}, {15360.0, 19}, {33.0, 1}};
  for (const Case& c : cases) {
    viewport->setViewHeight(c.viewHeight);
    EXPECT_EQ(viewport->standardScaleIndex(), c.index) << c.viewHeight;
  }
  // Indexes 34 and 29 set 1:1 and 1:16, scales that the lookup reports as 2 and 8, so an index set
  // here is not always the one read back.
  viewport->setStandardScale(34);
  EXPECT_EQ(viewport->viewHeight(), 10.0);
  viewport->setStandardScale(29);
  EXPECT_EQ(viewport->viewHeight(), 160.0);
  for (int refused : {1, -1, 35})
    EXPECT_EQ(codeOf([&] { viewport->setStandardScale(refused); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { viewport->setStandardScale(0); }), eNotImplementedYet);

  // Only the view height changes: 10 / 0.5 = 20.
  viewport->setCustomScale(0.5);
  EXPECT_EQ(viewport->viewHeight(), 20.0);
  EXPECT_EQ(codeOf([&] { viewport->setCustomScale(1e-11); }), eInvalidInput);
  // Quotients beyond a double's range are held at 1e300.
  viewport->setHeight(1e300);
  viewport->setViewHeight(1e-45);
  EXPECT_EQ(viewport->customScale(), 1e300);
}

TEST_F(ViewportTest, FrozenLayersKeepTheirOrderAndSkipRepeats) {
  // Table ids are enough here, since the list is checked for order and repeats and not for real
  // layers.
  const OdDbObjectId a = db->idOfLayerTable(), b = db->idOfLinetypeTable(),
                     c = db->idOfBlockTable();
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->freezeLayersInViewport({b, c});
  // The repeated b keeps its place and only a is added at the end.
  viewport->freezeLayersInViewport({a, b});
  OdDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen, (OdDbObjectIdArray{b, c, a}));
  EXPECT_TRUE(viewport->isLayerFrozenInViewport(a));
  viewport->thawAllLayersInViewport();
  EXPECT_FALSE(viewport->isLayerFrozenInViewport(a));
}

TEST_F(ViewportTest, OverallViewportAnswersForTheSheet) {
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId second = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
  const OdDbObjectId third = addViewport(OdGePoint3d(7, 6, 0), 2, 2);
  EXPECT_TRUE(open(overall)->isOverallViewport());
  EXPECT_FALSE(open(second)->isOverallViewport());
  EXPECT_EQ(open(second)->layoutIdOfOwner(), odDbPaperSpaceLayoutId(db.get()));
  EXPECT_TRUE(OdDbViewport::createObject()->layoutIdOfOwner().isNull());

  OdGeExtents3d extents;
  EXPECT_EQ(open(overall)->geometricExtents(extents), eNullExtents);
  ASSERT_EQ(open(second)->geometricExtents(extents), eOk);
  // Half of the 2 by 2 size taken from the centre (2, 2).
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(1, 1, 0));

  // numberIfOn turns to -1 for the third viewport, but the overall one goes on answering 1 when it
  // is off.
  open(third, OdDb::kForWrite)->setOn(false);
  open(overall, OdDb::kForWrite)->setOn(false);
  EXPECT_EQ(open(third)->number(), 3);
  EXPECT_EQ(open(third)->numberIfOn(), -1);
  EXPECT_EQ(open(overall)->numberIfOn(), 1);
  EXPECT_EQ(open(second)->numberIfOn(), 2);
}

TEST_F(ViewportTest, FrameIsAnUnfilledRectangleOnTheSheet) {
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId floating = addViewport(OdGePoint3d(5, 5, 3), 4, 2);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  log.nameId(db->idOfContinuousLinetype().stub(), "Continuous");
  EXPECT_TRUE(open(overall)->drawInWorld(&draw));
  EXPECT_TRUE(log.only({"drawPolygon"}).empty());

  EXPECT_TRUE(open(floating)->drawInWorld(&draw));
  // x runs over 5 ± 2 and y over 5 ± 1, and the centre's z of 3 is flattened to 0.
  EXPECT_EQ(log.only({"drawPolygon", "assignLineType", "assignLineWeight", "assignFillType"}),
            (std::vector<std::string>{"assignLineType Continuous", "assignLineWeight 0",
                                      "assignFillType 2",
                                      "drawPolygon 4 (3,4,0) (3,6,0) (7,6,0) (7,4,0)"}));

  // Clipped by an entity, the viewport leaves its outline to that entity.
  log.lines.clear();
  {
    // This write handle has to end with the block, before the viewport is opened for reading. The
    // clip needs both the entity id and the status bit.
    OdDbViewportPtr viewport = open(floating, OdDb::kForWrite);
    auto* impl = static_cast<OdDbViewportImpl*>(viewport->impl());
    impl->m_clipEntityId = overall;
    impl->m_status |= OdDbViewportImpl::kNonRectangularClip;
  }
  open(floating)->drawInWorld(&draw);
  EXPECT_TRUE(log.only({"drawPolygon"}).empty());
}

TEST_F(ViewportTest, TransformMovesTheSheetRectangleOrRefusesToCollapseIt) {
  const OdDbObjectId id = addViewport(OdGePoint3d(5, 4, 0), 4, 2);
  OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
  // The translation acts before the scaling: (5, 4) goes to (6, 5) and then to (12, 10).
  EXPECT_EQ(viewport->transformBy(OdGeMatrix3d::scaling(2.0) *
                                  OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0))),
            eOk);
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(12, 10, 0));
  EXPECT_EQ(viewport->width(), 8.0);
  EXPECT_EQ(viewport->height(), 4.0);

  OdGeMatrix3d flatten;  // onto the x axis: no height left
  // Clears the y scale, which would leave a height of 0. The transform is refused as a whole, so
  // centre and size keep their values.
  flatten(1, 1) = 0.0;
  EXPECT_EQ(viewport->transformBy(flatten), eInvalidInput);
  EXPECT_EQ(viewport->height(), 4.0);
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(12, 10, 0));
}

}  // namespace
