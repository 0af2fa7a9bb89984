// The preview device: the square it is taken from, its palette, its wrappers' bookkeeping and
// the requests that give no preview.
#include <gtest/gtest.h>
#include "app/HostAppServices.h"
#include "app/ThumbnailDevice.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdGiRasterImages.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxVariant.h"
#include "tests/app/ConverterFixture.h"

namespace {

// Errors carry the kernel's messages: the kernel is started.
class ThumbnailDeviceTest : public kxtest::ConverterFixture {};

TEST(ThumbnailSquare, TheLongerSideMovesInByHalfTheDifferenceAtEachEnd) {
  struct Case {
    OdGsDCRect rect, square;  // left, right, bottom, top
  };
  const Case cases[] = {
      {{0, 400, 300, 0}, {50, 350, 300, 0}},  // wide: left moves in by 50
      {{0, 300, 400, 0}, {0, 300, 350, 50}},  // tall
      {{0, 301, 300, 0}, {0, 301, 300, 0}},   // odd difference: one unit longer
      {{0, 200, 200, 0}, {0, 200, 200, 0}},   // square already
  };
  for (const Case& c : cases) {
    const OdGsDCRect got = thumbnailSquare(c.rect);
    EXPECT_EQ(got.left, c.square.left);
    EXPECT_EQ(got.right, c.square.right);
    EXPECT_EQ(got.bottom, c.square.bottom);
    EXPECT_EQ(got.top, c.square.top);
  }
}

TEST_F(ThumbnailDeviceTest, KeepsItsParametersAndPublishesItsProperties) {
  OdSmartPtr<ThumbnailExtractionDevice> device =
      OdRxObjectImpl<ThumbnailExtractionDevice>::createObject();
  auto* properties = dynamic_cast<OdRxDictionary*>(device->properties());
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(properties->has(u"BitPerPixel"));
  EXPECT_TRUE(properties->has(u"RasterImage"));

  device->addView(device->createView().get());
  device->addView(device->createView().get());
  EXPECT_EQ(device->numViews(), 2);
  EXPECT_EQ(device->viewAt(1)->device(), device.get());
  EXPECT_THROW(device->viewAt(2), OdError);
  EXPECT_TRUE(device->eraseView(device->viewAt(0)));
  EXPECT_EQ(device->numViews(), 1);

  const OdUInt32 palette[] = {1, 2, 3};
  device->setLogicalPalette(palette, 3);
  EXPECT_EQ(device->logicalPalette(), (std::vector<OdUInt32>{1, 2, 3}));
  device->onSize({0, 64, 0, 48});
  double minX, minY, maxX, maxY;
  device->outputRect(minX, minY, maxX, maxY);
  EXPECT_EQ(maxX - minX, 64.0);
  EXPECT_EQ(maxY - minY, 48.0);
}

TEST_F(ThumbnailDeviceTest, EightBitPreviewsTakeTheColourIndexPalette) {
  const std::vector<OdUInt8>& palette = thumbnailPalette();
  ASSERT_EQ(palette.size(), 256u * 4);
  // Index 1 is red: blue 0, green 0, red 255, then the zero byte.
  EXPECT_EQ((std::vector<OdUInt8>(palette.begin() + 4, palette.begin() + 8)),
            (std::vector<OdUInt8>{0, 0, 255, 0}));
}

TEST_F(ThumbnailDeviceTest, AnUpdateWithNothingToConvertFailsLoudly) {
  OdStaticRxObject<OdGiRasterImageDesc> snapshot;  // outlives the device that holds it
  OdSmartPtr<ThumbnailExtractionDevice> device =
      OdRxObjectImpl<ThumbnailExtractionDevice>::createObject();
  EXPECT_THROW(device->update(), OdError);  // no snapshot
  snapshot.setSize(8, 8);
  snapshot.setColorDepth(24);
  device->setSnapshot(&snapshot);
  device->onSize({0, 4, 0, 4});
  auto* properties = dynamic_cast<OdRxDictionary*>(device->properties());
  properties->putAt(u"BitPerPixel", OdRxVariantValue(true));
  EXPECT_THROW(device->update(), OdError);  // "BitPerPixel" is no depth
  // A depth that is one, but a snapshot without pixels to convert: an error, never a
  // "RasterImage" left empty as if all went well.
  properties->putAt(u"BitPerPixel", OdRxVariantValue(static_cast<OdInt32>(8)));
  try {
    device->update();
    ADD_FAILURE() << "converted a snapshot without pixels";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNotApplicable);
  }
}

TEST_F(ThumbnailDeviceTest, ASnapshotBecomesThePreviewAtTheRequestedSizeAndPalette) {
  // Two pixels, red and white, 24 bits blue-green-red.
  OdExGiRasterImagePtr snapshot = OdExGiRasterImage::create(2, 1, 24);
  const OdUInt8 row[] = {0, 0, 255, 255, 255, 255};
  std::copy(std::begin(row), std::end(row), snapshot->row(0));
  OdSmartPtr<ThumbnailExtractionDevice> device =
      OdRxObjectImpl<ThumbnailExtractionDevice>::createObject();
  device->setSnapshot(snapshot.get());
  device->onSize({0, 4, 0, 2});
  auto* properties = dynamic_cast<OdRxDictionary*>(device->properties());
  properties->putAt(u"BitPerPixel", OdRxVariantValue(static_cast<OdInt32>(8)));
  device->update();
  OdGiRasterImagePtr preview = OdGiRasterImage::cast(properties->getAt(u"RasterImage").get());
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview->widthInPixels(), 4u);
  EXPECT_EQ(preview->heightInPixels(), 2u);
  EXPECT_EQ(preview->bitsPerPixel(), 8u);
  // Each source pixel covers two columns; red is colour index 1 of the palette.
  std::vector<OdUInt8> bytes(preview->rowByteSize());
  preview->copyRows(bytes.data(), 0, 1);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(preview->paletteColor(bytes[2]) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ThumbnailDeviceTest, RequestsThatCannotGiveAPreviewGiveNoDevice) {
  ExHostAppServices& services = converter().services;
  // Without the preview flag the graphics module would answer; this program has none.
  EXPECT_TRUE(services.bitmapDeviceFor(nullptr, nullptr, 0).isNull());
  // With it, the database must be a drawing database.
  OdStaticRxObject<OdGiRasterImageDesc> notADatabase;
  EXPECT_THROW(
      services.bitmapDeviceFor(nullptr, &notADatabase, ExHostAppServices::kPreviewOfScreen),
      OdError);
}

}  // namespace
