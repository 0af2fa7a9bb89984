// A lineweight on its whole way from the entity to the drawing routines' pen: the view scales it
// into device pixels by the picture's resolution, the device converts those pixels back into
// hundredths of a millimetre once, and the width rule turns that into the pen. A recording
// converter notes the lineweight and pen width each line arrives with.
#include <gtest/gtest.h>
#include <cmath>
#include <sstream>
#include <vector>
#include "app/KestrixApp.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "tests/app/AppTestSupport.h"

namespace {

class WidthRecorder : public CIMGOpenDwg {
 public:
  struct Line {
    std::int32_t lineweight;
    float penPixels;
  };
  std::vector<Line> lines;
  void drawPolyline(std::span<const DevicePoint> points) override {
    lines.push_back({currentLineweight, rasterPenWidth()});
    CIMGOpenDwg::drawPolyline(points);
  }
};

class LineweightPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.InitInstance({"/?"});
    db = app.converter.services.newDatabase(true, 1);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d(0, 0, 0));
    line->setEndPointValue(OdGePoint3d(40, 0, 0));
    model->appendOdDbEntity(line.get());
    line->setColorIndex(1);
    line->setLineweight(50);
  }
  void TearDown() override {
    db.release();
    app.ExitInstance();
  }
  // Renders the drawing at `dpi` and answers what the line arrived with.
  WidthRecorder::Line render(int dpi, bool lwdisplay, int useDefaultWidth) {
    db->setLWDISPLAY(lwdisplay);
    WidthRecorder converter;
    converter.setOutputFormat(2, 3, dpi, 0, 0, 1, 320, 240);
    converter.deriveOutputSize();
    converter.UseDefaultWidth = useDefaultWidth;
    converter.createBatchMetafile();
    {
      OutputSurface surface = converter.makeOutputSurface();
      OdStaticRxObject<OdGiContextForDbDatabase> context;
      context.bindDatabase(db.get(), true);
      converter.renderDrawing(db.get(), context);
      context.bindDatabase(nullptr, false);
    }
    converter.deleteBatchMetafile();
    EXPECT_EQ(converter.lines.size(), 1u);
    EXPECT_NEAR(converter.pixelsPerMm, dpi / kMillimetresPerInch, 1e-9);
    return converter.lines.empty() ? WidthRecorder::Line{-1, -1} : converter.lines.front();
  }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  OdDbDatabasePtr db;
};

TEST_F(LineweightPathTest, HalfAMillimetreArrivesAsHalfAMillimetreOfPenAtEveryResolution) {
  for (const int dpi : {100, 300}) {
    const WidthRecorder::Line line = render(dpi, true, 1);
    EXPECT_EQ(line.lineweight, 50) << dpi << " DPI: converted once, exactly";
    EXPECT_NEAR(line.penPixels, 0.5 * dpi / kMillimetresPerInch, 1e-4) << dpi << " DPI";
  }
}

TEST_F(LineweightPathTest, HiddenLineweightsAndTablePensDrawThin) {
  // LWDISPLAY off: the drawing shows no lineweights, so the line has none.
  EXPECT_EQ(render(300, false, 1).lineweight, 0);
  // "Use Default Width" 0: an index colour takes its pen of the table (0.02 mm), whatever the
  // lineweight.
  const WidthRecorder::Line tablePen = render(300, true, 0);
  EXPECT_EQ(tablePen.lineweight, 50);
  EXPECT_NEAR(tablePen.penPixels, 0.02 * 300 / kMillimetresPerInch, 1e-4);
}

}  // namespace
