// The current annotation scale follows the space: model space has the database's own, paper
// space the one its overall viewport shows the model at. Switching the space makes its layout
// current.
#include "AnnotationTestSupport.h"
#include "db/annotation/OdDbScale.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

class AnnotationScaleOfSpace : public AnnotationDbTest {
 protected:
  void SetUp() override {
    AnnotationDbTest::SetUp();
    db = newDatabase();
  }
  void TearDown() override {
    db.release();
    AnnotationDbTest::TearDown();
  }
  // The paper layout's overall viewport.
  OdDbObjectId addOverallViewport() {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(5, 4, 0));
    viewport->setWidth(10);
    viewport->setHeight(8);
    OdDbBlockTableRecordPtr paper(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    const OdDbObjectId id = paper->appendOdDbEntity(viewport.get());
    paper.release();
    viewport.release();
    OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite))
        ->resetViewportLists();
    return id;
  }
  OdDbObjectId scaleListEntry(const OdString& name) {
    OdDbDictionaryPtr list(db->idOfScaleListDictionary(true).openObject());
    for (const auto& [key, id] : list->entries()) {
      OdDbObjectPtr entry = id.openObject();
      if (OdDbScale* scale = OdDbScale::cast(entry.get()).get();
          scale && scale->scaleName() == name)
        return id;
    }
    return OdDbObjectId();
  }
  // The viewport's record of its scale, as files keep it.
  void showAtScale(const OdDbObjectId& viewportId, const OdString& name) {
    OdDbObjectPtr viewport = viewportId.openObject(OdDb::kForWrite);
    viewport->createExtensionDictionary();
    OdDbDictionaryPtr xdict(viewport->xdictionaryId().openObject(OdDb::kForWrite));
    OdDbXrecordPtr info = OdDbXrecord::createObject();
    xdict->setAt(OdString(u"ASDK_XREC_ANNOTATION_SCALE_INFO"), info.get());
    OdResBufPtr chain = OdResBuf::newRb(90, OdInt64(1));
    chain->setNext(OdResBuf::newRb(340, scaleListEntry(name)).get());
    info->setFromRbChain(chain.get());
  }
  static OdString nameOf(const OdRxObjectPtr& scale) {
    const OdDbAnnotationScale* annotation = OdDbAnnotationScale::cast(scale.get()).get();
    return annotation ? annotation->name() : OdString(u"(none)");
  }

  OdDbDatabasePtr db;
};

TEST_F(AnnotationScaleOfSpace, PaperSpaceAnswersItsOverallViewportsScale) {
  const OdDbObjectId viewport = addOverallViewport();
  const OdString model = nameOf(db->modelAnnotationScale());
  ASSERT_EQ(model, OdString(u"1:1"));
  // A viewport that keeps no scale shows the model's.
  db->setTILEMODE(false);
  EXPECT_EQ(nameOf(db->getCANNOSCALE()), model);

  ASSERT_FALSE(scaleListEntry(u"1:50").isNull());
  showAtScale(viewport, u"1:50");
  EXPECT_EQ(nameOf(db->getCANNOSCALE()), OdString(u"1:50"));
  db->setTILEMODE(true);
  EXPECT_EQ(nameOf(db->getCANNOSCALE()), model);
}

TEST_F(AnnotationScaleOfSpace, SwitchingTheSpaceMakesItsLayoutCurrent) {
  db->setTILEMODE(false);
  EXPECT_EQ(db->currentSpaceBlockId(), db->idOfPaperSpaceBlock());
  db->setTILEMODE(true);
  EXPECT_EQ(db->currentSpaceBlockId(), db->idOfModelSpaceBlock());

  // A paper space whose layout is gone cannot become current: the drawing stays in model space.
  OdDbObjectPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite))->setErasedState(true);
  try {
    db->setTILEMODE(false);
    ADD_FAILURE() << "switched to a paper space without a layout";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eSetActiveLayoutFailed);
  }
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(db->currentSpaceBlockId(), db->idOfModelSpaceBlock());
}

}  // namespace
