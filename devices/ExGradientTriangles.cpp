/*
 * Paints triangles whose corner colours blend smoothly into a 32-bit bitmap owned by the caller. A
 * target has to be set before anything is drawn; origin and clip then decide which device pixels
 * land in it. Each triangle is cut into two halves along its tallest edge, each half is walked row
 * by row, and each row is filled between the two edge points found on it. Colours travel as
 * fractions from 0 to 1 and become bytes only when a pixel is written.
 */
#include "devices/ExGradientTriangles.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include "devices/ExDevicePixels.h"

// One side of a triangle, ordered by between so that y0 <= y1. The height is therefore never
// negative, while x may run either way.
struct ExGradientTriangleRasterizer::Edge {
  double x0, y0, r0, g0, b0;
  double x1, y1, r1, g1, b1;
  // Start is the end with the smaller y.
  static Edge between(const ExShadingVertex& p, const ExShadingVertex& q) {
    const ExShadingVertex* s = &p;
    const ExShadingVertex* e = &q;
    if (e->y < s->y) std::swap(s, e);
    // Dividing by 65535 maps the full 16-bit channel to exactly 1.0.
    return {double(s->x), double(s->y), s->red / 65535.0, s->green / 65535.0, s->blue / 65535.0,
            double(e->x), double(e->y), e->red / 65535.0, e->green / 65535.0, e->blue / 65535.0};
  }
  double height() const { return y1 - y0; }
};

// Only the pointer is kept: the caller's memory must hold width × height × 4 bytes and outlive the
// drawing.
bool ExGradientTriangleRasterizer::setTarget(std::uint32_t width, std::uint32_t height,
                                             std::uint8_t* bits, std::uint8_t alpha) {
  if (!bits) {
    m_valid = false;
    return false;
  }
  m_bits = bits;
  m_width = width;
  m_height = height;
  m_alpha = alpha;
  m_minX = m_minY = 0;
  // Inclusive: the last column and row of the bitmap.
  m_maxX = static_cast<std::int32_t>(width) - 1;
  m_maxY = static_cast<std::int32_t>(height) - 1;
  m_valid = true;
  return true;
}

void ExGradientTriangleRasterizer::setOrigin(double x, double y) {
  const std::int32_t ox = static_cast<std::int32_t>(x), oy = static_cast<std::int32_t>(y);
  // The far corner moves by the same distance as the near one, so it must be computed before
  // m_minX changes. A clip of 0..99 with a new origin of 10 becomes 10..109.
  m_maxX += ox - m_minX;
  m_maxY += oy - m_minY;
  m_minX = m_originX = ox;
  m_minY = m_originY = oy;
}

bool ExGradientTriangleRasterizer::clipToRect(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                              std::int32_t y1) {
  if (x1 < x0 || y1 < y0) return false;
  m_minX = m_originX;
  m_minY = m_originY;
  // Kept within the bitmap's last column and row.
  m_maxX = m_originX + std::min<std::int64_t>(std::int64_t(m_width) - 1, std::int64_t(x1) - x0);
  // The differences are taken in 64 bits, so corners far apart cannot overflow before the limit
  // applies.
  m_maxY = m_originY + std::min<std::int64_t>(std::int64_t(m_height) - 1, std::int64_t(y1) - y0);
  return true;
}

void ExGradientTriangleRasterizer::clear() {
  // The clip plays no part here. The product is widened to size_t before multiplying, so large
  // bitmaps do not wrap at 32 bits.
  if (m_valid) std::memset(m_bits, 0, std::size_t(m_width) * m_height * 4);
}

bool ExGradientTriangleRasterizer::fillTriangles(std::span<const ExShadingVertex> vertices,
                                                 std::span<const ExShadingTriangle> triangles) {
  if (!m_valid || vertices.size() < 2 || triangles.empty()) return false;
  for (const ExShadingTriangle& t : triangles) {
    // A triangle naming a vertex that is not there is left out.
    if (t.a >= vertices.size() || t.b >= vertices.size() || t.c >= vertices.size()) continue;
    triangle(vertices[t.a], vertices[t.b], vertices[t.c]);
  }
  // True means the list was walked, not that a pixel changed: flat, clipped or skipped triangles
  // draw nothing.
  return true;
}

void ExGradientTriangleRasterizer::triangle(const ExShadingVertex& p, const ExShadingVertex& q,
                                            const ExShadingVertex& r) {
  // The edges form a ring, so the two after the longest, modulo 3, are the other two. For corners
  // at y 0, 4 and 10 the longest covers 0..10 and the others 0..4 and 4..10.
  const Edge edges[3] = {Edge::between(q, p), Edge::between(r, q), Edge::between(p, r)};
  int longest = 0;
  for (int i = 1; i < 3; ++i)
    if (edges[i].height() > edges[longest].height()) longest = i;
  scan(edges[longest], edges[(longest + 1) % 3]);
  scan(edges[longest], edges[(longest + 2) % 3]);
}

void ExGradientTriangleRasterizer::scan(const Edge& L, const Edge& S) {
  // A horizontal edge has no rows to step through and would divide by zero. Its row is still
  // reached as the end of the other edges.
  if (L.height() == 0.0 || S.height() == 0.0) return;
  // The long edge is entered where the short one starts: with L over 0..10 and S over 4..10, tL
  // starts at 0.4 and grows by 0.1 a row.
  double tL = (S.y0 - L.y0) / L.height();
  double tS = 0.0;
  const double stepL = 1.0 / L.height(), stepS = 1.0 / S.height();
  for (std::int64_t y = std::int64_t(S.y0); y <= std::int64_t(S.y1);
       ++y, tL += stepL, tS += stepS) {
    // Rows outside the clip are skipped with continue, so the loop header still advances both
    // parameters.
    if (y < m_minY || y > m_maxY) continue;
    const End a{roundedPixel(L.x0 + tL * (L.x1 - L.x0)), L.r0 + tL * (L.r1 - L.r0),
                L.g0 + tL * (L.g1 - L.g0), L.b0 + tL * (L.b1 - L.b0)};
    const End b{roundedPixel(S.x0 + tS * (S.x1 - S.x0)), S.r0 + tS * (S.r1 - S.r0),
                S.g0 + tS * (S.g1 - S.g0), S.b0 + tS * (S.b1 - S.b0)};
    if (a.x <= b.x)
      span(static_cast<std::int32_t>(y), a, b);
    else
      span(static_cast<std::int32_t>(y), b, a);
  }
}

void ExGradientTriangleRasterizer::span(std::int32_t y, End left, End right) {
  // A row of no width draws nothing, and leaving here keeps the step below from dividing by zero.
  if (left.x == right.x) return;
  const double step = 1.0 / (double(right.x) - double(left.x));
  // Columns left of the clip only advance the parameter: start at the first visible one.
  const std::int64_t first = std::max<std::int64_t>(left.x, m_minX);
  const std::int64_t last = std::min<std::int64_t>(right.x, m_maxX);
  auto channel = [](double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0);
  };
  for (std::int64_t x = first; x <= last; ++x) {
    // Measured from the true left end, not from the first visible column, so clipping does not
    // shift the colours.
    const double t = double(x - left.x) * step;
    // The clip's near corner is the bitmap's first pixel. With m_minX 10, m_minY 20 and width 100,
    // device point (13, 22) gives index 203, byte 812.
    const std::size_t index =
        std::size_t(x - m_minX) + std::size_t(y - m_minY) * std::size_t(m_width);
    std::uint8_t* pixel = m_bits + index * 4;
    pixel[0] = channel(left.b + t * (right.b - left.b));
    pixel[1] = channel(left.g + t * (right.g - left.g));
    pixel[2] = channel(left.r + t * (right.r - left.r));
    pixel[3] = m_alpha;
  }
}
