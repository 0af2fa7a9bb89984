// The drawing-view objects: registered by their module under their names, drawn only in their
// own viewport unless they lie in paper space, the complex entity's second groups drawn and its
// six groups kept through DWG, nothing made by exploding them, and what saving in another
// format than DWG does with them.
#include <gtest/gtest.h>
#include <cmath>
#include "BlockRefTestSupport.h"
#include "db/entities/sections/OdIdViewObjModule.h"
#include "db/entities/sections/OdIdViewObjects.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdRxClass.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// The static map lets the module be loaded by name from within the test program, and the closing
// macro marks the end of the table.
const OdStaticModuleEntry kIdViewModules[] = {
    ODRX_STATIC_MODULE_ENTRY("AcIdViewObj", TD_IdViewObjModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

class IdViewObjectsTest : public BlockRefTest {
 protected:
  // The map has to be registered before the load, which looks the module up in it. If the load
  // fails, the fatal assertion keeps the test body from running against classes that do not exist.
  void SetUp() override {
    BlockRefTest::SetUp();
    odrxInitStaticModuleMap(kIdViewModules);
    ASSERT_FALSE(odrxLoadModule(kIdViewObjModuleName, false).isNull());
  }
  // The module is unloaded while the base fixture's state still stands, the reverse of the set-up
  // order.
  void TearDown() override {
    odrxUnloadModule(kIdViewObjModuleName);
    BlockRefTest::TearDown();
  }

  // The block is open for write only inside this function: the smart pointer closes it on return,
  // so later draws and appends can open it again.
  OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr block(blockId.openObject(OdDb::kForWrite));
    return block->appendOdDbEntity(entity);
  }

  // What the entity draws: in the world (and whether it is done there), then in a viewport.
  struct Drawn {
    bool doneInWorld = false;
    std::vector<std::string> world, viewport;
  };
  // Both passes are run whatever the world pass answers, so a test has to look at doneInWorld to
  // know whether a viewport pass was wanted. Each pass has its own log, which shows in which of
  // them a primitive was drawn. A null viewport id is accepted for entities that belong to no
  // viewport.
  Drawn draw(const OdDbObjectId& id, const OdDbObjectId& viewport) {
    OdDbObjectPtr entity = id.openObject();
    Drawn drawn;
    KxDrawLog worldLog, viewportLog;
    KxRecordingWorldDraw world(worldLog);
    KxRecordingTraits traits(viewportLog);
    KxRecordingViewportDraw inViewport(viewportLog, traits);
    // This is the id that a view entity's own viewportId is matched against.
    inViewport.setViewportEntityId(viewport.stub());
    drawn.doneInWorld = entity->drawInWorld(&world);
    entity->drawInViewport(&inViewport);
    // Only these primitives are kept, so calls that set colours or other traits do not disturb the
    // comparisons.
    const std::vector<std::string> names = {"drawPolyline", "drawCircle", "drawCircularArc"};
    drawn.world = worldLog.only(names);
    drawn.viewport = viewportLog.only(names);
    return drawn;
  }
};

TEST_F(IdViewObjectsTest, TheModuleRegistersTheNineClassesUnderTheirNames) {
  // The parent column matters for drawing and saving: six of the classes extend an ordinary
  // entity, so they can fall back on its behaviour, while the complex entity stands directly under
  // the entity class and the last two are plain objects.
  const struct {
    const OdChar* name;
    const OdChar* dxfName;
    const OdChar* parent;
  } classes[] = {
      {u"AcIdViewLine", u"ACIDVIEWLINE", u"AcDbLine"},
      {u"AcIdViewArc", u"ACIDVIEWARC", u"AcDbArc"},
      {u"AcIdViewCircle", u"ACIDVIEWCIRCLE", u"AcDbCircle"},
      {u"AcIdViewEllipse", u"ACIDVIEWELLIPSE", u"AcDbEllipse"},
      {u"AcIdViewSpline", u"ACIDVIEWSPLINE", u"AcDbSpline"},
      {u"AcIdBlockReference", u"ACIDBLOCKREFERENCE", u"AcDbBlockReference"},
      {u"AcIdComplexEntity", u"ACIDCOMPLEXENTITY", u"AcDbEntity"},
      {u"AcIdVersion", u"ACIDVERSION", u"AcDbObject"},
      {u"AcIdObjectToNotify", u"ACIDOBJECTTONOTIFY", u"AcDbObject"},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    OdRxClassPtr cls = odrxFindClass(OdString(c.name));
    ASSERT_FALSE(cls.isNull());
    EXPECT_EQ(cls->dxfName(), OdString(c.dxfName));
    EXPECT_EQ(cls->parent()->name(), OdString(c.parent));
    // A result of 0 means the application name begins with this text. Whatever follows it is left
    // open.
    EXPECT_EQ(cls->appName().find(OdString(u"AcIdViewObj")), 0);
    EXPECT_FALSE(cls->create().isNull());
  }
  // Unloading has to take the class descriptors out of the registry, which is checked for one
  // entity class and one object class.
  odrxUnloadModule(kIdViewObjModuleName);
  EXPECT_TRUE(odrxFindClass(u"AcIdViewLine").isNull());
  EXPECT_TRUE(odrxFindClass(u"AcIdVersion").isNull());
  // Loaded once more so that the unload in TearDown finds the module in place.
  ASSERT_FALSE(odrxLoadModule(kIdViewObjModuleName, false).isNull());
}

// A view line of model space that names the second viewport shows there only; one in paper
// space is an ordinary line of the layout, whatever viewport it names.
TEST_F(IdViewObjectsTest, AViewEntityDrawsInItsOwnViewportOrAsItsBaseInPaperSpace) {
  const OdDbObjectId first = append(m_db->idOfPaperSpaceBlock(), OdDbViewport::createObject());
  const OdDbObjectId second = append(m_db->idOfPaperSpaceBlock(), OdDbViewport::createObject());
  // Each line made here names the second viewport, whichever block it goes into, so the block is
  // the one thing that differs between the two cases.
  const auto viewLine = [&](const OdDbObjectId& block) {
    OdSmartPtr<OdIdViewLine> line = OdIdViewLine::createObject();
    line->setStartPointValue(OdGePoint3d(1, 2, 0));
    line->setEndPointValue(OdGePoint3d(5, 2, 0));
    line->viewportId = second;
    return append(block, line.get());
  };
  const OdDbObjectId inModel = viewLine(m_db->idOfModelSpaceBlock());
  const std::string segment = "drawPolyline 2 (1,2,0) (5,2,0) n(0,0,1) m-1";
  Drawn drawn = draw(inModel, second);
  // The answer false asks for a viewport pass, and nothing may reach the world log, or the line
  // would show in all viewports.
  EXPECT_FALSE(drawn.doneInWorld);
  EXPECT_TRUE(drawn.world.empty());
  EXPECT_EQ(drawn.viewport, std::vector<std::string>{segment});
  // The same entity drawn for the other viewport leaves no primitive at all.
  EXPECT_TRUE(draw(inModel, first).viewport.empty());

  const OdDbObjectId inPaper = viewLine(m_db->idOfPaperSpaceBlock());
  // Drawn for the first viewport although the line names the second: in paper space the id is not
  // looked at, and the world pass finishes the job.
  drawn = draw(inPaper, first);
  EXPECT_TRUE(drawn.doneInWorld);
  EXPECT_EQ(drawn.world.size(), 1u);
}

TEST_F(IdViewObjectsTest, ViewArcsGetTheirStartVectorAndASweepWithinATurn) {
  const OdDbObjectId viewport = append(m_db->idOfPaperSpaceBlock(), OdDbViewport::createObject());
  // In the second row the end angle lies below the start, so the sweep is pi/2 - pi + 2 pi = 3 pi
  // / 2, logged as 4.71239. In the third row the radius is 0 and the start vector is the zero
  // vector, but the sweep of 1 is still passed on.
  const struct {
    double radius, start, end;
    const char* startVector;  // its x and what follows, the rest being rounding noise
    const char* sweep;
  } cases[] = {
      {2, 0, M_PI / 2, "(1,0,0)", "1.5708"},
      // The end below the start: a sweep of end - start + 2 pi.
      {2, M_PI, M_PI / 2, "(-1,", "4.71239"},
      // No radius: no direction to start in.
      {0, 0, 1, "(0,0,0)", "1"},
  };
  for (const auto& c : cases) {
    OdSmartPtr<OdIdViewArc> arc = OdIdViewArc::createObject();
    arc->setCenterPoint(OdGePoint3d(1, 1, 0));
    arc->setRadiusValue(c.radius);
    arc->setStartAngleValue(c.start);
    arc->setEndAngleValue(c.end);
    arc->viewportId = viewport;
    const Drawn drawn = draw(append(m_db->idOfModelSpaceBlock(), arc.get()), viewport);
    ASSERT_EQ(drawn.viewport.size(), 1u);
    const std::string& line = drawn.viewport[0];
    // The radius goes through the log's own number formatting, so the expected text cannot differ
    // from the logged one by its digits.
    const std::string head = "drawCircularArc (1,1,0) " + KxDrawLog::num(c.radius) + " (0,0,1) ";
    // A find that starts and succeeds at position 0 is a prefix test. Together with the suffix
    // test on the sweep it leaves out the middle, where the sine of pi appears as a tiny number
    // instead of 0.
    EXPECT_EQ(line.rfind(head + c.startVector, 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(std::string(" ") + c.sweep + " 0")) << line;
  }
}

TEST_F(IdViewObjectsTest, TheComplexEntityDrawsItsSecondGroupsAndKeepsAllSixThroughDwg) {
  OdSmartPtr<OdIdComplexEntity> complex = OdIdComplexEntity::createObject();
  complex->lineRecords = {{OdGePoint3d(0, 0, 0), OdGePoint3d(9, 9, 0), OdDbObjectId()},
                          {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdDbObjectId()},
                          {OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0), OdDbObjectId()}};
  complex->firstGroupLineCount = 1;
  complex->circleRecords = {{OdGePoint3d(5, 5, 0), OdGeVector3d::kZAxis, 1.0}};
  complex->firstGroupCircleCount = 1;
  complex->arcRecords = {{OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 2.0, OdGeVector3d::kXAxis, 1.0}};
  complex->firstGroupArcCount = 0;
  const OdDbObjectId id = append(m_db->idOfModelSpaceBlock(), complex.get());
  const Drawn drawn = draw(id, OdDbObjectId());
  EXPECT_TRUE(drawn.doneInWorld);
  // The order is part of the check: lines in array order, then the arc.
  EXPECT_EQ(drawn.world, (std::vector<std::string>{
                             "drawPolyline 2 (0,0,0) (1,0,0) n(0,0,1) m-1",
                             "drawPolyline 2 (2,0,0) (3,0,0) n(0,0,1) m-1",
                             "drawCircularArc (0,0,0) 2 (0,0,1) (1,0,0) 1 0"}));

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  complex->writeDwgFields(dwg.get());
  // Writing leaves the filer at its end, so it has to go back to the start before the fields can
  // be read.
  dwg->rewind();
  OdSmartPtr<OdIdComplexEntity> back = OdIdComplexEntity::createObject();
  ASSERT_EQ(back->readDwgFields(dwg.get()), eOk);
  // The counts are what splits the arrays into groups, so losing one in the file would change what
  // is drawn even with each record intact.
  EXPECT_EQ(back->firstGroupLineCount, 1);
  EXPECT_EQ(back->firstGroupCircleCount, 1);
  EXPECT_EQ(back->firstGroupArcCount, 0);
  ASSERT_EQ(back->lineRecords.size(), 3u);
  EXPECT_TRUE(back->lineRecords[2].end.isEqualTo(OdGePoint3d(3, 0, 0)));
  ASSERT_EQ(back->arcRecords.size(), 1u);
  EXPECT_DOUBLE_EQ(back->arcRecords[0].sweep, 1.0);
  EXPECT_EQ(back->circleRecords.size(), 1u);

  // With every record in its first group nothing is drawn.
  back->firstGroupLineCount = 3;
  // The circle count is still 1 of 1 from the file, so now all three kinds have an empty second
  // group.
  back->firstGroupArcCount = 1;
  const Drawn none = draw(append(m_db->idOfModelSpaceBlock(), back.get()), OdDbObjectId());
  EXPECT_TRUE(none.world.empty());
}

TEST_F(IdViewObjectsTest, ViewEntitiesExplodeIntoNothing) {
  OdSmartPtr<OdIdViewLine> line = OdIdViewLine::createObject();
  line->setEndPointValue(OdGePoint3d(1, 0, 0));
  OdSmartPtr<OdIdComplexEntity> complex = OdIdComplexEntity::createObject();
  // The casts give both pointers one common type, which the braced list needs.
  for (const OdDbEntity* entity : {static_cast<OdDbEntity*>(line.get()),
                                   static_cast<OdDbEntity*>(complex.get())}) {
    OdRxObjectPtrArray pieces;
    // Exploding reports success with an empty array, so a caller cannot take the result for an
    // entity that refuses to explode.
    EXPECT_EQ(entity->explode(pieces), eOk);
    EXPECT_TRUE(pieces.empty());
  }
}

// A view's block reference leaves a plain reference on the sheet, placed by its viewport's
// model-to-paper map: here the model point (10, 10) at the viewport's centre (100, 50) at half
// scale. Without a viewport it stays where it was, in its own owner; an owner given takes it;
// a viewport id naming something else is refused.
TEST_F(IdViewObjectsTest, AViewBlockReferenceExplodesOntoTheSheetThroughItsViewport) {
  const OdDbObjectId block = addBlock("VIEW_PART");
  addLine(block, OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  // The scale is the viewport's height over the height of the view it shows, 20 / 40 = 0.5. The
  // view centre (10, 10) falls on the viewport's centre (100, 50).
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setCenterPoint(OdGePoint3d(100, 50, 0));
  viewport->setWidth(40);
  viewport->setHeight(20);
  viewport->setViewCenter(OdGePoint2d(10, 10));
  viewport->setViewHeight(40);
  const OdDbObjectId viewportId = append(m_db->idOfPaperSpaceBlock(), viewport.get());
  // Dropping the pointer closes the viewport, so that the explode can open it through its id.
  viewport = nullptr;

  // The reference sits exactly on the view centre, so its expected place on the sheet is the
  // viewport's centre whatever the scale. Colour 3 is there to show that properties are carried
  // over to the piece.
  const auto viewReference = [&](const OdDbObjectId& inViewport) {
    OdSmartPtr<OdIdBlockReference> reference = OdIdBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition(OdGePoint3d(10, 10, 0));
    reference->setColorIndex(3);
    reference->viewportId = inViewport;
    append(m_db->idOfModelSpaceBlock(), reference.get());
    return reference;
  };
  // A null owner leaves the choice of block to the reference. The new entity is reached through
  // the returned id, which also proves that it was added to the database.
  const auto exploded = [&](const OdIdBlockReference& reference) {
    OdDbObjectIdArray ids;
    EXPECT_EQ(reference.explodeGeometryIntoOwner(nullptr, &ids), eOk);
    EXPECT_EQ(ids.size(), 1u);
    OdDbBlockReferencePtr piece(ids.at(0).openObject());
    // The class has to be exactly the plain reference. A cast would succeed for the view class too
    // and hide the difference.
    EXPECT_EQ(piece->isA(), OdDbBlockReference::desc());
    EXPECT_EQ(piece->blockTableRecord(), block);
    EXPECT_EQ(piece->colorIndex(), 3);
    return piece;
  };

  // The temporary smart pointer lives until the end of the statement, so the reference passed on
  // stays valid for the whole call.
  OdDbBlockReferencePtr onSheet = exploded(*viewReference(viewportId));
  EXPECT_EQ(onSheet->owningObjectId(), m_db->idOfPaperSpaceBlock());
  EXPECT_TRUE(onSheet->position().isEqualTo(OdGePoint3d(100, 50, 0)));
  EXPECT_NEAR(onSheet->scaleFactors().sx, 0.5, 1e-12);

  // A null viewport id is an allowed state and not an error: no map is applied, so the position
  // stays (10, 10).
  OdDbBlockReferencePtr inPlace = exploded(*viewReference(OdDbObjectId()));
  EXPECT_EQ(inPlace->owningObjectId(), m_db->idOfModelSpaceBlock());
  EXPECT_TRUE(inPlace->position().isEqualTo(OdGePoint3d(10, 10, 0)));

  const OdDbObjectId targetId = addBlock("TARGET");
  OdDbBlockTableRecordPtr target(targetId.openObject(OdDb::kForWrite));
  OdDbObjectIdArray ids;
  EXPECT_EQ(viewReference(viewportId)->explodeGeometryIntoOwner(target.get(), &ids), eOk);
  ASSERT_EQ(ids.size(), 1u);
  // The given owner wins over the paper space block, although the reference names a viewport.
  EXPECT_EQ(ids[0].openObject()->owningObjectId(), targetId);

  // The id is valid and opens an entity, just not a viewport, so this tests the kind of object and
  // not a failed open.
  const OdDbObjectId line =
      addLine(m_db->idOfModelSpaceBlock(), OdGePoint3d(), OdGePoint3d(1, 0, 0));
  EXPECT_THROW(viewReference(line)->explodeGeometryIntoOwner(nullptr), OdError_NotThatKindOfClass);
}

TEST_F(IdViewObjectsTest, SavingInAnotherFormatWarnsOfReferencesAndDropsTheBookkeeping) {
  OdDbDictionaryPtr named(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  OdSmartPtr<OdIdVersion> version = OdIdVersion::createObject();
  // Both bookkeeping objects are kept in the named objects dictionary, so a removal can be seen
  // there by key.
  OdSmartPtr<OdIdObjectToNotify> notify = OdIdObjectToNotify::createObject();
  named->setAt(u"VIEW_VERSION", version.get());
  named->setAt(u"VIEW_NOTIFY", notify.get());
  OdSmartPtr<OdIdBlockReference> reference = OdIdBlockReference::createObject();
  append(m_db->idOfModelSpaceBlock(), reference.get());

  OdDbObjectId id;
  bool exchange = true;
  // Saved as DWG, everything stays and nobody is warned.
  EXPECT_TRUE(version->replacementForFormat(0, id, exchange).isNull());
  // Format 0 is DWG. The call returns null here as it does for DXF, so the null result alone does
  // not tell the two apart, and the dictionary and the warnings have to be checked as well.
  EXPECT_TRUE(reference->replacementForFormat(0, id, exchange).isNull());
  EXPECT_TRUE(named->has(u"VIEW_VERSION"));
  EXPECT_TRUE(m_host.warnings.empty());

  // Saved as DXF: the bookkeeping leaves its dictionary, references warn, none is replaced.
  for (OdDbObject* object : {static_cast<OdDbObject*>(version.get()),
                             static_cast<OdDbObject*>(notify.get())}) {
    // Set back to true for each object, so the false expected below has to come from that object's
    // own call.
    exchange = true;
    OdDbObjectPtr replacement =
        object == version.get() ? version->replacementForFormat(1, id, exchange)
                                : notify->replacementForFormat(1, id, exchange);
    EXPECT_TRUE(replacement.isNull());
    EXPECT_TRUE(id.isNull());
    EXPECT_FALSE(exchange);
  }
  // Both entries are gone although no replacement was returned: the objects take themselves out of
  // the dictionary during the call.
  EXPECT_FALSE(named->has(u"VIEW_VERSION"));
  EXPECT_FALSE(named->has(u"VIEW_NOTIFY"));
  EXPECT_TRUE(reference->replacementForFormat(1, id, exchange).isNull());
  // One warning after all the calls means that the reference was the one to warn and the two
  // bookkeeping objects left silently.
  ASSERT_EQ(m_host.warnings.size(), 1u);
  EXPECT_NE(m_host.warnings[0].find("can't be saved to .dxf"), std::string::npos);
}

}  // namespace
