// Raster images under a perspective transform. An image placed by an origin and two vectors
// becomes a general quadrilateral under a projective map, which no device draws from an origin
// and two vectors; odGiPerspectiveWarpRasterImage turns it into a new upright image (the source
// re-sampled through the projective map) with a new placement and clip boundary. An image that
// still looks rectangular (every corner within one degree of a right angle) only moves.
//
// Re-sampling is deferred until somebody asks for the new image's rows, so an image that is
// never drawn costs nothing. The pixel accessors below are what the re-sampling reads and
// writes through.
#pragma once

#include <memory>
#include <vector>
#include "gi/raster/OdGiRasterImages.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdArray.h"

// Pixel-level reading of a wrapped image: its rows as one block, borrowed from the image or
// copied into an own buffer when the image holds none.
class OdGiRasterImagePixelsAccessor : public OdGiRasterImageWrapper {
 public:
  void attachImage(const OdGiRasterImage* image);
  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  OdUInt32 bitsPerPixel() const override { return m_depth; }
  OdUInt32 rowByteSize() const override { return m_scanline; }
  virtual void allocatePixels();
  // 0 outside the image or for a depth without a pixel rule.
  OdUInt32 pixelAt(int x, int y) const;
  // Nearest pixel below depth 24, bilinear in 8-bit fixed point at 24 and 32.
  OdUInt32 sampleAt(double x, double y) const;
  OdRxObjectPtr clone() const override;
  // Copying into an existing accessor is not possible: 4 "Not applicable".
  void copyFrom(const OdRxObject* other) override;

 protected:
  void setGeometry(OdUInt32 width, OdUInt32 height, OdUInt32 depth, OdUInt32 scanline) {
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_scanline = scanline;
  }
  const OdUInt8* row(int y) const { return m_pixels + std::size_t(y) * m_scanline; }
  OdUInt8* ownRow(int y) { return m_buffer->data() + std::size_t(y) * m_scanline; }
  bool hasOwnPixels() const { return m_buffer && !m_buffer->empty(); }
  void sharePixelsOf(const OdGiRasterImagePixelsAccessor& other);

  OdUInt32 m_width = 0, m_height = 0, m_depth = 0, m_scanline = 0;
  // Shared between clones; a writer takes its own copy first.
  std::shared_ptr<std::vector<OdUInt8>> m_buffer;
  const OdUInt8* m_pixels = nullptr;
};

// An accessor whose rows are its own and can be written.
class OdGiRasterImagePixelsEditor : public OdGiRasterImagePixelsAccessor {
 public:
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  const OdUInt8* rowData() const override;
  void setPixelAt(int x, int y, OdUInt32 value);
  OdRxObjectPtr clone() const override;

 protected:
  // Allocates (and, for a perspective image, renders) on the first request for rows.
  void ensurePixels() const;
};

// The projective map between the unit square and a quadrilateral q0..q3 in pixel coordinates
// (q0 is (0, 0), q1 (1, 0), q2 (1, 1), q3 (0, 1)).
class OdGiPerspectiveQuadMap {
 public:
  OdGiPerspectiveQuadMap(const OdGePoint2d& q0, const OdGePoint2d& q1, const OdGePoint2d& q2,
                         const OdGePoint2d& q3);
  // A pixel position to the unit square.
  OdGePoint2d toSquare(const OdGePoint2d& pixel) const;
  // A unit-square position to pixels.
  OdGePoint2d toPixels(const OdGePoint2d& square) const;

 private:
  OdGePoint2d m_q0;
  double m_m[2][2] = {{1, 0}, {0, 1}}, m_inv[2][2] = {{1, 0}, {0, 1}};
  double m_g = 0, m_h = 0, m_a = 1, m_b = 1;                 // back to the square
  double m_gamma = 0, m_delta = 0, m_alpha = 1, m_beta = 1;  // forward
};

// The upright image a warp makes: the source re-sampled through the quad map, rendered once,
// when its rows are first asked for.
class OdGiPerspectiveRasterImage : public OdGiRasterImagePixelsEditor {
 public:
  void setUp(const OdGiRasterImage* source, OdUInt32 width, OdUInt32 height, OdUInt32 scanline,
             const OdGiPerspectiveQuadMap& map);
  void allocatePixels() override;
  void render();
  void renderRows(OdUInt32 firstRow, OdUInt32 endRow, const OdGiRasterImagePixelsAccessor& source);
  OdUInt32 bandCount() const { return m_bands; }

 private:
  std::unique_ptr<OdGiPerspectiveQuadMap> m_map;
  OdUInt32 m_bands = 0;
};

// The largest deviation of the four corners c0..c3 from a right angle, about `normal`.
double odGiCornerRightAngleDeviation(const OdGePoint3d corners[4], const OdGeVector3d& normal);

// Warps `image` placed at origin, u, v by `matrix`. Sets `result` to the new image or to null
// when the image only moves (it still looks rectangular, or `force` is off and it is seen
// edge on or would be beyond the pixel budget); origin, u, v and the boundary (pixel
// coordinates from the top row down) are updated either way.
void odGiPerspectiveWarpRasterImage(OdGiRasterImagePtr& result, const OdGiRasterImage* image,
                                    OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v,
                                    OdGePoint2dArray& boundary, const OdGeMatrix3d& matrix,
                                    bool force);

// New images larger than this many pixels are not made: the image keeps its frame instead.
constexpr double kOdGiPerspectiveImagePixelBudget = 64.0 * 1024 * 1024;
