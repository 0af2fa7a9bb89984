// The software rasterizer of smoothly shaded triangles: vertex colours interpolated along the
// triangle's edges and then along each row, written as blue, green, red (and alpha) bytes into
// a bitmap of rows top-down. The bitmap device's geometry output draws meshes and shells with
// vertex colours through it.
#pragma once

#include <cstdint>
#include <span>

// A shaded vertex: device pixel position and 16-bit channels (channel × 256); alpha unused.
struct ExShadingVertex {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;
  std::uint16_t alpha = 0;
};

struct ExShadingTriangle {
  std::uint32_t a = 0, b = 0, c = 0;
};

class ExGradientTriangleRasterizer {
 public:
  // The bitmap to draw into: width × height pixels of 4 bytes (blue, green, red, alpha), rows
  // top-down and tightly packed; every drawn pixel gets `alpha`. No bits: invalid, false.
  bool setTarget(std::uint32_t width, std::uint32_t height, std::uint8_t* bits, std::uint8_t alpha);
  // Pixel (0, 0) of the bitmap lies at device point (x, y) (truncated); the clip keeps its size.
  void setOrigin(double x, double y);
  // Clips to (x0, y0)-(x1, y1) measured from the origin, limited to the bitmap; false (nothing
  // changes) for a rectangle turned inside out.
  bool clipToRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
  // Sets every byte of the bitmap to 0.
  void clear();
  // Draws the triangles; false, drawing nothing, when invalid or given too little.
  bool fillTriangles(std::span<const ExShadingVertex> vertices,
                     std::span<const ExShadingTriangle> triangles);

  std::int32_t clipMinX() const { return m_minX; }
  std::int32_t clipMinY() const { return m_minY; }
  std::int32_t clipMaxX() const { return m_maxX; }
  std::int32_t clipMaxY() const { return m_maxY; }

 private:
  struct Edge;
  struct End {
    std::int32_t x;
    double r, g, b;
  };
  void scan(const Edge& longEdge, const Edge& shortEdge);
  void span(std::int32_t y, End left, End right);
  void triangle(const ExShadingVertex& p, const ExShadingVertex& q, const ExShadingVertex& r);

  std::int32_t m_originX = 0, m_originY = 0;
  std::int32_t m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
  std::uint8_t* m_bits = nullptr;
  std::uint32_t m_width = 0, m_height = 0;
  std::uint8_t m_alpha = 255;
  bool m_valid = false;
};
