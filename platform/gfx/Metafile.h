#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

enum class MetafileFormat {
  Wmf,  // Windows metafile with the placeable (Aldus) header; 16-bit coordinates
  Emf,  // enhanced metafile; 32-bit coordinates
};

enum class PolyFillMode : std::uint16_t { Alternate = 1, Winding = 2 };

// A pen or brush made in a metafile, or the default pen or brush a device context starts
// with (a black one-pixel pen, a white brush). A default-constructed value is no object.
class GdiObject {
 public:
  constexpr GdiObject() = default;
  static constexpr GdiObject defaultPen() { return GdiObject(0, kPen); }
  static constexpr GdiObject defaultBrush() { return GdiObject(0, kBrush); }
  bool isDefault() const { return id_ == 0; }
  bool isPen() const { return kind_ == kPen; }
  bool isBrush() const { return kind_ == kBrush; }
  friend bool operator==(const GdiObject&, const GdiObject&) = default;

 private:
  friend class Metafile;
  static constexpr int kNone = 0, kPen = 1, kBrush = 2;
  constexpr GdiObject(int id, int kind) : id_(id), kind_(kind) {}
  int id_ = 0;
  int kind_ = kNone;
};

// Throws GfxError for a size or resolution a metafile of the format cannot be made at: those
// checkPictureSize refuses, and for WMF a side over 32767 pixels or a resolution that rounds
// outside 1 to 65535 DPI (its coordinates and its header's fields are 16-bit).
void checkMetafileSize(MetafileFormat format, long long width, long long height, double dpi);

// Records drawing calls as a Windows metafile or an enhanced metafile of W × H pixels at a
// resolution, the way a GDI metafile device context would: objects are created, selected,
// used and deleted; coordinates are picture pixels, y downwards. The picture's frame (W × H
// pixels at the resolution) and an identity mapping of window to picture are written first.
//
// WMF coordinates are 16-bit: WMF lines and polygons that leave the picture are cut just
// outside it (out of sight of their pen), so far-away geometry neither overflows nor stretches
// the extent that some players fit to. EMF keeps every coordinate as given.
//
// Misuse (selecting or deleting an object that does not exist or was deleted, more points in
// one polygon than the format can hold) throws GfxError.
class Metafile {
 public:
  // Throws GfxError for a refused size or resolution (checkMetafileSize).
  Metafile(MetafileFormat format, int width, int height, double dpi);
  ~Metafile();
  Metafile(Metafile&&) noexcept;
  Metafile& operator=(Metafile&&) noexcept;
  Metafile(const Metafile&) = delete;
  Metafile& operator=(const Metafile&) = delete;

  MetafileFormat format() const;
  int width() const;
  int height() const;
  double dpi() const;

  // A solid pen (PS_SOLID) of the width in pixels (0 draws one pixel wide, as in GDI).
  GdiObject createSolidPen(int width, ColorRef colour);
  // A pen that draws nothing (PS_NULL).
  GdiObject createNullPen();
  // A solid brush (BS_SOLID).
  GdiObject createSolidBrush(ColorRef colour);
  // Makes the object the current pen or brush and answers the one it replaces (a default
  // object when it was the device context's own). Selecting a default object puts the
  // default back; selecting no object does nothing and answers no object.
  GdiObject selectObject(GdiObject object);
  // Deletes a created object. Deleting the current pen or brush first puts the default back.
  void deleteObject(GdiObject object);

  void setPolyFillMode(PolyFillMode mode);
  void moveTo(PointI point);
  void lineTo(PointI point);
  // Lines through the points with the current pen; fewer than two points record nothing.
  void polyline(std::span<const PointI> points);
  // A closed polygon: filled with the current brush by the current fill mode, outlined with
  // the current pen. Fewer than two points record nothing.
  void polygon(std::span<const PointI> points);
  // Several closed polygons filled together; counts gives the points of each in turn.
  void polyPolygon(std::span<const PointI> points, std::span<const std::uint32_t> counts);
  // Fills the inside of the polygon (alternate rule) with the brush and draws no outline, as a
  // polygon region filled with a brush would; the current pen, brush and fill mode are kept.
  void fillPolygonRegion(std::span<const PointI> points, GdiObject brush);

  // Copies a picture onto the metafile one pixel to one, its top-left pixel at `topLeft`.
  // A metafile pixel has no transparency: pixels at least half opaque are drawn in their own
  // colour, the others (and those off the picture) are left out, so a rotated or clipped
  // picture does not paint its surroundings. Pixels are recorded in blocks of rows that cover
  // the same columns.
  void drawPixels(const PixelView& pixels, PointI topLeft);

  // The complete file, header and end-of-file record included.
  std::vector<std::uint8_t> bytes() const;
  // Writes bytes() to the file, all or nothing (see writeFileAtomically); throws GfxError.
  void save(const std::string& utf8Path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kx::gfx
