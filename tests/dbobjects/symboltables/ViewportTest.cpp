// Viewport entities: the property rules (refused sizes, render and shade plot modes, snap
// spacing, UCS axes), standard and custom scales, frozen layers, the overall viewport's
// answers, the frame it draws and its transform.
#include <variant>
#include "TablesTestSupport.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Checks viewport entities, their extended data and the paper geometry behind them against worked
// numbers. The setter, scale and frozen-layer tests use a free-standing viewport, while tests that
// need a sheet, a number or stored data append one with addViewport and reopen it by id through
// open. mviewChain builds the extended data fed in, xdataTexts shows what the viewport has stored
// and chainItems what a caller is handed. Order of appending matters, because the first viewport
// on the sheet is the overall one. The last two tests turn to plot settings and the rectangles
// worked out from them.
class ViewportTest : public PaperViewportsTest {
 protected:
  // Callers mostly use the returned handle as a temporary, so the object is closed again at the
  // end of the statement and the next open, in either mode, finds it free.
  static OdDbViewportPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbViewportPtr(id.openObject(mode));
  }
};

TEST_F(ViewportTest, SettersRefuseOrAdjustWhatTheyMust) {
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  // 1e-51 is positive and still refused, so the lower bound for a width is a small tolerance above
  // zero and not zero itself.
  EXPECT_EQ(codeOf([&] { viewport->setWidth(1e-51); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { viewport->setHeight(0.0); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { viewport->setViewHeight(-2.0); }), eInvalidInput);
  // A new viewport starts with width 0, a value its own setter would refuse, and the refused call
  // has left it there.
  EXPECT_EQ(viewport->width(), 0.0);

  viewport->setSnapIncrement(OdGeVector2d(2.0, 3.0));
  // The pair stands or falls as a whole: 1e-14 is too small for the y spacing, so the good 0.5 for
  // x is dropped with it and (2, 3) stays.
  viewport->setSnapIncrement(OdGeVector2d(0.5, 1e-14));  // ignored, no error
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(2.0, 3.0));

  // An unknown mode is not refused like a bad size; it falls back to 0 without an error, while 6
  // is kept as given.
  viewport->setRenderMode(9);
  EXPECT_EQ(viewport->renderMode(), 0);
  viewport->setRenderMode(6);
  EXPECT_EQ(viewport->renderMode(), 6);

  // The hidden-plot status bit follows the shade plot mode: 2 raises it, and a change to 3 must
  // clear it again, or the two would disagree.
  viewport->setShadePlot(2);
  EXPECT_TRUE(viewport->statusFlags() & OdDbViewportImpl::kHiddenPlot);
  viewport->setShadePlot(3);
  EXPECT_FALSE(viewport->statusFlags() & OdDbViewportImpl::kHiddenPlot);

  // The axes must be perpendicular. Here the dot product is 1*1 + 0*1 = 1, so the pair is refused;
  // a zero-length axis gets a different code, because it has no direction to test.
  EXPECT_EQ(codeOf([&] {
              viewport->setUcs(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(1, 1, 0));
            }),
            eInvalidAxis);
  EXPECT_EQ(codeOf([&] { viewport->setUcs(OdGePoint3d(), OdGeVector3d(), OdGeVector3d(0, 1, 0)); }),
            eInvalidInput);
  // Perpendicular axes of any usable length are accepted and stored as unit vectors: (0, 2, 0)
  // comes back as (0, 1, 0) and (-3, 0, 0) as (-1, 0, 0). The origin is not scaled.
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
  // The scale is height over view height, with the height fixed at 10. A view height of 40 gives
  // 1:4 and index 4, 5 gives 2:1 and index 14, and 120 gives 1:12 and index 30. 33 matches no
  // standard scale and answers 1.
  struct Case {
    double viewHeight;
    int index;
  } cases[] = {{40.0, 4}, {160.0, 8}, {10.0, 2}, {5.0, 14}, {120.0, 30}, {15360.0, 19}, {33.0, 1}};
  for (const Case& c : cases) {
    viewport->setViewHeight(c.viewHeight);
    EXPECT_EQ(viewport->standardScaleIndex(), c.index) << c.viewHeight;
  }
  // Several indexes can share one scale. 34 sets 1:1, yet the lookup above answers 2 for it, and
  // 29 sets 1:16, which is looked up as 8, so setting an index and reading it back need not give
  // the same number.
  viewport->setStandardScale(34);
  EXPECT_EQ(viewport->viewHeight(), 10.0);
  viewport->setStandardScale(29);
  EXPECT_EQ(viewport->viewHeight(), 160.0);
  // 1 is only an answer, meaning that no standard scale fits, and cannot be set; -1 and 35 lie
  // just outside the range.
  for (int refused : {1, -1, 35})
    EXPECT_EQ(codeOf([&] { viewport->setStandardScale(refused); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { viewport->setStandardScale(0); }), eNotImplementedYet);

  // A scale is stored by changing the view height and leaving the height alone: 10 / 0.5 = 20.
  viewport->setCustomScale(0.5);
  EXPECT_EQ(viewport->viewHeight(), 20.0);
  EXPECT_EQ(codeOf([&] { viewport->setCustomScale(1e-11); }), eInvalidInput);
  // Quotients beyond a double's range are held at 1e300.
  viewport->setHeight(1e300);
  // 1e300 / 1e-45 would be 1e345, which a double can't hold, so without the limit the scale would
  // come out as infinity.
  viewport->setViewHeight(1e-45);
  EXPECT_EQ(viewport->customScale(), 1e300);
}

TEST_F(ViewportTest, FrozenLayersKeepTheirOrderAndSkipRepeats) {
  // The ids of three tables stand in for layers. The list only compares and stores ids here, so
  // distinct ones are all the test needs.
  const OdDbObjectId a = db->idOfLayerTable(), b = db->idOfLinetypeTable(),
                     c = db->idOfBlockTable();
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->freezeLayersInViewport({b, c});
  // b is already in the list and keeps its first place, so only a is appended, which gives b, c, a
  // and not b, c, a, b.
  viewport->freezeLayersInViewport({a, b});
  OdDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen, (OdDbObjectIdArray{b, c, a}));
  EXPECT_TRUE(viewport->isLayerFrozenInViewport(a));
  viewport->thawAllLayersInViewport();
  EXPECT_FALSE(viewport->isLayerFrozenInViewport(a));
}

TEST_F(ViewportTest, OverallViewportAnswersForTheSheet) {
  // Appended first, so this one becomes the overall viewport; its size plays no part in the later
  // checks.
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId second = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
  const OdDbObjectId third = addViewport(OdGePoint3d(7, 6, 0), 2, 2);
  EXPECT_TRUE(open(overall)->isOverallViewport());
  EXPECT_FALSE(open(second)->isOverallViewport());
  EXPECT_EQ(open(second)->layoutIdOfOwner(), odDbPaperSpaceLayoutId(db.get()));
  // A viewport that was never appended has no owner block, so there is no layout to name and the
  // answer is a null id rather than an error.
  EXPECT_TRUE(OdDbViewport::createObject()->layoutIdOfOwner().isNull());

  OdGeExtents3d extents;
  // The overall viewport reports no extents of its own. The second, 2 by 2 around (2, 2), reaches
  // from (1, 1) to (3, 3).
  EXPECT_EQ(open(overall)->geometricExtents(extents), eNullExtents);
  ASSERT_EQ(open(second)->geometricExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(1, 1, 0));

  // Switching a viewport off leaves its number alone but makes numberIfOn answer -1. The overall
  // viewport is the exception and still answers 1 when off, and the second keeps 2 whatever the
  // others do.
  open(third, OdDb::kForWrite)->setOn(false);
  open(overall, OdDb::kForWrite)->setOn(false);
  EXPECT_EQ(open(third)->number(), 3);
  EXPECT_EQ(open(third)->numberIfOn(), -1);
  EXPECT_EQ(open(overall)->numberIfOn(), 1);
  EXPECT_EQ(open(second)->numberIfOn(), 2);
}

TEST_F(ViewportTest, FrameIsAnUnfilledRectangleOnTheSheet) {
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  // The centre lies at z = 3 on purpose: the frame must still be drawn at z = 0.
  const OdDbObjectId floating = addViewport(OdGePoint3d(5, 5, 3), 4, 2);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  log.nameId(db->idOfContinuousLinetype().stub(), "Continuous");
  EXPECT_TRUE(open(overall)->drawInWorld(&draw));
  EXPECT_TRUE(log.only({"drawPolygon"}).empty());

  EXPECT_TRUE(open(floating)->drawInWorld(&draw));
  // Centre (5, 5) with size 4 by 2 spans x from 3 to 7 and y from 4 to 6. The corners run
  // clockwise from the lower left, and the line type, weight and fill must be assigned before the
  // polygon they apply to.
  EXPECT_EQ(log.only({"drawPolygon", "assignLineType", "assignLineWeight", "assignFillType"}),
            (std::vector<std::string>{"assignLineType Continuous", "assignLineWeight 0",
                                      "assignFillType 2",
                                      "drawPolygon 4 (3,4,0) (3,6,0) (7,6,0) (7,4,0)"}));

  // Clipped by an entity, the viewport leaves its outline to that entity.
  log.lines.clear();
  {
    // The inner block ends the write handle before the viewport is opened for reading below. Clip
    // entity and status bit are set together, straight in the implementation object, so no setter
    // gets a chance to check that the entity is a fitting boundary.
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
  // The right-hand matrix acts first: the centre (5, 4) moves to (6, 5) and is then doubled to
  // (12, 10), while the size doubles from 4 by 2 to 8 by 4. The other order would give (11, 9).
  EXPECT_EQ(viewport->transformBy(OdGeMatrix3d::scaling(2.0) *
                                  OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0))),
            eOk);
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(12, 10, 0));
  EXPECT_EQ(viewport->width(), 8.0);
  EXPECT_EQ(viewport->height(), 4.0);

  OdGeMatrix3d flatten;  // onto the x axis: no height left
  // Indexes count from 0, so (1, 1) is the y scale of a matrix that starts as the identity. The
  // refusal has to come before any field is written, or the centre would already have dropped to y
  // = 0.
  flatten(1, 1) = 0.0;
  EXPECT_EQ(viewport->transformBy(flatten), eInvalidInput);
  EXPECT_EQ(viewport->height(), 4.0);
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(12, 10, 0));
}

// 1001 "ACAD", a 1000 item of another application's use, then an "MVIEW" group cut after
// `items` of its entries (all 28 and the lists when `items` is large).
OdResBufPtr mviewChain(std::size_t items, double viewHeight, double snapX, double snapY) {
  // The order of the items is the format: the reader tells values of the same code apart by
  // position alone, so an item added or moved here shifts the meaning of all those after it.
  std::vector<OdResBufPtr> list = {OdResBuf::newRb(1001, OdString(u"ACAD")),
                                   OdResBuf::newRb(1000, OdString(u"KEEP")),
                                   OdResBuf::newRb(1000, OdString(u"MVIEW")),
                                   OdResBuf::newRb(1002, OdString(u"{")),
                                   OdResBuf::newRb(1070, OdInt64(16)),
                                   OdResBuf::newRb(1010, OdGePoint3d(1, 2, 3)),  // target
                                   OdResBuf::newRb(1010, OdGePoint3d(0, 0, 1)),  // direction
                                   OdResBuf::newRb(1040, 0.5),                   // twist
                                   OdResBuf::newRb(1040, viewHeight),
                                   OdResBuf::newRb(1040, 7.0),
                                   OdResBuf::newRb(1040, 8.0),  // view centre
                                   OdResBuf::newRb(1040, 35.0),
                                   OdResBuf::newRb(1040, 0.0),
                                   OdResBuf::newRb(1040, 0.0),
                                   OdResBuf::newRb(1070, OdInt64(0x1)),  // perspective
                                   OdResBuf::newRb(1070, OdInt64(500)),
                                   OdResBuf::newRb(1070, OdInt64(1)),  // fast zoom
                                   OdResBuf::newRb(1070, OdInt64(3)),  // icon on, at origin
                                   OdResBuf::newRb(1070, OdInt64(1)),  // snap
                                   OdResBuf::newRb(1070, OdInt64(0)),
                                   OdResBuf::newRb(1070, OdInt64(0)),
                                   OdResBuf::newRb(1070, OdInt64(2)),
                                   OdResBuf::newRb(1040, 0.0),
                                   OdResBuf::newRb(1040, 0.0),
                                   OdResBuf::newRb(1040, 0.0),
                                   OdResBuf::newRb(1040, snapX),
                                   OdResBuf::newRb(1040, snapY),
                                   OdResBuf::newRb(1040, 4.0),
                                   OdResBuf::newRb(1040, 4.0),
                                   OdResBuf::newRb(1070, OdInt64(0)),
                                   OdResBuf::newRb(1002, OdString(u"{")),
                                   OdResBuf::newRb(1003, OdString(u"0")),
                                   OdResBuf::newRb(1003, OdString(u"NoSuchLayer")),
                                   OdResBuf::newRb(1002, OdString(u"}")),
                                   OdResBuf::newRb(1002, OdString(u"}"))};
  // The 3 covers the items up to and including "MVIEW". With items = 8 the group ends after the
  // view centre: the brace, 16, target, direction, twist, view height and the two centre
  // coordinates.
  list.resize(std::min(list.size(), items + 3));
  // Only the head is returned and the vector goes away, so from then on the rest of the chain is
  // kept alive by these links.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->setNext(list[i + 1].get());
  return list.front();
}

// The "ACAD" data as stored, without the group the viewport makes of its fields.
std::vector<std::string> xdataTexts(const OdDbObject* object) {
  // The call names the base class version to get past the viewport's own, which would put a fresh
  // "MVIEW" into the chain. Braces (1002) and layer names (1003) are left out of the result.
  std::vector<std::string> texts;
  OdResBufPtr chain =
      static_cast<OdDbViewportImpl*>(object->impl())->OdDbEntityImpl::buildXdataChain(u"ACAD");
  for (OdResBuf* item = chain.get(); item; item = item->next())
    if (item->restype() == 1000 || item->restype() == 1001)
      texts.push_back(item->getString().toUtf8());
  return texts;
}

TEST_F(ViewportTest, OlderFilesViewComesFromTheMviewGroup) {
  const OdDbObjectId id = addViewport(OdGePoint3d(5, 4, 0), 4, 2);
  OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
  auto* impl = static_cast<OdDbViewportImpl*>(viewport->impl());
  // What a file read leaves in the extended data, stored as it came.
  auto store = [impl](const OdResBufPtr& chain) {
    // Naming the base class matters here too: the viewport's own version would take the group
    // apart at once and leave takeMviewXdata nothing to find.
    impl->OdDbEntityImpl::setXdataFromChain(chain.get(), false, 16384, false);
  };
  // Values that differ from those in the chain, so that a group that was not read would show.
  impl->m_viewHeight = 9.0;
  impl->m_snapSpacing = OdGeVector2d(1, 1);
  store(mviewChain(100, 12.0, 0.25, 0.5));
  impl->takeMviewXdata(viewport.get());
  EXPECT_EQ(viewport->viewTargetPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(viewport->viewHeight(), 12.0);
  EXPECT_EQ(viewport->viewCenter(), OdGePoint2d(7, 8));
  EXPECT_EQ(viewport->lensLength(), 35.0);
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(0.25, 0.5));
  EXPECT_EQ(impl->m_circleSides, 500);
  EXPECT_EQ(impl->m_snapIsoPair, 2);
  // The bits come from the ones in the chain: perspective, fast zoom, both bits of the icon value
  // 3, and snap. The mask keeps the test to the low eleven bits.
  EXPECT_EQ(viewport->statusFlags() & 0x7FF, 0x1u | 0x20 | 0x40 | 0x80 | 0x100);
  OdDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  // Layer names are looked up in the drawing: "0" is found, and "NoSuchLayer" is skipped without
  // stopping the read.
  EXPECT_EQ(frozen, (OdDbObjectIdArray{db->idOfLayerZero()}));
  EXPECT_EQ(xdataTexts(viewport.get()), (std::vector<std::string>{"ACAD", "KEEP"}));

  // A zero view height and a negative snap spacing leave the fields as they were.
  store(mviewChain(100, 0.0, -2.0, 3.0));
  impl->takeMviewXdata(viewport.get());
  EXPECT_EQ(viewport->viewHeight(), 12.0);
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(0.25, 0.5));

  // A group cut after the view centre gives what it has; the data keeps what came before it.
  store(mviewChain(8, 20.0, 1.0, 1.0));
  // Cleared first, because the earlier reads already left (1, 2, 3) here and the check below would
  // otherwise pass without the cut group being read.
  impl->m_viewTarget = OdGePoint3d();
  impl->takeMviewXdata(viewport.get());
  EXPECT_EQ(viewport->viewTargetPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(viewport->viewHeight(), 20.0);
  EXPECT_EQ(viewport->lensLength(), 35.0);  // not in the cut group: unchanged
  EXPECT_EQ(xdataTexts(viewport.get()), (std::vector<std::string>{"ACAD", "KEEP"}));
}

// Codes and texts of a chain, texts only for string items.
std::vector<std::string> chainItems(const OdResBuf* chain) {
  std::vector<std::string> items;
  for (const OdResBuf* item = chain; item; item = item->next()) {
    std::string text = std::to_string(item->restype());
    if (std::holds_alternative<OdString>(item->value())) text += " " + item->getString().toUtf8();
    items.push_back(text);
  }
  return items;
}

TEST_F(ViewportTest, AcadExtendedDataCarriesTheMviewGroupOfTheFields) {
  const OdDbObjectId id = addViewport(OdGePoint3d(5, 4, 0), 4, 2);
  OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
  viewport->freezeLayersInViewport({db->idOfLayerZero()});
  viewport->setViewHeight(12.5);
  // The lower-case name still gets items headed "ACAD", so the match ignores case and the chain
  // carries the stored spelling.
  for (const OdString& app : {OdString(u"acad"), OdString()}) {
    const std::vector<std::string> items = chainItems(viewport->xdataForApplication(app).get());
    // One application item, "MVIEW", the 28 entries up to the brace that opens the layer list, one
    // layer name and two closing braces make 33. Another frozen layer would add one more and move
    // the closing braces.
    ASSERT_EQ(items.size(), 33u) << app.toUtf8();
    EXPECT_EQ(items[0], "1001 ACAD");
    EXPECT_EQ(items[1], "1000 MVIEW");
    EXPECT_EQ(items[3], "1070");
    EXPECT_EQ(items[29], "1002 {");
    EXPECT_EQ(items[30], "1003 0");
    EXPECT_EQ(items[32], "1002 }");
  }
  OdResBufPtr built = viewport->xdataForApplication(u"ACAD");
  EXPECT_EQ(built->next()->next()->next()->getInt16(), 16);
  EXPECT_TRUE(viewport->xdataForApplication(u"OTHER").isNull())
      << "another application's data only";

  // Stored "ACAD" items follow the group, which comes right after the application item.
  OdResBufPtr stored = OdResBuf::newRb(1001, OdString(u"ACAD"));
  // The new item's own handle ends with this statement, so the link has to hold the item from here
  // on.
  stored->setNext(OdResBuf::newRb(1000, OdString(u"KEEP")).get());
  viewport->setXData(stored.get());
  std::vector<std::string> items = chainItems(viewport->xdataForApplication(u"ACAD").get());
  // The 33 items from before plus "KEEP", which lands after the group's last brace although it was
  // stored directly behind the application item.
  ASSERT_EQ(items.size(), 34u);
  EXPECT_EQ(items[1], "1000 MVIEW");
  EXPECT_EQ(items[33], "1000 KEEP");

  // A given group sets the fields, replaces the frozen list and is not stored.
  viewport->thawAllLayersInViewport();
  viewport->freezeLayersInViewport({db->idOfLayerZero()});
  OdResBufPtr given = mviewChain(100, 0.0, -2.0, 3.0);
  given->last()->setNext(OdResBuf::newRb(1000, OdString(u"AFTER")).get());
  viewport->setXData(given.get());
  EXPECT_EQ(viewport->viewTargetPoint(), OdGePoint3d(1, 2, 3));
  // This path is less strict than takeMviewXdata, which passes over the same 0 and the same
  // negative snap spacing and keeps the old fields.
  EXPECT_EQ(viewport->viewHeight(), 0.0) << "the set operation takes the value as it comes";
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(-2.0, 3.0));
  OdDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen, (OdDbObjectIdArray{db->idOfLayerZero()}));
  // Only the group is cut out, so the items on both sides of it close up and stay in order.
  EXPECT_EQ(xdataTexts(viewport.get()), (std::vector<std::string>{"ACAD", "KEEP", "AFTER"}));
  EXPECT_EQ(chainItems(given.get()).size(), 36u) << "the caller's chain is left alone";

  // Snap items (0, 5) change nothing; a group cut short keeps what it gave.
  viewport->setXData(mviewChain(100, 3.0, 0.0, 5.0).get());
  // A zero in either snap item drops the pair, while the negative spacing set before was taken.
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(-2.0, 3.0));
  viewport->setXData(mviewChain(8, 20.0, 1.0, 1.0).get());
  EXPECT_EQ(viewport->viewHeight(), 20.0);
  EXPECT_EQ(xdataTexts(viewport.get()), (std::vector<std::string>{"ACAD", "KEEP"}));
}

TEST_F(ViewportTest, PaperGeometryAndTheOverallViewportOfANewLayout) {
  // Paper limits from (0, 0) to (100, 50), given as DXF groups with x under 10 and y under 20.
  const std::vector<OdDxfGroup> min = {OdDxfGroup(10, 0.0), OdDxfGroup(20, 0.0)};
  const std::vector<OdDxfGroup> max = {OdDxfGroup(10, 100.0), OdDxfGroup(20, 50.0)};
  ASSERT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$PLIMMIN", min), eOk);
  ASSERT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$PLIMMAX", max), eOk);
  OdDbPlotSettingsPtr layout =
      OdDbPlotSettingsPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite));
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  odFitOverallViewportToPaper(layout.get(), db.get(), viewport.get());
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(50, 25, 0));
  // The viewport is centred on the limits and made 1.058 times as large: 100 gives 105.8 and 50
  // gives 52.9. The view height equals the height, so the sheet is seen at 1:1.
  EXPECT_DOUBLE_EQ(viewport->width(), 105.8);
  EXPECT_DOUBLE_EQ(viewport->height(), 52.9);
  EXPECT_DOUBLE_EQ(viewport->viewHeight(), 52.9);

  OdDbPlotSettingsImpl* s = odDbPlotSettingsForWrite(layout.get());
  s->m_paperWidth = 254.0;
  s->m_paperHeight = 508.0;
  s->m_leftMargin = s->m_bottomMargin = s->m_rightMargin = s->m_topMargin = 25.4;
  s->m_plotOrigin = OdGePoint2d(25.4, 0.0);
  s->m_plotPaperUnits = 0;
  s->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, true);
  s->m_standardScaleFactor = 1.0;
  // Inches: 10 x 20 with 1-inch margins, shifted one inch left by the plot origin.
  OdDbPaperGeometry geometry = odPlotSettingsPaperGeometry(layout.get());
  // The low corner is minus the margin minus the plot origin: x = -1 - 1 = -2 and y = -1 - 0 = -1.
  // Adding the 10 by 20 sheet gives (8, 19), and the printable area lies one margin inside on each
  // side.
  EXPECT_EQ(geometry.paper[0], OdGePoint2d(-2, -1));
  EXPECT_EQ(geometry.paper[2], OdGePoint2d(8, 19));
  EXPECT_EQ(geometry.printable[0], OdGePoint2d(-1, 0));
  EXPECT_EQ(geometry.printable[2], OdGePoint2d(7, 18));
  // A quarter turn lays the sheet on its side.
  s->m_plotRotation = 1;
  // The sheet is now 20 by 10 and the plot origin's inch counts along y, so the low corner is (-1,
  // -2) and the high one (19, 8).
  EXPECT_EQ(odPlotSettingsPaperGeometry(layout.get()).paper[2], OdGePoint2d(19, 8));
  // A scale of 0 leaves only the paper image origin.
  s->m_standardScaleFactor = 0.0;
  // 25.4 and 50.8 mm are 1 and 2 inches, taken with the sign reversed. Every corner falls on that
  // point, and the quarter turn still in force does not swap the two values.
  s->m_paperImageOrigin = OdGePoint2d(25.4, 50.8);
  geometry = odPlotSettingsPaperGeometry(layout.get());
  EXPECT_EQ(geometry.paper[0], OdGePoint2d(-1, -2));
  EXPECT_EQ(geometry.paper[2], OdGePoint2d(-1, -2));
  OdGeExtents3d extents;
  odLayoutPaperExtents(layout.get(), extents);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-1, -2, 0));
}

TEST_F(ViewportTest, EachPlotRotationTurnsTheMarginsAndTheOriginOnTheSheet) {
  OdDbPlotSettingsPtr layout =
      OdDbPlotSettingsPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite));
  OdDbPlotSettingsImpl* s = odDbPlotSettingsForWrite(layout.get());
  // Millimetres at 1:1, every margin different, so that a margin on the wrong side shows.
  s->m_paperWidth = 420.0;
  s->m_paperHeight = 297.0;
  s->m_leftMargin = 60.0;
  s->m_bottomMargin = 10.0;
  s->m_rightMargin = 5.0;
  s->m_topMargin = 40.0;
  s->m_plotOrigin = OdGePoint2d(30.0, 10.0);
  s->m_plotPaperUnits = 1;
  // With the flag off the scale comes from the custom numerator and denominator, here 1 / 1,
  // instead of the standard factor.
  s->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, false);
  s->m_customScaleNumerator = s->m_customScaleDenominator = 1.0;
  // Corner 0 of each rectangle is its low one and corner 2 the high one, whatever the rotation.
  struct Turn {
    OdInt16 rotation;
    OdGePoint2d paperLow, paperHigh, printableLow, printableHigh;
  };
  // Unturned, the low corner is (-60 - 30, -10 - 10) = (-90, -20). A quarter turn brings the top
  // margin to the left and swaps the origin: (-40 - 10, -60 - 30) = (-50, -90). A half turn starts
  // from the right and top margins: (-5 - 30, -40 - 10) = (-35, -50). In each row the printable
  // area starts at minus the origin, swapped for odd turns.
  const Turn turns[] = {
      {0, {-90, -20}, {330, 277}, {-30, -10}, {325, 237}},
      {1, {-50, -90}, {247, 330}, {-10, -30}, {237, 325}},
      {2, {-35, -50}, {385, 247}, {-30, -10}, {325, 237}},
      {3, {-20, -35}, {277, 385}, {-10, -30}, {237, 325}},
      {7, {-90, -20}, {330, 277}, {-30, -10}, {325, 237}},  // unknown: as no turn
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.rotation);
    s->m_plotRotation = turn.rotation;
    const OdDbPaperGeometry geometry = odPlotSettingsPaperGeometry(layout.get());
    EXPECT_EQ(geometry.paper[0], turn.paperLow);
    EXPECT_EQ(geometry.paper[2], turn.paperHigh);
    EXPECT_EQ(geometry.printable[0], turn.printableLow);
    EXPECT_EQ(geometry.printable[2], turn.printableHigh);
  }
}

}  // namespace
