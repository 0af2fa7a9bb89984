// The layouts of a drawing as a whole: which one is current (a paper layout becomes current by
// taking the paper-space block), creating, renaming and deleting them, and what the reactors
// hear of it.
#include <string>
#include <vector>
#include "TablesTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/layouts/OdDbLayoutRepair.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Each callback becomes one line of text, so a test can check which events came, in what order and
// with which names, in a single comparison of vectors. Ids are dropped; renames and finished
// copies are written as "from>to", for example "renamed Layout1>Front sheet".
class Recorder : public OdDbLayoutManagerReactor {
 public:
  void layoutCreated(const OdString& name, const OdDbObjectId&) override {
    log("created " + name.toUtf8());
  }
  void layoutToBeRemoved(const OdString& name, const OdDbObjectId&) override {
    log("toBeRemoved " + name.toUtf8());
  }
  void layoutRemoved(const OdString& name, const OdDbObjectId&) override {
    log("removed " + name.toUtf8());
  }
  void abortLayoutRemoved(const OdString& name, const OdDbObjectId&) override {
    log("abortRemove " + name.toUtf8());
  }
  void layoutToBeRenamed(const OdString& from, const OdString& to, const OdDbObjectId&) override {
    log("toBeRenamed " + from.toUtf8() + ">" + to.toUtf8());
  }
  void layoutRenamed(const OdString& from, const OdString& to, const OdDbObjectId&) override {
    log("renamed " + from.toUtf8() + ">" + to.toUtf8());
  }
  void abortLayoutRename(const OdString& from, const OdString& to, const OdDbObjectId&) override {
    log("abortRename " + from.toUtf8() + ">" + to.toUtf8());
  }
  void layoutToBeCopied(const OdString& name, const OdDbObjectId&) override {
    log("toBeCopied " + name.toUtf8());
  }
  void layoutCopied(const OdString& from, const OdDbObjectId&, const OdString& to,
                    const OdDbObjectId&) override {
    log("copied " + from.toUtf8() + ">" + to.toUtf8());
  }
  void abortLayoutCopied(const OdString& name, const OdDbObjectId&) override {
    log("abortCopy " + name.toUtf8());
  }
  void layoutSwitched(const OdString& name, const OdDbObjectId&) override {
    log("switched " + name.toUtf8());
  }
  void layoutToBeDeactivated(const OdString& name, const OdDbObjectId&) override {
    log("deactivated " + name.toUtf8());
  }
  // The line is stored before the recorder may leave, so the event during which it unlists itself
  // is still on record. The flag is cleared first, which limits the removal to one. That removal
  // runs while the manager is still calling its reactors, so the manager has to cope with a list
  // that changes under it.
  void log(const std::string& line) {
    events.push_back(line);
    if (removeSelfOnce) {
      removeSelfOnce = false;
      odDbLayoutManager()->removeReactor(this);
    }
  }
  std::vector<std::string> events;
  // Set by a test to make the next event the last one this recorder hears.
  bool removeSelfOnce = false;
};

// Gives each test a new drawing, the layout manager and a listed recorder. The manager is not tied
// to the drawing: every call on it that works on layouts names the drawing or takes a layout, so
// one recorder hears of layouts in any drawing a test uses.
class LayoutManagerTest : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    db = newDatabase();
    manager = odDbLayoutManager();
    // Listed only after the drawing exists, so nothing that building it might report can end up in
    // the events a test compares.
    recorder = OdRxObjectImpl<Recorder>::createObject();
    manager->addReactor(recorder.get());
  }
  void TearDown() override {
    // The recorder is unlisted while the fixture still holds it, and the drawing goes before the
    // base class is torn down. In the test where the recorder removes itself it is no longer
    // listed here, so this call relies on a second removal doing nothing.
    manager->removeReactor(recorder.get());
    recorder.release();
    db.release();
    TablesDbTest::TearDown();
  }
  // Goes from the name through the dictionary entry to the layout and asks it for its block. The
  // name must exist: tests for an absent layout look at the null id from findLayoutNamed instead.
  // The layout pointer is a temporary and is gone when the statement ends, so no open layout is
  // left behind in the caller.
  OdDbObjectId blockOf(const OdString& layoutName) {
    return OdDbLayoutPtr(manager->findLayoutNamed(db.get(), layoutName).openObject())
        ->getBlockTableRecordId();
  }
  int tabOf(const OdString& layoutName) {
    return OdDbLayoutPtr(manager->findLayoutNamed(db.get(), layoutName).openObject())
        ->getTabOrder();
  }
  // Layout3 beside the Layout1 and Layout2 of a new drawing; nothing heard of it.
  void addThirdLayout() {
    manager->createLayout(db.get(), u"Layout3");
    recorder->events.clear();
  }

  OdDbDatabasePtr db;
  // Not owned: the fixture neither creates nor releases it.
  OdDbLayoutManager* manager = nullptr;
  OdSmartPtr<Recorder> recorder;
};

using Events = std::vector<std::string>;

TEST_F(LayoutManagerTest, TileModeDecidesTheCurrentLayout) {
  // Model counts as a layout too: Model, Layout1 and Layout2 make 3.
  EXPECT_EQ(manager->countLayouts(db.get()), 3u);
  const OdDbObjectId model = manager->findLayoutNamed(db.get(), u"Model");
  ASSERT_FALSE(model.isNull());
  ASSERT_TRUE(db->getTILEMODE());
  EXPECT_EQ(manager->currentLayoutId(db.get()), model);
  // With true the name follows tile mode, so it is Model here. With false it is the sheet that
  // holds the paper-space block, even while model space is showing.
  EXPECT_EQ(manager->currentLayoutName(db.get(), true), OdString(u"Model"));
  EXPECT_EQ(manager->currentLayoutName(db.get(), false), OdString(u"Layout1"));
  // An unknown name gives a null id and no exception, unlike setCurrentLayout, which throws for
  // one.
  EXPECT_TRUE(manager->findLayoutNamed(db.get(), u"Layout9").isNull());
}

TEST_F(LayoutManagerTest, TheModelLayoutOfANewDrawingPlotsItsDisplayOnTheDeviceNone) {
  OdDbLayoutPtr model = OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Model").openObject());
  EXPECT_TRUE(model->modelType());
  EXPECT_EQ(model->plotType(), 0);
  EXPECT_TRUE(model->hasStandardScaleFlag());
  EXPECT_EQ(model->stdScaleType(), 0);
  EXPECT_EQ(model->getPlotCfgName(), OdString(u"none_device"));
  EXPECT_EQ(model->getCanonicalMediaName(), OdString(u"Letter_(8.50_x_11.00_Inches)"));
  double width = 0, height = 0;
  model->paperSizeValues(width, height);
  // The size is in millimetres although the media name speaks of inches: 8.5 x 25.4 = 215.9 and 11
  // x 25.4 = 279.4.
  EXPECT_DOUBLE_EQ(width, 215.9);
  EXPECT_DOUBLE_EQ(height, 279.4);
}

// A sheet never set up, made current, gets the default paper; without viewports it takes that
// paper's limits as its own.
TEST_F(LayoutManagerTest, AnEmptySheetMadeCurrentGetsTheDefaultPaper) {
  addThirdLayout();
  const OdDbObjectId layoutId = manager->findLayoutNamed(db.get(), u"Layout3");
  // Only the id is held across the switch. The layout is opened afterwards, so the values checked
  // below are the ones the switch wrote.
  manager->setCurrentLayout(db.get(), u"Layout3");
  OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject());
  double width = 0, height = 0;
  layout->paperSizeValues(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(215.9, 279.4));  // Letter, imperial
  EXPECT_EQ(layout->getCanonicalMediaName(), OdString(u"Letter_(8.50_x_11.00_Inches)"));
  // The limits are in inches and lie sideways: from -0.25 to 10.75 is 11 wide, from -0.25 to 8.25
  // is 8.5 high. The origin is thus a quarter of an inch inside the lower left corner of the
  // sheet.
  EXPECT_EQ(db->getPLIMMIN(), OdGePoint2d(-0.25, -0.25));
  EXPECT_EQ(db->getPLIMMAX(), OdGePoint2d(10.75, 8.25));
  // The header and the layout have to agree, since the header values stand for the current sheet
  // only.
  EXPECT_EQ(layout->getLimMin(), OdGePoint2d(-0.25, -0.25));
  EXPECT_EQ(layout->getLimMax(), OdGePoint2d(10.75, 8.25));
}

TEST_F(LayoutManagerTest, AnotherPaperLayoutBecomesCurrentByTakingThePaperBlock) {
  addThirdLayout();
  const OdDbObjectId layout1Block = blockOf(u"Layout1"), layout3Block = blockOf(u"Layout3");
  // The rest of the test is about the paper-space block moving away from Layout1, so it stops here
  // if Layout1 does not hold it at the start.
  ASSERT_EQ(layout1Block, db->idOfPaperSpaceBlock());
  {
    // The inner block ends the open for write before setCurrentLayout needs the same layout.
    OdDbLayoutPtr layout3 =
        OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Layout3").openObject(OdDb::kForWrite));
    layout3->setLimits(OdGePoint2d(-1, -2), OdGePoint2d(30, 20));
    layout3->setPsLtScaleFlag(false);
    // A sheet already set up keeps its limits (one that is not gets the default paper).
    OdDbPlotSettingsImpl* settings = odDbPlotSettingsForWrite(layout3.get());
    // Without a paper size the switch would treat the sheet as never set up and put the default
    // paper's limits in place of (-1,-2) to (30,20), and the PLIMMIN and PLIMMAX checks below
    // would fail.
    settings->m_paperWidth = 210.0;
    settings->m_paperHeight = 297.0;
  }
  manager->setCurrentLayout(db.get(), u"Layout3");
  EXPECT_FALSE(db->getTILEMODE());
  // What changes is the database's idea of which block is paper space. No entities move and no
  // layout is given another block, so Layout1 still has its own block for the switch back.
  EXPECT_EQ(db->idOfPaperSpaceBlock(), layout3Block);
  EXPECT_EQ(blockOf(u"Layout3"), layout3Block);  // the layouts keep their blocks
  EXPECT_EQ(manager->currentLayoutName(db.get(), true), OdString(u"Layout3"));
  // The paper-space header values are the layout's now.
  EXPECT_EQ(db->getPLIMMIN(), OdGePoint2d(-1, -2));
  EXPECT_EQ(db->getPLIMMAX(), OdGePoint2d(30, 20));
  EXPECT_FALSE(db->getPSLTSCALE());
  // The layout being left is reported before the one being entered, and each switch gives exactly
  // this pair.
  EXPECT_EQ(recorder->events, (Events{"deactivated Model", "switched Layout3"}));

  recorder->events.clear();
  // The search ignores case, but the event carries the stored name, "Layout1", not the spelling
  // passed in.
  manager->setCurrentLayout(db.get(), u"layout1");  // names in any case
  EXPECT_EQ(db->idOfPaperSpaceBlock(), layout1Block);
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_EQ(recorder->events, (Events{"deactivated Layout3", "switched Layout1"}));
  // Going to Model changes tile mode alone. The paper-space block stays with Layout1, which is how
  // the drawing remembers the last sheet used.
  manager->setCurrentLayout(db.get(), u"Model");
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(db->idOfPaperSpaceBlock(), layout1Block);

  recorder->events.clear();
  manager->setCurrentLayout(db.get(), u"Model");  // already current: nothing happens
  EXPECT_TRUE(recorder->events.empty());
  // EXPECT_THROW looks only at the exception's type. The inner handler checks the code and then
  // throws the same error on, because the macro would report a failure if the exception ended
  // there.
  EXPECT_THROW(
      try { manager->setCurrentLayout(db.get(), u"Layout9"); } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eSetActiveLayoutFailed);
        throw;
      },
      OdError);
}

TEST_F(LayoutManagerTest, DeletingTheCurrentLayoutMakesTheLastOtherOneCurrent) {
  addThirdLayout();
  manager->setCurrentLayout(db.get(), u"Layout2");
  // Taken before the deletion, so that the block found as paper space afterwards is compared with
  // a known id and not looked up through the state under test.
  const OdDbObjectId layout3Block = blockOf(u"Layout3");
  recorder->events.clear();
  manager->deleteLayout(db.get(), u"Layout2");
  EXPECT_TRUE(manager->findLayoutNamed(db.get(), u"Layout2").isNull());
  EXPECT_EQ(manager->countLayouts(db.get()), 3u);
  // Of the two sheets left, Layout1 at tab 1 and Layout3 at tab 3, the one with the higher tab is
  // chosen.
  EXPECT_EQ(db->idOfPaperSpaceBlock(), layout3Block);
  EXPECT_EQ(manager->currentLayoutName(db.get(), true), OdString(u"Layout3"));
  EXPECT_EQ(tabOf(u"Layout1"), 1);
  EXPECT_EQ(tabOf(u"Layout3"), 2);  // moved down into the deleted one's place
  // The switch is nested inside the deletion: a reactor that hears "removed" already finds another
  // layout current. The order matters because the sheet being deleted must give up its place as
  // paper space first.
  EXPECT_EQ(recorder->events, (Events{"toBeRemoved Layout2", "deactivated Layout2",
                                      "switched Layout3", "removed Layout2"}));
}

TEST_F(LayoutManagerTest, RefusedDeletionsTellTheReactors) {
  struct Case {
    const char16_t* name;
    OdResult code;
    Events heard;
  };
  // A name that is not found fails before anything is announced, so nobody hears of it. The other
  // two are refused after the announcement and therefore end with an abort, which lets a reactor
  // undo whatever it prepared.
  const Case cases[] = {
      {u"Layout9", eInvalidKey, {}},
      {u"Model", eCannotDeleteModelSpaceLayout, {"toBeRemoved Model", "abortRemove Model"}},
      {u"Layout1",
       eCannotDeleteLastPaperSpaceLayout,
       {"toBeRemoved Layout1", "abortRemove Layout1"}},
  };
  // This deletion also sets up the last case: with Layout2 gone, Layout1 is the only sheet left,
  // and only then is its deletion refused as that of the last one.
  manager->deleteLayout(db.get(), u"Layout2");  // not the paper layout: simply gone
  EXPECT_EQ(recorder->events, (Events{"toBeRemoved Layout2", "removed Layout2"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    recorder->events.clear();
    try {
      manager->deleteLayout(db.get(), c.name);
      // Reached only if no exception came; without it a deletion that wrongly went through would
      // pass this block unnoticed.
      ADD_FAILURE() << "deleted";
    } catch (const OdError& error) {
      EXPECT_EQ(error.code(), c.code);
    }
    EXPECT_EQ(recorder->events, c.heard);
  }
  // Three layouts less Layout2 leaves 2, so none of the refused deletions took anything away.
  EXPECT_EQ(manager->countLayouts(db.get()), 2u);
  EXPECT_EQ(tabOf(u"Layout1"), 1);
}

TEST_F(LayoutManagerTest, RenamesAndTheirRefusals) {
  addThirdLayout();
  struct Case {
    const char16_t* from;
    const char16_t* to;
    OdResult code;
  };
  // One row for each ground of refusal: the model layout, a name in use, a name in use in other
  // letters, a forbidden character and an empty name. Layout3 has to exist for the "LAYOUT3" row,
  // which is why it is added first.
  const Case refused[] = {
      {u"Model", u"Sheet", eCannotRenameModelSpaceLayout},
      {u"Layout1", u"Layout2", eLayoutAlreadyExists},
      {u"Layout1", u"LAYOUT3", eLayoutAlreadyExists},
      {u"Layout1", u"A/B", eInvalidLayoutName},
      {u"Layout1", u"", eInvalidLayoutName},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(OdString(c.to).toUtf8());
    recorder->events.clear();
    try {
      manager->renameLayout(db.get(), c.from, c.to);
      ADD_FAILURE() << "renamed";
    } catch (const OdError& error) {
      EXPECT_EQ(error.code(), c.code);
    }
    // The events repeat the names as the caller gave them, so the third row expects
    // "Layout1>LAYOUT3" and not the stored spelling. Every refusal here comes after the
    // announcement, so each one is heard as a pair.
    const std::string pair = OdString(c.from).toUtf8() + ">" + OdString(c.to).toUtf8();
    EXPECT_EQ(recorder->events, (Events{"toBeRenamed " + pair, "abortRename " + pair}));
  }
  EXPECT_FALSE(manager->findLayoutNamed(db.get(), u"Layout1").isNull());
  EXPECT_FALSE(manager->findLayoutNamed(db.get(), u"Layout2").isNull());

  const OdDbObjectId id = manager->findLayoutNamed(db.get(), u"Layout1");
  recorder->events.clear();
  // Two places hold the name, the dictionary's key and the layout's own field, and the checks
  // below look at both. The id stays the same, so references to the layout survive a rename.
  manager->renameLayout(db.get(), u"Layout1", u"Front sheet");
  EXPECT_EQ(manager->findLayoutNamed(db.get(), u"Front sheet"), id);
  EXPECT_TRUE(manager->findLayoutNamed(db.get(), u"Layout1").isNull());
  EXPECT_EQ(OdDbLayoutPtr(id.openObject())->getLayoutName(), OdString(u"Front sheet"));
  // Layout1 was the sheet with the paper-space block, and it stays so under its new name.
  EXPECT_EQ(manager->currentLayoutName(db.get(), false), OdString(u"Front sheet"));
  EXPECT_EQ(recorder->events,
            (Events{"toBeRenamed Layout1>Front sheet", "renamed Layout1>Front sheet"}));
}

TEST_F(LayoutManagerTest, AReactorMayRemoveItselfDuringANotification) {
  OdSmartPtr<Recorder> second = OdRxObjectImpl<Recorder>::createObject();
  manager->addReactor(second.get());
  // If the second call listed it again, each creation would be heard twice and second->events
  // would hold four lines instead of two.
  manager->addReactor(second.get());  // listed once
  recorder->removeSelfOnce = true;
  // The recorder unlists itself while this event is going round. The second reactor comes after it
  // in the list and must still be told; a loop that simply stepped on over the shortened list
  // would pass it by.
  manager->createLayout(db.get(), u"Layout3");
  manager->createLayout(db.get(), u"Layout4");
  EXPECT_EQ(recorder->events, (Events{"created Layout3"}));
  EXPECT_EQ(second->events, (Events{"created Layout3", "created Layout4"}));
  manager->removeReactor(second.get());
  manager->removeReactor(second.get());  // not listed any more: nothing
  manager->createLayout(db.get(), u"Layout5");
  EXPECT_EQ(second->events.size(), 2u);
  // Tabs are handed out in order of creation: Model 0, Layout1 and Layout2 1 and 2, then 3, 4 and
  // 5.
  EXPECT_EQ(tabOf(u"Layout5"), 5);
  // A name differing only in case from an existing one is a duplicate, and createLayout reports
  // that by throwing, not by a null id.
  EXPECT_THROW(manager->createLayout(db.get(), u"layout5"), OdError);
}

// A copy of Layout1 holds copies of its entities: a line with an extension dictionary, a
// polyline with its vertices and the two viewports, each owned where its source was owned in
// the copy, and the copy's current viewport is the copy of Layout1's.
TEST_F(LayoutManagerTest, ACopiedLayoutHasCopiesOfItsEntitiesWithTheirIdsMapped) {
  const OdDbObjectId sourceBlock = blockOf(u"Layout1");
  OdDbObjectId line, polyline, floating;
  {
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecordPtr(sourceBlock.openObject(OdDb::kForWrite));
    // The first viewport appended serves as the sheet's own; the second is a view on the sheet.
    // The checks at the end tell them apart by their place in the block.
    OdDbViewportPtr sheet = OdDbViewport::createObject();
    block->appendOdDbEntity(sheet.get());
    OdDbViewportPtr view = OdDbViewport::createObject();
    view->setCenterPoint(OdGePoint3d(3, 3, 0));
    floating = block->appendOdDbEntity(view.get());
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPointValue(OdGePoint3d(4, 5, 0));
    line = block->appendOdDbEntity(l.get());
    OdSmartPtr<OdDbXrecord> note;
    l->xdictEntryForWrite(note, u"NOTE");
    OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
    polyline = block->appendOdDbEntity(p.get());
    // Uneven steps, so vertices copied in the wrong order would show up as differing positions.
    for (double x : {0.0, 2.0, 7.0}) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setPosition(OdGePoint3d(x, 1, 0));
      p->appendVertex(vertex.get());
    }
  }
  {
    OdDbLayoutPtr layout1 =
        OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Layout1").openObject(OdDb::kForWrite));
    // The view is made current and not the sheet's viewport, so the copy's two viewport ids must
    // come out different: copies[0] for the sheet and copies[1] for the current one.
    layout1->makeViewportCurrent(floating);
  }
  recorder->events.clear();
  OdDbLayoutPtr source = OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Layout1").openObject());
  const OdDbObjectId copyId = manager->cloneLayout(source.get(), db.get(), u"Copy");
  source.release();
  ASSERT_FALSE(copyId.isNull());
  EXPECT_EQ(recorder->events, (Events{"toBeCopied Layout1", "copied Layout1>Copy"}));
  EXPECT_EQ(manager->findLayoutNamed(db.get(), u"Copy"), copyId);
  // No tab order was passed, so the copy goes behind Layout2, which has tab 2.
  EXPECT_EQ(tabOf(u"Copy"), 3);  // the last tab
  const OdDbObjectId copyBlock = blockOf(u"Copy");
  ASSERT_NE(copyBlock, sourceBlock);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecordPtr(copyBlock.openObject());
  EXPECT_EQ(block->getLayoutId(), copyId);
  std::vector<OdDbObjectId> copies;
  // Entities come in the order they were appended: sheet viewport, view, line, polyline. The
  // indexes 0 to 3 used below depend on it.
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    copies.push_back(it->objectId());
  ASSERT_EQ(copies.size(), 4u);
  OdDbLinePtr lineCopy = OdDbLinePtr(copies[2].openObject());
  EXPECT_NE(copies[2], line);
  EXPECT_EQ(lineCopy->owningObjectId(), copyBlock);
  EXPECT_EQ(lineCopy->endPointValue(), OdGePoint3d(4, 5, 0));
  // What the line owns is copied along at each level: the dictionary has a new id and belongs to
  // the new line, and the NOTE record inside it belongs to the new dictionary. An id that was not
  // mapped would still lead to the source's objects.
  const OdDbObjectId dictionary = lineCopy->xdictionaryId();
  ASSERT_FALSE(dictionary.isNull());
  EXPECT_NE(dictionary, OdDbLinePtr(line.openObject())->xdictionaryId());
  EXPECT_EQ(dictionary.openObject()->owningObjectId(), copies[2]);
  const OdDbObjectId note =
      odDbEntryDictionary(OdDbDictionaryPtr(dictionary.openObject()).get())->findIdByName(u"NOTE");
  ASSERT_FALSE(note.isNull());
  EXPECT_EQ(note.openObject()->owningObjectId(), dictionary);
  // The polyline's vertices are copies, owned by the copy, where the source's were.
  OdDbObjectPtr polylineCopy = copies[3].openObject();
  const std::vector<OdDbObjectId>& vertices =
      OdDb2dPolylineImpl::getImpl(polylineCopy.get())->m_owned.ownedIds();
  const std::vector<OdDbObjectId>& sourceVertices =
      OdDb2dPolylineImpl::getImpl(polyline.openObject().get())->m_owned.ownedIds();
  // Stops here on a wrong count, since the loop uses the same index for both lists.
  ASSERT_EQ(vertices.size(), 3u);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_NE(vertices[i], sourceVertices[i]);
    OdDb2dVertexPtr vertex = OdDb2dVertexPtr(vertices[i].openObject());
    EXPECT_EQ(vertex->owningObjectId(), copies[3]);
    EXPECT_EQ(vertex->position(), OdDb2dVertexPtr(sourceVertices[i].openObject())->position());
  }
  OdDbLayoutPtr copy = OdDbLayoutPtr(copyId.openObject());
  // Both are ids stored in the layout itself, so they show that the layout's own references were
  // mapped and not just the entities in its block.
  EXPECT_EQ(copy->overallViewportId(), copies[0]);
  EXPECT_EQ(copy->currentViewportId(), copies[1]);
  EXPECT_EQ(copy->getLayoutName(), OdString(u"Copy"));
  // The source keeps its own.
  EXPECT_EQ(OdDbLinePtr(line.openObject())->owningObjectId(), sourceBlock);
  // Switching can write to the layout, as when an empty sheet gets its paper, so the pointer
  // opened for reading is let go first.
  copy.release();
  manager->setCurrentLayout(db.get(), u"Copy");
  EXPECT_EQ(db->idOfPaperSpaceBlock(), copyBlock);
  EXPECT_EQ(blockOf(u"Layout1"), sourceBlock);
}

// One undo takes a copy back whole (its layout, its entry, its block and what the block holds),
// and the switch to it that followed in the same step; redo brings both again.
TEST_F(LayoutManagerTest, UndoTakesACopyAndTheSwitchToItBack) {
  const OdDbObjectId sourceBlock = blockOf(u"Layout1");
  {
    // This line is drawn before the undo step begins, so undoing the copy leaves it in Layout1.
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecordPtr(sourceBlock.openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPointValue(OdGePoint3d(4, 5, 0));
    block->appendOdDbEntity(line.get());
  }
  // From here the clone and the switch fall into one step, and a single undo has to reverse both.
  odDbBeginUndoStep(db.get());
  OdDbLayoutPtr source = OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Layout1").openObject());
  const OdDbObjectId copyId = manager->cloneLayout(source.get(), db.get(), u"Copy");
  source.release();
  ASSERT_FALSE(copyId.isNull());
  const OdDbObjectId copyBlock = blockOf(u"Copy");
  manager->setCurrentLayout(db.get(), u"Copy");
  ASSERT_EQ(db->idOfPaperSpaceBlock(), copyBlock);

  odDbUndoLastStep(db.get());
  EXPECT_TRUE(manager->findLayoutNamed(db.get(), u"Copy").isNull());
  EXPECT_EQ(manager->countLayouts(db.get()), 3u);
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(db->idOfPaperSpaceBlock(), sourceBlock);
  // The ids remain and read as erased. They are not freed, which is what allows the redo to bring
  // back the layout and block under the same ids.
  EXPECT_TRUE(copyId.isErased());
  EXPECT_TRUE(copyBlock.isErased());
  EXPECT_EQ(manager->currentLayoutName(db.get(), false), OdString(u"Layout1"));

  odDbRedoLastStep(db.get());
  EXPECT_EQ(manager->findLayoutNamed(db.get(), u"Copy"), copyId);
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_EQ(db->idOfPaperSpaceBlock(), copyBlock);
  // The redo has to restore what the block holds as well as the block, so its first entity is read
  // and its end point compared with that of the source's line.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecordPtr(copyBlock.openObject());
  OdDbBlockEntityIteratorPtr it = block->newIterator();
  ASSERT_FALSE(it->done());
  EXPECT_EQ(OdDbLinePtr(it->objectId().openObject())->endPointValue(), OdGePoint3d(4, 5, 0));
  // The iterator and the block are released before the next undo, which has to erase that block
  // again.
  it.release();
  block.release();

  // A second undo after the redo shows that the redo left a complete step behind, able to be
  // undone like the first time.
  odDbUndoLastStep(db.get());
  EXPECT_TRUE(manager->findLayoutNamed(db.get(), u"Copy").isNull());
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(db->idOfPaperSpaceBlock(), sourceBlock);
}

// What the event object's reactors hear of a copy, and whether the copy is named by then.
class CloneEventLog : public OdRxEventReactor {
 public:
  void cloneStarting(OdDbDatabase*, OdDbIdMapping&) override { events.push_back("clone"); }
  void cloneTranslationStarting(OdDbIdMapping&) override { events.push_back("translate"); }
  // Recorded although no test expects it: a refused copy that got as far as the cloner would leave
  // an extra line in the log.
  void cloneAborted(OdDbIdMapping&) override { events.push_back("clone aborted"); }
  void cloneEnded(OdDbIdMapping&) override { events.push_back("clone ended"); }
  std::vector<std::string> events;
};

// A copy into another drawing: the entities' layer and inserted block become the destination's
// records of their names (a layer it has keeps its own colour, a block it lacks is copied with
// what it holds), and nothing of the copy names an object of the source drawing. The event
// object's reactors hear the clone's steps; a refused copy tells them nothing.
TEST_F(LayoutManagerTest, ACopyIntoAnotherDrawingTakesWhatItsEntitiesReferTo) {
  // Adds a layer to either drawing and returns its id. "Walls" is made in both, with colour 1 in
  // the source and 3 in the destination, so the colour tells later which record the copy uses.
  const auto addLayer = [](OdDbDatabase* to, const OdString& name, OdInt16 color) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(color);
    OdDbObjectPtr table = to->idOfLayerTable().openObject(OdDb::kForWrite);
    return OdDbSymbolTable::cast(table.get())->add(layer.get());
  };
  const OdDbObjectId walls = addLayer(db.get(), u"Walls", 1);
  OdDbObjectId door;
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"Door");
    OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForWrite);
    door = OdDbSymbolTable::cast(table.get())->add(block.get());
    OdDbLinePtr leaf = OdDbLine::createObject();
    leaf->setEndPointValue(OdGePoint3d(0, 1, 0));
    block->appendOdDbEntity(leaf.get());
  }
  {
    OdDbBlockTableRecordPtr sheet =
        OdDbBlockTableRecordPtr(blockOf(u"Layout1").openObject(OdDb::kForWrite));
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    sheet->appendOdDbEntity(viewport.get());
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPointValue(OdGePoint3d(4, 5, 0));
    sheet->appendOdDbEntity(line.get());
    line->setLayer(walls);
    // No layer is set on the insert, so its copy is expected on the destination's layer zero,
    // while the line's copy is expected on Walls.
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(door);
    sheet->appendOdDbEntity(insert.get());
  }
  OdDbDatabasePtr other = newDatabase();
  const OdDbObjectId otherWalls = addLayer(other.get(), u"Walls", 3);
  OdRxObjectPtr logObject = OdRxObjectImpl<CloneEventLog>::createObject();
  // A plain pointer into logObject, valid only as long as that is held; the log is unlisted before
  // it goes out of scope.
  auto* log = static_cast<CloneEventLog*>(logObject.get());
  OdRxEventPtr events = odrxEvent();
  ASSERT_FALSE(events.isNull());
  events->addReactor(log);
  recorder->events.clear();
  OdDbLayoutPtr source = OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Layout1").openObject());
  // The destination, a new drawing, already has a Layout2, so this copy is refused with a null id.
  // The manager's reactors hear the attempt and its abort, but the cloner never starts: the log
  // below holds the steps of one clone, not two.
  EXPECT_TRUE(manager->cloneLayout(source.get(), other.get(), u"Layout2").isNull());
  // The last argument is the tab order. It is kept as given, 5, although the destination's tabs
  // end at 2.
  const OdDbObjectId copyId = manager->cloneLayout(source.get(), other.get(), u"Imported", 5);
  source.release();
  events->removeReactor(log);
  ASSERT_FALSE(copyId.isNull());
  EXPECT_EQ(log->events, (std::vector<std::string>{"clone", "translate", "clone ended"}));
  EXPECT_EQ(recorder->events, (Events{"toBeCopied Layout1", "abortCopy Layout1",
                                      "toBeCopied Layout1", "copied Layout1>Imported"}));
  EXPECT_EQ(manager->findLayoutNamed(other.get(), u"Imported"), copyId);
  EXPECT_EQ(manager->countLayouts(other.get()), 4u);
  // The source drawing still has 3 layouts, while the destination went from 3 to 4.
  EXPECT_EQ(manager->countLayouts(db.get()), 3u);

  OdDbLayoutPtr copy = OdDbLayoutPtr(copyId.openObject());
  EXPECT_EQ(copy->getTabOrder(), 5);
  EXPECT_EQ(copy->owningObjectId(), other->idOfLayoutDictionary(false));
  OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecordPtr(copy->getBlockTableRecordId().openObject());
  EXPECT_EQ(block->owningObjectId(), other->idOfBlockTable());
  std::vector<OdDbEntityPtr> entities;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    entities.push_back(it->entity());
  ASSERT_EQ(entities.size(), 3u);
  for (const OdDbEntityPtr& entity : entities) {
    EXPECT_EQ(entity->hostDatabase(), other.get());
    // A layer id carried over unmapped would still name the source drawing here, even though the
    // entity itself already lives in the other one.
    EXPECT_EQ(entity->layerId().databaseOfStub(), other.get());
  }
  EXPECT_EQ(copy->overallViewportId(), entities[0]->selfId());
  // Walls was found by name, so the line refers to the record the destination had, and its colour
  // is still 3.
  EXPECT_EQ(entities[1]->layerId(), otherWalls);
  EXPECT_EQ(OdDbLayerTableRecordPtr(otherWalls.openObject())->color().colorIndex(), 3);
  EXPECT_EQ(entities[2]->layerId(), other->idOfLayerZero());
  // The destination had no Door, so here the block itself was copied. The checks go down to the
  // line inside it, which must also belong to the destination.
  const OdDbObjectId otherDoor = OdDbBlockReferencePtr(entities[2])->blockTableRecord();
  ASSERT_FALSE(otherDoor.isNull());
  EXPECT_EQ(otherDoor.databaseOfStub(), other.get());
  OdDbBlockTableRecordPtr doorCopy = OdDbBlockTableRecordPtr(otherDoor.openObject());
  EXPECT_EQ(doorCopy->getName(), OdString(u"Door"));
  OdDbBlockEntityIteratorPtr leaf = doorCopy->newIterator();
  ASSERT_FALSE(leaf->done());
  EXPECT_EQ(leaf->entity()->hostDatabase(), other.get());
  EXPECT_EQ(OdDbLinePtr(leaf->entity())->endPointValue(), OdGePoint3d(0, 1, 0));
  // The source keeps its own.
  EXPECT_EQ(OdDbLayerTableRecordPtr(walls.openObject())->color().colorIndex(), 1);
  copy.release();
  manager->setCurrentLayout(other.get(), u"Imported");
  EXPECT_EQ(other->idOfPaperSpaceBlock(), block->selfId());
}

TEST_F(LayoutManagerTest, ACopyThatCannotBeMadeIsAbortedWithANullResult) {
  // With no source layout there is no name to report, so this call ends before any reactor is
  // told.
  EXPECT_TRUE(manager->cloneLayout(nullptr, db.get(), u"Copy").isNull());
  EXPECT_TRUE(recorder->events.empty());
  struct Case {
    const char16_t* source;
    const char16_t* name;
  };
  // The refusals are a name in use, a forbidden character, an empty name and the model layout as
  // source. The events carry the source's name only, so the refused name does not appear in them.
  for (const Case& c : {Case{u"Layout1", u"Layout2"}, Case{u"Layout1", u"A:B"},
                        Case{u"Layout1", u""}, Case{u"Model", u"Copy"}}) {
    recorder->events.clear();
    OdDbLayoutPtr source = OdDbLayoutPtr(manager->findLayoutNamed(db.get(), c.source).openObject());
    EXPECT_TRUE(manager->cloneLayout(source.get(), db.get(), c.name).isNull());
    const std::string name = OdString(c.source).toUtf8();
    EXPECT_EQ(recorder->events, (Events{"toBeCopied " + name, "abortCopy " + name}));
  }
  EXPECT_EQ(manager->countLayouts(db.get()), 3u);
  // A tab order given is taken.
  OdDbLayoutPtr layout2 =
      OdDbLayoutPtr(manager->findLayoutNamed(db.get(), u"Layout2").openObject());
  ASSERT_FALSE(manager->cloneLayout(layout2.get(), db.get(), u"Seven", 7).isNull());
  // Given explicitly, 7 is taken even though it leaves a gap behind tab 2.
  EXPECT_EQ(tabOf(u"Seven"), 7);
}

}  // namespace

namespace {

// A drawing as a file may leave its layouts: an entry that is no layout, a block pointing at
// another layout, tab orders with gaps and repeats, a space without its layout.
TEST_F(LayoutManagerTest, LayoutsAreRepairedAfterARead) {
  addThirdLayout();
  const OdDbObjectId model = manager->findLayoutNamed(db.get(), u"Model");
  const OdDbObjectId layout1 = manager->findLayoutNamed(db.get(), u"Layout1");
  const OdDbObjectId layout2 = manager->findLayoutNamed(db.get(), u"Layout2");
  const OdDbObjectId layout3 = manager->findLayoutNamed(db.get(), u"Layout3");
  // Each pair is an index into ids and the tab to set. Sorted, these give Model 0, Layout2 2,
  // Layout3 2, Layout1 7, and the repair numbers them 0, 1, 2, 3, with Layout2 staying before
  // Layout3 in the tie.
  const int tabs[][2] = {{0, 0}, {1, 7}, {2, 2}, {3, 2}};  // Layout2 and Layout3 tie at 2
  const OdDbObjectId ids[] = {model, layout1, layout2, layout3};
  for (const auto& [index, tab] : tabs)
    OdDbLayoutPtr(ids[index].openObject(OdDb::kForWrite))->setTabOrder(tab);
  OdDbObjectId stray;
  {
    OdDbDictionaryPtr layouts =
        OdDbDictionaryPtr(db->idOfLayoutDictionary().openObject(OdDb::kForWrite));
    // A proper database object but no layout, so the repair must judge entries by their class and
    // not by whether they open.
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    stray = layouts->setAt(u"Not a layout", xrecord.get());
  }
  // Only the block's pointer back is wrong; Layout2 still names the right block. The repair takes
  // the layout's side, so the block points to layout2 again.
  OdDbBlockTableRecordPtr(blockOf(u"Layout2").openObject(OdDb::kForWrite))->setLayoutId(layout3);

  odFixLayoutsAfterLoad(db.get());
  EXPECT_TRUE(manager->findLayoutNamed(db.get(), u"Not a layout").isNull());
  EXPECT_EQ(manager->countLayouts(db.get()), 4u);
  EXPECT_EQ(OdDbBlockTableRecordPtr(blockOf(u"Layout2").openObject())->getLayoutId(), layout2);
  EXPECT_EQ(tabOf(u"Model"), 0);
  EXPECT_EQ(tabOf(u"Layout2"), 1);
  EXPECT_EQ(tabOf(u"Layout3"), 2);
  EXPECT_EQ(tabOf(u"Layout1"), 3);

  // A paper space without its layout gets one.
  OdDbObjectId paperBlock = db->idOfPaperSpaceBlock();
  // The layout is erased and its entry removed, while the paper-space block still refers to the
  // erased layout. The repair has to notice that this reference leads nowhere and make a new
  // layout, not revive the old one.
  OdDbLayoutPtr(layout1.openObject(OdDb::kForWrite))->setErasedState(true);
  OdDbDictionaryPtr(db->idOfLayoutDictionary().openObject(OdDb::kForWrite))
      ->removeEntryById(layout1);
  odFixLayoutsAfterLoad(db.get());
  const OdDbObjectId remade = OdDbBlockTableRecordPtr(paperBlock.openObject())->getLayoutId();
  ASSERT_FALSE(remade.isNull());
  EXPECT_NE(remade, layout1);
  EXPECT_EQ(OdDbLayoutPtr(remade.openObject())->getBlockTableRecordId(), paperBlock);
  // Model, Layout2 and Layout3 remained, and the layout made for the paper space brings the count
  // back to 4.
  EXPECT_EQ(manager->countLayouts(db.get()), 4u);
}

// A drawing without layouts of its own (R14 and before) keeps its layouts' settings in the
// header variables: the layouts made for it take them. The sheet's linetype scaling off among
// them makes its viewports scale linetypes by model units, as the drawing says.
TEST_F(LayoutManagerTest, LayoutsMadeForTheSpacesTakeTheirHeaderVariables) {
  const OdDbObjectId modelBlock = db->idOfModelSpaceBlock();
  const OdDbObjectId paperBlock = db->idOfPaperSpaceBlock();
  // Both layouts are taken away but their blocks stay, which leaves the two spaces as in a drawing
  // that never had layouts. Layout2 is untouched.
  for (const OdChar* name : {u"Model", u"Layout1"}) {
    const OdDbObjectId id = manager->findLayoutNamed(db.get(), name);
    OdDbLayoutPtr(id.openObject(OdDb::kForWrite))->setErasedState(true);
    OdDbDictionaryPtr(db->idOfLayoutDictionary().openObject(OdDb::kForWrite))->removeEntryById(id);
  }
  // The paper-space values differ from the model-space ones set below, such as limits of 420 x 297
  // against 1000 x 800, so mixing up the two groups would show.
  db->setPSLTSCALE(false);
  db->setPLIMCHECK(true);
  db->setPLIMMAX(OdGePoint2d(420, 297));
  db->setPEXTMIN(OdGePoint3d(5, 6, 0));
  db->setPEXTMAX(OdGePoint3d(400, 280, 0));
  db->setPINSBASE(OdGePoint3d(1, 2, 0));
  db->setLIMMAX(OdGePoint2d(1000, 800));
  // A reference into the database's own header, so the assignments below change its stored values
  // directly, without going through setters.
  OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(db.get())->m_header;
  header.extmin = OdGePoint3d(-3, -4, 0);
  header.extmax = OdGePoint3d(900, 700, 0);
  header.insbase = OdGePoint3d(7, 8, 0);
  header.limcheck = true;

  odFixLayoutsAfterLoad(db.get());
  struct Expected {
    OdDbObjectId block;
    bool psLtScale;
    OdGePoint2d limMax;
    OdGePoint3d extMin, extMax, base;
  };
  // PSLTSCALE was turned off, but only the sheet takes it: the model layout is expected to have
  // its flag on. Limits checking was turned on for both spaces, so it is tested in the loop and
  // has no column here.
  const Expected cases[] = {
      {modelBlock, true, {1000, 800}, {-3, -4, 0}, {900, 700, 0}, {7, 8, 0}},
      {paperBlock, false, {420, 297}, {5, 6, 0}, {400, 280, 0}, {1, 2, 0}},
  };
  for (const Expected& c : cases) {
    // The new layout is found from its block, not by name, so the test makes no assumption about
    // what the repair calls it.
    const OdDbObjectId made = OdDbBlockTableRecordPtr(c.block.openObject())->getLayoutId();
    ASSERT_FALSE(made.isNull());
    OdDbLayoutPtr layout = OdDbLayoutPtr(made.openObject());
    SCOPED_TRACE(layout->getLayoutName().toUtf8());
    const OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(layout.get());
    EXPECT_EQ(layout->psLtScaleFlag(), c.psLtScale);
    EXPECT_TRUE(impl->m_layoutFlags & OdDbLayoutImpl::kLimCheck);
    EXPECT_EQ(layout->getLimMax(), c.limMax);
    EXPECT_EQ(layout->storedExtMin(), c.extMin);
    EXPECT_EQ(layout->storedExtMax(), c.extMax);
    EXPECT_EQ(impl->m_insertionBase, c.base);
  }
}

}  // namespace
