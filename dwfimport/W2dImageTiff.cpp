#include "dwfimport/W2dImageTiff.h"

#include "dwfimport/W2dOpcodes.h"

namespace TD_DWF_IMPORT {

namespace {

// Little-endian TIFF fields.
enum : std::uint16_t { kTiffShort = 3, kTiffLong = 4 };

struct FaxTiffWriter {
  std::vector<std::uint8_t> out;
  void u16(std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFFu);
    u16(v >> 16);
  }
  // One directory entry; a single value sits in the entry itself.
  void entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    u16(tag);
    u16(type);
    u32(count);
    if (type == kTiffShort && count == 1) {
      u16(value);
      u16(0);
    } else {
      u32(value);
    }
  }
};

}  // namespace

bool w2dImageIsFax(int kind) {
  return kind == kW2dImageGroup3X || kind == kW2dImageGroup4 || kind == kW2dImageGroup4XMapped;
}

std::optional<std::vector<std::uint8_t>> w2dImageAsFaxTiff(const W2dImage& image) {
  if (!w2dImageIsFax(image.kind) || image.columns == 0 || image.rows == 0 || image.data.empty())
    return {};
  const bool mapped = image.kind == kW2dImageGroup4XMapped;
  if (mapped && image.colorMap.size() < 2) return {};
  // The data is at most what its opcode held: the file is that and a few hundred bytes.
  if (image.data.size() > 0xFFFFFF00u) return {};

  const std::uint16_t entries = mapped ? 11 : 10;
  const std::uint32_t directory = 8;
  const std::uint32_t afterDirectory = directory + 2 + 12u * entries + 4;
  const std::uint32_t palette = afterDirectory;  // six 16-bit values: reds, greens, blues
  const std::uint32_t strip = afterDirectory + (mapped ? 12 : 0);
  const auto dataSize = static_cast<std::uint32_t>(image.data.size());

  FaxTiffWriter w;
  w.out.reserve(strip + image.data.size());
  w.out.push_back('I');
  w.out.push_back('I');
  w.u16(42);
  w.u32(directory);
  w.u16(entries);
  w.entry(256, kTiffLong, 1, image.columns);      // width
  w.entry(257, kTiffLong, 1, image.rows);         // height
  w.entry(258, kTiffShort, 1, 1);                 // bits per sample
  // Group 3 is the one-dimensional coding of T.4, each row after its end-of-line code.
  const bool group3 = image.kind == kW2dImageGroup3X;
  w.entry(259, kTiffShort, 1, group3 ? 3 : 4);    // CCITT T.4 or T.6
  w.entry(262, kTiffShort, 1, mapped ? 3 : 0);    // palette, or white is zero
  w.entry(273, kTiffLong, 1, strip);              // strip offset
  w.entry(277, kTiffShort, 1, 1);                 // samples per pixel
  w.entry(278, kTiffLong, 1, image.rows);         // rows per strip
  w.entry(279, kTiffLong, 1, dataSize);           // strip size
  w.entry(group3 ? 292 : 293, kTiffLong, 1, 0);   // T.4 (one-dimensional) or T.6 options
  if (mapped) w.entry(320, kTiffShort, 6, palette);
  w.u32(0);  // no further directory
  if (mapped) {
    // Colour map words hold blue in the low byte; the palette's 16-bit values repeat the byte.
    for (int shift : {16, 8, 0})
      for (int i = 0; i < 2; ++i) w.u16(((image.colorMap[static_cast<std::size_t>(i)] >> shift) & 0xFFu) * 257u);
  }
  w.out.insert(w.out.end(), image.data.begin(), image.data.end());
  return std::move(w.out);
}

}  // namespace TD_DWF_IMPORT
