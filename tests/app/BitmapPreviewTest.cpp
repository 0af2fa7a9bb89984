// The bitmap devices on whole drawings: the sample drawing drawn through "WinGDI.txv"'s and
// Dynblocks through "WinGDIIMG"'s come out as the converter's pictures of them, a preview of a
// picture device's view is that drawing again, not an empty snapshot, and a preview of a sheet
// keeps a viewport inside its clip outline.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include "app/KestrixApp.h"
#include "app/LayoutBitmap.h"
#include "app/ThumbnailDevice.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gs/OdGsBaseModule.h"
#include "platform/gfx/Image.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxVariant.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"

namespace {

const std::string kPreviewSample = std::string(KX_EXAMPLES_DIR) + "/sample.dxf";

// 0xRRGGBB of pixel (x, y) (y down) of a 24-bit picture whose rows run bottom-up.
std::uint32_t previewRgb(const OdGiRasterImage& image, OdUInt32 x, OdUInt32 y) {
  std::vector<OdUInt8> row(image.rowByteSize());
  image.copyRows(row.data(), image.heightInPixels() - 1 - y, 1);
  const OdUInt8* p = row.data() + x * 3;
  return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

class BitmapPreviewTest : public kxtest::ConverterFixture {
 protected:
  // The sample's current layout, on a drawing context bound to it, through the bitmap device.
  // With `converterColours`, the device's palette is the converter's colour table, which the
  // converter draws index colours from.
  OdGiRasterImagePtr drawnThroughBitmapDevice(OdDbDatabase* database,
                                              const OdChar* module = u"WinGDI.txv",
                                              bool converterColours = false) {
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(database, true);
    OdGiRasterImagePtr picture = drawLayoutBitmap(
        context, kWidth, kHeight, colorTable[0],
        [&](OdGsDevice& device) {
          if (converterColours)
            device.setLogicalPalette(colorTable.data(), static_cast<int>(colorTable.size()));
          converter().zoomToExtents(&device, database);
        },
        module);
    context.bindDatabase(nullptr, false);
    return picture;
  }
  // How many pixels of the picture differ from the converter's picture, and how many of the
  // converter's are drawn (not black).
  static std::pair<int, int> differingAndDrawn(const OdGiRasterImage& picture,
                                               const kx::gfx::Image& converted) {
    int drawn = 0, differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t expected = converted.pixel(x, y) & 0xFFFFFFu;
        drawn += expected != 0 ? 1 : 0;
        differing += previewRgb(picture, OdUInt32(x), OdUInt32(y)) != expected ? 1 : 0;
      }
    }
    return {differing, drawn};
  }
};

// The picture device's own bitmap device draws a drawing of nested dynamic blocks (by-block
// colours and layers two levels down) with the picture device's pixels.
TEST_F(BitmapPreviewTest, ThePictureModulesBitmapDeviceDrawsDynblocksAsThePictureDevice) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::string drawing = kxtest::corpusDrawing("2018/Dynblocks.dwg").string();
  std::string output = dir.str() + "/dynblocks";
  ASSERT_TRUE(converter().convertFile(drawing, output)) << converter().failureReason();
  const kx::gfx::Image converted = kx::gfx::loadImage(output);
  OdDbDatabasePtr database = converter().openDrawing(drawing);
  ASSERT_FALSE(database.isNull());
  OdGiRasterImagePtr picture = drawnThroughBitmapDevice(database.get(), u"WinGDIIMG", true);
  ASSERT_FALSE(picture.isNull());
  ASSERT_EQ(picture->widthInPixels(), OdUInt32(kWidth));
  ASSERT_EQ(picture->heightInPixels(), OdUInt32(kHeight));
  const auto [differing, drawn] = differingAndDrawn(*picture, converted);
  ASSERT_GT(drawn, 200);
  EXPECT_EQ(differing, 0) << "of " << drawn << " drawn";
}

TEST_F(BitmapPreviewTest, TheSampleDrawingComesOutOfTheBitmapDeviceAsTheConverterDrawsIt) {
  std::string output = dir.str() + "/sample";
  ASSERT_TRUE(converter().convertFile(kPreviewSample, output)) << converter().failureReason();
  const kx::gfx::Image converted = kx::gfx::loadImage(output);
  OdDbDatabasePtr database = converter().openDrawing(kPreviewSample);
  ASSERT_FALSE(database.isNull());
  OdGiRasterImagePtr picture = drawnThroughBitmapDevice(database.get());
  ASSERT_FALSE(picture.isNull());
  ASSERT_EQ(picture->widthInPixels(), OdUInt32(kWidth));
  ASSERT_EQ(picture->heightInPixels(), OdUInt32(kHeight));
  const auto [differing, drawn] = differingAndDrawn(*picture, converted);
  ASSERT_GT(drawn, 500) << "the sample draws walls, furniture and text";
  // Both paint through the same surface painter; the converter's pen rule changes nothing here
  // (no colour is the background's, every pen is one pixel), so they agree pixel for pixel.
  EXPECT_EQ(differing, 0) << "of " << drawn << " drawn";
}

TEST_F(BitmapPreviewTest, APreviewOfThePictureDevicesViewShowsTheDrawing) {
  OdDbDatabasePtr database = converter().openDrawing(kPreviewSample);
  ASSERT_FALSE(database.isNull());
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(database.get(), true);
  OdGsDevicePtr screen = odgsCreateDevice(u"WinGDIIMG");
  ASSERT_FALSE(screen.isNull());
  OdGsLayoutHelperPtr device = odSetupLayoutViews(screen.get(), &context);
  ASSERT_FALSE(device.isNull());
  device->setBackgroundColor(colorTable[0]);
  OdGsDCRect rect;
  rect.right = kWidth;
  rect.top = kHeight;
  device->onSize(rect);
  converter().zoomToExtents(device.get(), database.get());

  OdGsDevicePtr preview = converter().services.bitmapDeviceFor(device->viewAt(0), database.get(),
                                                               ExHostAppServices::kPreviewOfScreen);
  ASSERT_NE(dynamic_cast<ThumbnailExtractionDevice*>(preview.get()), nullptr);
  OdRxDictionaryPtr properties(preview->properties());
  properties->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(24)));
  preview->onSize({0, 50, 0, 50});
  preview->update();
  OdGiRasterImagePtr thumbnail = OdGiRasterImage::cast(properties->getAt(u"RasterImage").get());
  ASSERT_FALSE(thumbnail.isNull());
  int drawn = 0;
  for (OdUInt32 y = 0; y < thumbnail->heightInPixels(); ++y)
    for (OdUInt32 x = 0; x < thumbnail->widthInPixels(); ++x)
      drawn += previewRgb(*thumbnail, x, y) != 0 ? 1 : 0;
  EXPECT_GT(drawn, 20) << "the middle square of the sample, not a black snapshot";
  device.release();
  screen.release();
  context.bindDatabase(nullptr, false);
}

// A sheet whose one viewport onto a field of red lines is clipped by a green circle: the
// layout's preview shows the red only inside the circle, not in the corners of the viewport's
// rectangle.
TEST_F(BitmapPreviewTest, AClippedViewportsPreviewIsClippedToItsOutline) {
  OdDbDatabasePtr database = converter().services.newDatabase(true, 1);
  const auto addLine = [](OdDbBlockTableRecord* block, OdGePoint3d from, OdGePoint3d to,
                          OdInt16 colour) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(from);
    line->setEndPointValue(to);
    block->appendOdDbEntity(line.get());
    line->setColorIndex(colour);
  };
  {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(database->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    for (int y = 0; y <= 100; ++y)
      addLine(model.get(), OdGePoint3d(-1000, y, 0), OdGePoint3d(1000, y, 0), 1);
  }
  database->setTILEMODE(false);
  OdDbBlockTableRecordPtr paper =
      OdDbBlockTableRecordPtr(database->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
  const auto addViewport = [&](double x, double y, double w, double h) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(x, y, 0));
    viewport->setWidth(w);
    viewport->setHeight(h);
    viewport->setViewCenter(OdGePoint2d(50, 50));
    viewport->setViewHeight(h);
    viewport->setOn(true);
    paper->appendOdDbEntity(viewport.get());
    viewport->setColorIndex(5);
    return viewport;
  };
  addViewport(50, 40, 100, 80);  // the sheet itself
  OdDbViewportPtr clipped = addViewport(50, 40, 60, 60);
  OdDbCirclePtr outline = OdDbCircle::createObject();
  outline->setCenterPoint(OdGePoint3d(50, 40, 0));
  outline->setRadiusValue(20);
  paper->appendOdDbEntity(outline.get());
  outline->setColorIndex(3);
  clipped->setClipEntity(outline->selfId());
  ASSERT_TRUE(clipped->isNonRectClipOn());
  // The sheet's edges, so that the zoom takes in the viewport's whole rectangle.
  addLine(paper.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), 7);
  addLine(paper.get(), OdGePoint3d(0, 80, 0), OdGePoint3d(100, 80, 0), 7);
  clipped.release();
  outline.release();
  paper.release();

  constexpr int kSide = 300;
  converter().setOutputFormat(2, 3, 100, 0, 0, 1, kSide, kSide);  // the zoom's picture size
  // The previews' module, and the picture module's own bitmap device.
  for (const OdChar* module : {u"WinGDI.txv", u"WinGDIIMG"}) {
    SCOPED_TRACE(OdString(module).toUtf8());
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(database.get(), true);
    OdGiRasterImagePtr preview = drawLayoutBitmap(
        context, kSide, kSide, colorTable[0],
        [&](OdGsDevice& device) { converter().zoomToExtents(&device, database.get()); }, module);
    context.bindDatabase(nullptr, false);
    ASSERT_FALSE(preview.isNull());
    ASSERT_EQ(preview->widthInPixels(), OdUInt32(kSide));
    ASSERT_EQ(preview->heightInPixels(), OdUInt32(kSide));

    // The circle's centre and radius in pixels, from its green outline.
    int left = kSide, right = -1, top = kSide, bottom = -1, red = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (previewRgb(*preview, OdUInt32(x), OdUInt32(y)) == 0x00FF00u) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(right - left, 50) << "the circle is drawn";
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double radius = (right - left) / 2.0;
    EXPECT_NEAR(bottom - top, right - left, 2);
    int outside = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (previewRgb(*preview, OdUInt32(x), OdUInt32(y)) == 0xFF0000u) {
          ++red;
          outside += std::hypot(x - cx, y - cy) > radius + 1.5 ? 1 : 0;
        }
    // A red line every model unit, some three pixels apart: a third of the circle's area.
    EXPECT_GT(red, int(0.6 * radius * radius)) << "the model shows inside the circle";
    EXPECT_EQ(outside, 0) << "of " << red << " red pixels";
  }
}

}  // namespace
