#pragma once

// Internal to the graphics layer: the record encodings of Windows metafiles (WMF) and enhanced
// metafiles (EMF), little-endian, as the published formats lay them out. Metafile decides what
// to record; this only knows how each record is written.

#include <cstdint>
#include <span>
#include <vector>
#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

namespace kx::gfx::detail::metafile {

inline constexpr std::uint16_t kPsSolid = 0;
inline constexpr std::uint16_t kPsNull = 5;
inline constexpr std::uint16_t kBsSolid = 0;
inline constexpr std::uint16_t kMmAnisotropic = 8;
// EMF stock objects, selected by these indices without being created.
inline constexpr std::uint32_t kStockWhiteBrush = 0x80000000;
inline constexpr std::uint32_t kStockBlackPen = 0x80000007;
inline constexpr std::uint32_t kStockNullPen = 0x80000008;

// What the file header says about the whole picture.
struct FileFrame {
  int width = 0;
  int height = 0;
  double dpi = 0.0;
  std::uint32_t objectSlots = 0;  // size of the player's object table the records need
};

class RecordStream {
 public:
  explicit RecordStream(bool wmf) : wmf_(wmf) {}

  // Map mode, window and (EMF) viewport so that one logical unit is one picture pixel.
  void pictureMapping(int width, int height);
  void createPen(std::uint32_t slot, std::uint16_t style, std::int32_t width, ColorRef colour);
  void createBrush(std::uint32_t slot, std::uint16_t style, ColorRef colour);
  void selectObject(std::uint32_t slot);
  void deleteObject(std::uint32_t slot);
  void setPolyFillMode(std::uint16_t mode);
  void moveTo(PointI p);
  void lineTo(PointI p);
  void polyline(std::span<const PointI> points);
  void polygon(std::span<const PointI> points);
  void polyPolygon(std::span<const PointI> points, std::span<const std::uint32_t> counts);
  // A block of pixels copied onto the picture one to one (SRCCOPY): `width` × `height` pixels
  // whose top-left corner lands on `topLeft`. `rows` holds the rows bottom row first, each of
  // `width` pixels as blue, green and red bytes, padded to a multiple of four bytes.
  void stretchDib(PointI topLeft, int width, int height, std::span<const std::uint8_t> rows);

  // The most points (and polygons) one poly record may hold.
  std::size_t maxPolyPoints() const { return wmf_ ? 0x7FFF : (std::size_t{1} << 24); }

  // Header, records and end-of-file record.
  std::vector<std::uint8_t> file(const FileFrame& frame) const;

 private:
  void beginRecord(std::uint32_t type);
  void endRecord();
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void i16(std::int32_t v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
  void pointYX(PointI p);  // WMF writes y before x in single-point records
  void points(std::span<const PointI> pts);
  void bounds(std::span<const PointI> pts);  // EMF inclusive bounding rectangle

  bool wmf_;
  std::vector<std::uint8_t> body_;
  std::size_t recordStart_ = 0;
  std::uint32_t recordCount_ = 0;
  std::uint32_t largestRecordWords_ = 3;  // WMF: the end-of-file record at least
};

}  // namespace kx::gfx::detail::metafile
