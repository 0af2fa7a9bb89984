// The shaded-triangle rasterizer and the cutting of shaded triangles at the margin around the
// device: which pixels a triangle fills, with which colours, and where the pieces go.
#include <gtest/gtest.h>
#include <vector>
#include "devices/ExGiGDIGeometry.h"
#include "devices/ExGradientTriangles.h"
#include "gi/simplifier/OdGiShellData.h"

namespace {

ExShadingVertex shadingVertex(int x, int y, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
  return {x, y, r, g, b, 0};
}

struct Bitmap {
  int width, height;
  std::vector<std::uint8_t> bytes;
  Bitmap(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h * 4, 0) {}
  const std::uint8_t* at(int x, int y) const { return &bytes[(std::size_t(y) * width + x) * 4]; }
  bool drawn(int x, int y) const { return at(x, y)[3] != 0; }
};

TEST(GradientTriangles, RowsAndColoursOfATriangle) {
  Bitmap bitmap(12, 12);
  ExGradientTriangleRasterizer raster;
  ASSERT_TRUE(raster.setTarget(12, 12, bitmap.bytes.data(), 255));
  const std::vector<ExShadingVertex> corners = {shadingVertex(0, 0, 65535, 0, 0),
                                                shadingVertex(10, 0, 0, 65535, 0),
                                                shadingVertex(0, 10, 0, 0, 65535)};
  const std::vector<ExShadingTriangle> one = {{0, 1, 2}};
  ASSERT_TRUE(raster.fillTriangles(corners, one));
  // Each row is filled from the long side back to the left edge.
  for (int y = 0; y < 10; ++y) EXPECT_TRUE(bitmap.drawn(0, y)) << y;
  EXPECT_FALSE(bitmap.drawn(0, 10)) << "the last row narrows to nothing";
  EXPECT_FALSE(bitmap.drawn(11, 0));
  EXPECT_FALSE(bitmap.drawn(8, 8));
  // Full channels give 255: the corners keep their colours (blue, green, red, alpha).
  EXPECT_EQ(bitmap.at(0, 0)[2], 255);
  EXPECT_EQ(bitmap.at(10, 0)[1], 255);
  EXPECT_EQ(bitmap.at(0, 9)[0], 229);  // 9 tenths of the way to blue
  // Halfway along the top: half red, half green (32767.5 of 65535 truncates to 127).
  EXPECT_EQ(bitmap.at(5, 0)[2], 127);
  EXPECT_EQ(bitmap.at(5, 0)[1], 127);
}

TEST(GradientTriangles, RefusalsFlatTrianglesOriginAndClip) {
  Bitmap bitmap(4, 4);
  ExGradientTriangleRasterizer raster;
  const std::vector<ExShadingVertex> flat = {shadingVertex(0, 1, 65535, 0, 0),
                                             shadingVertex(3, 1, 65535, 0, 0),
                                             shadingVertex(2, 1, 65535, 0, 0)};
  const std::vector<ExShadingTriangle> one = {{0, 1, 2}};
  EXPECT_FALSE(raster.fillTriangles(flat, one)) << "no target yet";
  EXPECT_FALSE(raster.setTarget(4, 4, nullptr, 255));
  ASSERT_TRUE(raster.setTarget(4, 4, bitmap.bytes.data(), 255));
  EXPECT_FALSE(raster.fillTriangles(std::span(flat).first(1), one));
  EXPECT_FALSE(raster.fillTriangles(flat, {}));
  EXPECT_TRUE(raster.fillTriangles(flat, one));
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(bitmap.drawn(i % 4, i / 4)) << "a flat one fills none";

  // Pixel (0, 0) of the bitmap lies at the origin; nothing beyond the clip is written.
  raster.setOrigin(5, 5);
  EXPECT_FALSE(raster.clipToRect(3, 3, 2, 2));
  ASSERT_TRUE(raster.clipToRect(0, 0, 10, 1));
  EXPECT_EQ(raster.clipMaxX(), 8);
  EXPECT_EQ(raster.clipMaxY(), 6);
  const std::vector<ExShadingVertex> big = {shadingVertex(5, 5, 65535, 0, 0),
                                            shadingVertex(30, 5, 65535, 0, 0),
                                            shadingVertex(5, 30, 65535, 0, 0)};
  raster.fillTriangles(big, one);
  EXPECT_TRUE(bitmap.drawn(0, 0));
  EXPECT_TRUE(bitmap.drawn(3, 1));
  EXPECT_FALSE(bitmap.drawn(0, 2));
  raster.clear();
  EXPECT_FALSE(bitmap.drawn(0, 0));
}

TEST(GradientTriangles, ShadedTrianglesAreCutAtTheMarginAroundTheDevice) {
  ExGiGDIGeometry output;
  output.setDeviceRect(0, 0, 100, 100);
  const OdGePoint3d points[6] = {{-9000, 50, 0},    {50, 40, 0},       {50, 60, 0},
                                 {-6000, -6000, 0}, {-5500, -6000, 0}, {-5500, -5500, 0}};
  OdCmEntityColor colours[6];
  for (OdCmEntityColor& c : colours) c.setRgbBytes(0, 0, 0);
  colours[0].setRgbBytes(255, 0, 0);
  OdGiVertexData data;
  data.setTrueColors(colours);
  ASSERT_TRUE(output.beginShading(6, points, &data));
  output.collectTriangle(3, 4, 5);  // 5000 px out: dropped
  EXPECT_TRUE(output.shadingTriangles().empty());
  output.collectTriangle(0, 1, 2);
  // Cut at x = -4000: the piece beyond is dropped, the rest is two triangles.
  ASSERT_EQ(output.shadingTriangles().size(), 2u);
  const auto& vertices = output.shadingVertices();
  ASSERT_EQ(vertices.size(), 8u);
  for (std::size_t i = 6; i < 8; ++i) {
    EXPECT_EQ(vertices[i].x, -4000);
    // 5000 of the 9050 px back toward the red corner: about 45 % red.
    EXPECT_NEAR(vertices[i].red / 256.0, 255 * (1 - 5000.0 / 9050.0), 2.0);
  }
  for (const ExShadingTriangle& t : output.shadingTriangles())
    for (std::uint32_t i : {t.a, t.b, t.c}) EXPECT_GE(vertices[i].x, -4000);
  output.flushShading();  // no routines: nothing to draw on, nothing kept
  EXPECT_FALSE(output.shading());
  EXPECT_TRUE(output.shadingVertices().empty());
  // Without vertex colours there is nothing to shade.
  EXPECT_FALSE(output.beginShading(6, points, nullptr));
}

}  // namespace
