// The bitmap device of "WinGDI.txv" on a whole drawing: the sample drawing drawn through it
// comes out as the converter's picture of it, and a preview of a picture device's view is that
// drawing again, not an empty snapshot.
#include <gtest/gtest.h>
#include <string>
#include "app/KestrixApp.h"
#include "app/LayoutBitmap.h"
#include "app/ThumbnailDevice.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutSetup.h"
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

}  // namespace
