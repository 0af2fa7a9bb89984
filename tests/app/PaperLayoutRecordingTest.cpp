// A paper layout drawn by views that record their roots: the sheet's view holds the layout
// itself, an object closed once it was added, which the regeneration and the measure of the
// view's extents open again as the display does.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "tests/app/CachedRecordingDrawing.h"

namespace {

class PaperLayoutRecordingTest : public kxtest::CacheCorpusFixture {
 protected:
  // A drawing on paper: TILEMODE off, one line in paper space, 10 by 5.
  OdDbDatabasePtr paperDrawing() {
    OdDbDatabasePtr db = converter().services.newDatabase(true, 1);
    db->setTILEMODE(false);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d(20, 30, 0));
    line->setEndPointValue(OdGePoint3d(30, 35, 0));
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    paper->appendOdDbEntity(line.get());
    return db;
  }
};

TEST_F(PaperLayoutRecordingTest, CompositeDeviceDrawsWhatThePlainDeviceDraws) {
  OdDbDatabasePtr db = paperDrawing();
  // The plain device draws the roots at display; the composite one records them first, on one
  // thread and on the pool's.
  std::vector<std::string> plain;
  for (int threads : {0, 1, 4}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    if (threads == 4) usePool(true);
    kxtest::CachedRecordingDrawing drawing(db.get(), false, threads);
    ASSERT_TRUE(drawing.hasViews());
    std::string error;
    const std::vector<std::string> lines = drawing.update(error);
    EXPECT_EQ(error, "");
    if (threads == 0) {
      plain = lines;
      EXPECT_GT(plain.size(), 1u) << "the sheet and the line";
    } else {
      EXPECT_EQ(lines, plain);
    }
    usePool(false);
  }
}

TEST_F(PaperLayoutRecordingTest, SheetViewMeasuresThePaperEntities) {
  OdDbDatabasePtr db = paperDrawing();
  kxtest::CachedRecordingDrawing drawing(db.get());
  ASSERT_TRUE(drawing.hasViews());
  auto& sheet = static_cast<OdGsBaseVectorizeView&>(*drawing.device().viewAt(0));
  OdGeBoundBlock3d box;
  ASSERT_TRUE(sheet.eyeExtents(box));
  OdGePoint3d min, max;
  box.getMinMaxPoints(min, max);
  // The sheet's view looks straight down: the box reaches the line's far end on the sheet.
  const OdGePoint3d top = sheet.eyeToWorldMatrix() * max;
  EXPECT_NEAR(top.x, 30.0, 1e-9);
  EXPECT_NEAR(top.y, 35.0, 1e-9);
}

}  // namespace
