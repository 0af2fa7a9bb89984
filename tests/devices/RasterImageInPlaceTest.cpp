// Raster images with pixels reach the converter in their turn: placed, clipped, adjusted.
#include <gtest/gtest.h>
#include "RecordingConverter.h"
#include "devices/ExGiGDIGeometryPDF.h"
#include "gi/raster/OdGiMemoryRasterImage.h"

namespace {

// A 2 x 2 picture of 24 bits: bottom row blue, green; top row red, white.
OdExGiRasterImagePtr fourColours() {
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(2, 2, 24);
  const OdUInt8 bottom[] = {255, 0, 0, 0, 255, 0}, top[] = {0, 0, 255, 255, 255, 255};
  std::copy(std::begin(bottom), std::end(bottom), image->row(0));
  std::copy(std::begin(top), std::end(top), image->row(1));
  return image;
}

TEST(RasterImageInPlace, PixelsArePlacedTopRowFirstAndClippedInDevicePixels) {
  RecordingConverter converter;
  ExGiGDIGeometryPDF output;
  output.setConverter(&converter);
  const OdGePoint2d corners[] = {OdGePoint2d(0, 0), OdGePoint2d(1, 1)};
  output.drawRasterImage(OdGePoint3d(10, 20, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0),
                         fourColours().get(), corners, 2);
  ASSERT_EQ(converter.calls.size(), 1u);
  // Pixel centres (0, 0) and (1, 1) of the rectangle are (11, 24.5) and (13, 21.5).
  EXPECT_EQ(converter.calls[0],
            "image 2x2 at (10,26) right (2,0) down (0,-3) clip (11,24.5) (13,24.5) (13,21.5) "
            "(11,21.5)");
  EXPECT_EQ(converter.imagePixels,
            (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));

  // A rotated picture keeps its axes; no boundary means no clip.
  converter.calls.clear();
  output.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0),
                         fourColours().get(), nullptr, 0);
  EXPECT_EQ(converter.calls,
            std::vector<std::string>{"image 2x2 at (-2,0) right (0,1) down (1,0) clip"});

  // Parallel or empty axes draw nothing.
  converter.calls.clear();
  output.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 1, 0), OdGeVector3d(2, 2, 0),
                         fourColours().get(), nullptr, 0);
  output.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 0), OdGeVector3d(0, 1, 0),
                         fourColours().get(), nullptr, 0);
  EXPECT_TRUE(converter.calls.empty());
}

TEST(RasterImageInPlace, TwoColourPicturesTakeTheCurrentColourAndMayBeTransparent) {
  RecordingConverter converter;
  ExGiGDIGeometryPDF output;
  output.setConverter(&converter);
  const std::uint32_t palette[] = {0x00FFFFFF};  // a white background (0x00BBGGRR)
  output.setPalette(palette, 1);
  converter.currentColor = 0x000000FF;  // red
  // One row: black, white, white, black (palette 0 black, 1 white).
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(4, 1, 1);
  image->setPalette({0, 0, 0, 0, 255, 255, 255, 0});
  image->row(0)[0] = 0x60;
  output.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                         image.get(), nullptr, 0);
  EXPECT_EQ(converter.imagePixels,
            (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000}));
  output.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                         image.get(), nullptr, 0, true);
  EXPECT_EQ(converter.imagePixels,
            (std::vector<std::uint32_t>{0xFFFF0000, 0, 0, 0xFFFF0000}));
}

TEST(RasterImageInPlace, AdjustmentsAndAlphaApplyOnlyWhenAsked) {
  RecordingConverter converter;
  ExGiGDIGeometryPDF output;
  output.setConverter(&converter);
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(1, 1, 32);
  const OdUInt8 halfGrey[] = {100, 100, 100, 0};  // alpha 0
  std::copy(std::begin(halfGrey), std::end(halfGrey), image->row(0));
  const auto draw = [&](bool transparent, double brightness, double fade) {
    output.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                           image.get(), nullptr, 0, transparent, brightness, 50.0, fade);
    return converter.imagePixels.at(0);
  };
  EXPECT_EQ(draw(false, 50.0, 0.0), 0xFF646464u);  // alpha counts only with transparency on
  EXPECT_EQ(draw(true, 50.0, 0.0), 0u);
  EXPECT_GT(draw(false, 80.0, 0.0) & 0xFF, 0x64u);        // brighter
  EXPECT_EQ(draw(false, 50.0, 100.0), 0xFF000000u);       // faded fully to the (black) background
}

}  // namespace
