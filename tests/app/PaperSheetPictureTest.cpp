// The sheet a paper layout's picture shows: real drawings converted to their first paper layout
// through the program, and the border and margin rectangles looked for in the saved picture
// where the layout's paper and printable area fall. Where they fall is worked out apart from the
// conversion: the same layout views on a device of the picture's size, zoomed as the conversion
// zooms them, give the overall view's transform into pixels. The layout's saved view shows the
// whole sheet; a zoom to the extents of what the sheet holds may leave its edges outside.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include "app/KestrixApp.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/gfx/Image.h"
#include "platform/kernel/OdRxModule.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/Corpus.h"

namespace paper_sheet {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Colour 7 on the default black background.
constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;

struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
};
// Lower-left, upper-left, upper-right, lower-right, in picture pixels (y down).
using PixelRectangle = std::array<PixelPoint, 4>;

struct SheetInPixels {
  PixelRectangle paper;
  PixelRectangle printable;
};

struct SheetCase {
  const char* drawing;
  int areaType;  // 0 zoom extents, 1 the saved view
};

void PrintTo(const SheetCase& sheetCase, std::ostream* out) {
  *out << sheetCase.drawing << (sheetCase.areaType == 1 ? " saved view" : " zoom extents");
}

class PaperSheetPictureTest : public ::testing::TestWithParam<SheetCase> {
 protected:
  void SetUp() override {
    KX_SKIP_WITHOUT_CORPUS();
    app.InitInstance({"/?"});
    started = true;
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kWidth, kHeight);
    converter().createBatchMetafile();
    converter().setFontLookupWarmupBytes(std::numeric_limits<std::uintmax_t>::max());
    converter().SpaceType = 1;
    converter().AreaType = GetParam().areaType;
  }
  void TearDown() override {
    if (!started) return;
    converter().releaseLastDrawing();
    converter().deleteBatchMetafile();
    app.ExitInstance();
  }
  CIMGOpenDwg& converter() { return app.converter; }

  // The paper and printable rectangles of the layout the conversion draws, placed as the
  // conversion's overall view places them.
  SheetInPixels sheetOf(const fs::path& input) {
    OdDbDatabasePtr db = converter().openDrawing(input.string());
    EXPECT_FALSE(db.isNull()) << converter().failureReason();
    if (db.isNull()) return {};
    CIMGOpenDwg::giveModelView(db.get());
    converter().chooseLayout(db.get());
    EXPECT_FALSE(db->getTILEMODE()) << input << " has no paper layout";
    OdDbLayoutPtr layout = OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject());
    const OdDbPaperGeometry sheet = odPlotSettingsPaperGeometry(layout.get());

    // The context outlives the device made on it.
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(db.get(), true);
    OdGsModulePtr module = OdGsModule::cast(OdRxDynamicLinker::loadModule(u"WinGDIIMG", true));
    OdGsDevicePtr device = module->createDevice();
    SheetInPixels placed;
    {
      OdGsLayoutHelperPtr views = odSetupLayoutViews(device.get(), &context);
      OdGsDCRect rect;
      rect.left = 0;
      rect.bottom = 0;
      rect.right = kWidth;
      rect.top = kHeight;
      views->onSize(rect);
      if (converter().AreaType == 0) converter().zoomToExtents(views.get(), db.get());
      const auto* overall = dynamic_cast<OdGsViewImpl*>(views->viewAt(0));
      EXPECT_NE(overall, nullptr);
      if (!overall) return {};
      const OdGeMatrix3d toDevice = overall->worldToDeviceMatrix();
      const auto toPixels = [&](const std::array<OdGePoint2d, 4>& corners) {
        PixelRectangle pixels;
        for (std::size_t i = 0; i < corners.size(); ++i) {
          const OdGePoint3d p = OdGePoint3d(corners[i].x, corners[i].y, 0.0).transformBy(toDevice);
          pixels[i] = {p.x, kHeight - p.y};
        }
        return pixels;
      };
      placed = {toPixels(sheet.paper), toPixels(sheet.printable)};
    }
    device.release();
    context.bindDatabase(nullptr, false);
    return placed;
  }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
  bool started = false;
};

bool whiteNear(const kx::gfx::Image& picture, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height() &&
          picture.pixel(px, py) == kWhitePixel)
        return true;
    }
  return false;
}

struct EdgeSamples {
  int inside = 0;  // samples that fall in the picture
  int found = 0;   // of those, the ones with a white pixel within one pixel
};

// Samples the rectangle's four edges, away from the corners, where they lie in the picture.
EdgeSamples sampleEdges(const kx::gfx::Image& picture, const PixelRectangle& rectangle) {
  EdgeSamples samples;
  constexpr int kPerEdge = 40;
  for (std::size_t edge = 0; edge < rectangle.size(); ++edge) {
    const PixelPoint a = rectangle[edge], b = rectangle[(edge + 1) % rectangle.size()];
    for (int i = 1; i < kPerEdge; ++i) {
      const double t = double(i) / kPerEdge;
      const int x = int(std::trunc(a.x + (b.x - a.x) * t + 0.5));
      const int y = int(std::trunc(a.y + (b.y - a.y) * t + 0.5));
      if (x < 1 || y < 1 || x >= picture.width() - 1 || y >= picture.height() - 1) continue;
      ++samples.inside;
      if (whiteNear(picture, x, y)) ++samples.found;
    }
  }
  return samples;
}

std::string describe(const PixelRectangle& r) {
  std::ostringstream text;
  text << "(" << r[0].x << ", " << r[0].y << ") to (" << r[2].x << ", " << r[2].y << ")";
  return text.str();
}

TEST_P(PaperSheetPictureTest, BorderAndMarginsLieAtThePaperAndPrintableArea) {
  const fs::path input = kxtest::corpusDrawing(GetParam().drawing);
  ASSERT_TRUE(fs::exists(input)) << input;
  std::string output = (dir.path() / input.stem()).string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  const kx::gfx::Image picture = kx::gfx::loadImage(output);
  const SheetInPixels sheet = sheetOf(input);

  for (const auto& [name, rectangle] :
       {std::pair{"paper", sheet.paper}, std::pair{"printable area", sheet.printable}}) {
    const EdgeSamples samples = sampleEdges(picture, rectangle);
    // Paper-space entities and viewports drawn over the sheet may hide a little of its lines.
    if (GetParam().areaType == 1) {
      EXPECT_GT(samples.inside, 0) << name << " " << describe(rectangle) << " lies off the picture";
    }
    EXPECT_GE(samples.found, samples.inside * 9 / 10)
        << name << " " << describe(rectangle) << ": " << samples.found << " of " << samples.inside
        << " samples of its edges show the line";
  }
}

INSTANTIATE_TEST_SUITE_P(CorpusLayouts, PaperSheetPictureTest,
                         ::testing::Values(SheetCase{"2004/material.dwg", 1},
                                           SheetCase{"2018/Dynblocks.dwg", 1},
                                           SheetCase{"2013/gh44-error.dwg", 1},
                                           SheetCase{"2018/Dynblocks.dwg", 0},
                                           SheetCase{"2013/gh44-error.dwg", 0}));

}  // namespace paper_sheet
