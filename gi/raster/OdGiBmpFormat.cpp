/*
 * Turns the bytes of a BMP file into a picture in memory, and a picture back into such bytes.
 * odReadBmp checks the header, gathers the masks or palette lying before the pixels, has
 * OdExGiRasterImage::create allocate zeroed rows, then fills them by plain copying, run-length
 * decoding or mask expansion, as the compression asks. After the signature check the reading goes
 * through one BmpBytes cursor, so each step depends on where the one before left it. odWriteBmp
 * works through the OdGiRasterImage interface alone and needs no particular class of picture.
 */
#include "gi/raster/OdGiBmpFormat.h"
#include <algorithm>
#include <cstring>
#include "gi/raster/OdGiRasterImages.h"
#include "platform/kernel/OdError.h"

namespace {

// Little-endian reading within the bytes; reading past the end gives zeros and marks it.
class BmpBytes {
 public:
  BmpBytes(const OdUInt8* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
  OdUInt32 u8() { return m_at < m_size ? m_bytes[m_at++] : (m_short = true, ++m_at, 0u); }
  OdUInt32 u16() { return u8() | u8() << 8; }
  OdUInt32 u32() { return u16() | u16() << 16; }
  std::size_t at() const { return m_at; }
  void seek(std::size_t at) { m_at = at; }
  bool ended() const { return m_at >= m_size; }
  // Copies up to `count` bytes; the number copied.
  std::size_t copy(OdUInt8* to, std::size_t count) {
    const std::size_t n = m_at < m_size ? std::min(count, m_size - m_at) : 0;
    if (n) std::memcpy(to, m_bytes + m_at, n);
    // The cursor moves by the full count even when fewer bytes were there, so a short copy leaves
    // ended() true and stops the loops that test it.
    m_at += count;
    return n;
  }

 private:
  const OdUInt8* m_bytes;
  std::size_t m_size;
  std::size_t m_at = 0;
  bool m_short = false;
};

void decodeBmpRunLengths(BmpBytes& in, OdExGiRasterImage& image, bool fourBit) {
  const std::size_t rowBytes = image.rowByteSize();
  const OdUInt32 height = image.heightInPixels();
  std::size_t column = 0;  // bytes, or nibbles for four bits
  // The limit is the padded row, not the width: an 8-bit row 5 pixels wide has 8 columns, the last
  // three being padding.
  const std::size_t columnsInRow = fourBit ? 2 * rowBytes : rowBytes;
  OdUInt32 row = 0;
  const auto put = [&](OdUInt32 value) {
    OdUInt8* line = image.row(row);
    if (!line) return;
    if (!fourBit) {
      if (column < rowBytes) line[column] = OdUInt8(value);
    } else if (column / 2 < rowBytes) {
      OdUInt8& b = line[column / 2];
      // Even columns are the high nibble and odd ones the low; the other nibble of the byte is
      // kept, since two separate runs may share it.
      b = column % 2 ? OdUInt8((b & 0xF0) | (value & 0x0F)) : OdUInt8((b & 0x0F) | value << 4);
    }
    ++column;
  };
  // Every step reads at least one byte, so the walk ends with the bytes.
  while (!in.ended() && row < height) {
    const OdUInt32 count = in.u8();
    if (count != 0) {
      const OdUInt32 value = in.u8();
      // What runs past the row's end is not put: two bytes may not cost 255 steps each.
      OdUInt32 i = 0;
      // A four-bit run alternates the two nibbles of its byte, high first: count 3 with value 0x5A
      // puts 5, A, 5.
      for (; i < count && column < columnsInRow; ++i)
        put(fourBit ? (i % 2 ? value & 0x0F : value >> 4) : value);
      // The clipped part still counts, so the column ends where an unclipped run would have left
      // it.
      column += count - i;
      continue;
    }
    const OdUInt32 escape = in.u8();
    if (escape == 0) {
      column = 0, ++row;
    } else if (escape == 1) {
      return;
    } else if (escape == 2) {
      // The delta moves right and up from the current position; the pixels jumped over keep the
      // zero that create() gave them. A row past the top ends the loop.
      column += in.u8();
      row += in.u8();
    } else {
      OdUInt32 value = 0;
      for (OdUInt32 i = 0; i < escape; ++i) {
        if (!fourBit) {
          put(in.u8());
        } else {
          // A literal byte holds two four-bit pixels, so a new one is fetched on even steps only.
          if (i % 2 == 0) value = in.u8();
          put(i % 2 ? value & 0x0F : value >> 4);
        }
      }
      // Literal data is padded to an even number of bytes: 5 four-bit pixels take 3 bytes and one
      // more is skipped, while 4 pixels take 2 and none is. Without the skip the next count would
      // be read from the padding.
      const OdUInt32 bytesRead = fourBit ? (escape + 1) / 2 : escape;
      if (bytesRead % 2) in.u8();
    }
  }
}

// Pixels of 16 or 32 bits under channel masks, as 32-bit blue, green, red, alpha.
void expandBmpChannelMasks(BmpBytes& in, OdExGiRasterImage& image, OdUInt32 sourceDepth,
                           const OdUInt32 masks[4], bool withAlpha) {
  const OdUInt32 width = image.widthInPixels(), height = image.heightInPixels();
  const std::size_t stride = odScanLineBytes(width, sourceDepth);
  std::vector<OdUInt8> source(stride);
  int shifts[4];
  OdUInt32 maxima[4];
  // Each mask is split into a shift and the largest value it can hold. The mask 0x7E0 gives shift
  // 5 and maximum 63, so a field of 63 becomes 63 * 255 / 63 = 255. An empty mask gets maximum 1,
  // which avoids dividing by zero and makes the channel 0.
  for (int c = 0; c < 4; ++c) {
    shifts[c] = 0;
    OdUInt32 m = masks[c];
    while (m && !(m & 1)) m >>= 1, ++shifts[c];
    maxima[c] = m ? m : 1;
  }
  for (OdUInt32 r = 0; r < height; ++r) {
    // Cleared for each row, so that a row cut off by the end of the file does not repeat pixels of
    // the row before.
    std::fill(source.begin(), source.end(), 0);
    in.copy(source.data(), stride);
    OdUInt8* out = image.row(r);
    for (OdUInt32 x = 0; x < width; ++x) {
      const OdUInt8* p = source.data() + std::size_t(x) * (sourceDepth / 8);
      OdUInt32 value = p[0] | OdUInt32(p[1]) << 8;
      if (sourceDepth == 32) value |= OdUInt32(p[2]) << 16 | OdUInt32(p[3]) << 24;
      const auto channel = [&](int c) {
        return OdUInt8(((value & masks[c]) >> shifts[c]) * 255 / maxima[c]);
      };
      // Masks come in the order red, green, blue, alpha, while the picture stores blue first.
      out[4 * x] = channel(2);
      out[4 * x + 1] = channel(1);
      out[4 * x + 2] = channel(0);
      out[4 * x + 3] = withAlpha ? channel(3) : 255;
    }
  }
}

OdExGiRasterImagePtr bmpFailure(std::string* failure, const char* why) {
  if (failure) *failure = why;
  return OdExGiRasterImagePtr();
}

}  // namespace

OdExGiRasterImagePtr odReadBmp(const OdUInt8* bytes, std::size_t size,
                               unsigned long long maxPixels, std::string* failure) {
  // 26 bytes are the 14-byte file header and the 12-byte core header, the smallest pair that can
  // be read.
  if (!bytes || size < 26 || bytes[0] != 'B' || bytes[1] != 'M')
    return bmpFailure(failure, "not a BMP file");
  BmpBytes in(bytes, size);
  in.seek(10);
  const OdUInt32 pixelOffset = in.u32();
  const OdUInt32 headerSize = in.u32();
  // Held in 64 bits so that the lowest 32-bit height can be negated and the product with the width
  // cannot overflow.
  long long width = 0, height = 0;
  OdUInt32 depth = 0, compression = 0;
  double xPerMetre = 0.0, yPerMetre = 0.0;
  bool topDown = false;
  if (headerSize >= 40) {
    width = OdInt32(in.u32());
    height = OdInt32(in.u32());
    in.u16();
    depth = in.u16() & 0xFF;
    compression = in.u32();
    in.u32();
    xPerMetre = OdInt32(in.u32());
    yPerMetre = OdInt32(in.u32());
    in.u32(), in.u32();
    // Masks and palette follow the header proper, whatever its size.
    if (headerSize > 40) in.seek(14 + std::min<OdUInt32>(headerSize, 124));
    // For compression 3 the masks start at byte 54 in both cases: after a 40-byte header, or
    // inside a longer one. Going back there makes them the first bytes of `between`.
    if (headerSize == 56 || compression == 3) in.seek(14 + 40);
  } else {
    width = OdInt16(in.u16());
    height = OdInt16(in.u16());
    in.u16();
    depth = in.u16() & 0xFF;
  }
  if (height < 0) topDown = true, height = -height;
  if (width <= 0 || height <= 0) return bmpFailure(failure, "no pixels");
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) > maxPixels)
    return bmpFailure(failure, "more pixels than the picture being made can show");
  if (compression > 3 || (compression == 1 && depth != 8) || (compression == 2 && depth != 4) ||
      (compression == 3 && depth != 16 && depth != 32))
    return bmpFailure(failure, "a compression that is not read");

  // What lies between the headers and the pixels: masks, then the palette.
  const std::size_t headersEnd = in.at();
  std::vector<OdUInt8> between;
  // An offset inside the headers or past the file leaves `between` empty, so there are no masks,
  // and a palette picture falls back to greys.
  if (pixelOffset > headersEnd && pixelOffset <= size) {
    between.resize(pixelOffset - headersEnd);
    in.copy(between.data(), between.size());
  }
  OdUInt32 masks[4] = {0, 0, 0, 0};
  if (compression == 3) {
    // Twelve bytes give three masks and leave the alpha mask 0, which makes the pixels opaque.
    for (std::size_t i = 0; i < 4 && 4 * i + 4 <= between.size(); ++i)
      std::memcpy(&masks[i], between.data() + 4 * i, 4);
  }
  const bool withAlpha = compression == 3 && (headerSize == 56 || between.size() >= 16) &&
                         masks[3] != 0;

  const OdUInt32 targetDepth = compression == 3 ? 32 : depth;
  OdExGiRasterImagePtr image =
      OdExGiRasterImage::create(OdUInt32(width), OdUInt32(height), targetDepth);
  // Depths such as 0 or 2 end here, so a depth up to 8 is 1, 4 or 8 from now on.
  if (image.isNull()) return bmpFailure(failure, "a pixel depth that is not read");
  image->setResolution(3, xPerMetre, yPerMetre);
  if (depth <= 8) {
    // Entries of four bytes; a core header's palette has three-byte entries.
    std::vector<OdUInt8> palette;
    const std::size_t entry = headerSize >= 40 ? 4 : 3;
    // Stops at 256 entries or at the last whole entry, and stores each as four bytes with the
    // reserved one zero.
    for (std::size_t i = 0; i + entry <= between.size() && palette.size() < 4 * 256; i += entry)
      palette.insert(palette.end(), {between[i], between[i + 1], between[i + 2], 0});
    if (palette.empty()) {
      // A picture without palette is shown in greys.
      const OdUInt32 levels = 1u << depth;
      for (OdUInt32 i = 0; i < levels; ++i) {
        // Spreads the levels over 0 to 255: at depth 4, index 1 gives 17 and index 15 gives 255.
        const OdUInt8 grey = OdUInt8(i * 255 / (levels - 1));
        palette.insert(palette.end(), {grey, grey, grey, 0});
      }
    }
    image->setPalette(palette);
  }
  // With an offset outside the file the reader stays at the end of the headers and the pixels are
  // taken from there.
  if (pixelOffset >= 14 && pixelOffset <= size) in.seek(pixelOffset);
  if (compression == 0) {
    const std::size_t rowBytes = image->rowByteSize();
    // Row 0 of the picture is the bottom one, so the first row of a top-down file goes to height -
    // 1.
    for (OdUInt32 r = 0; r < OdUInt32(height) && !in.ended(); ++r)
      in.copy(image->row(topDown ? OdUInt32(height) - 1 - r : r), rowBytes);
  } else if (compression == 3) {
    expandBmpChannelMasks(in, *image, depth, masks, withAlpha);
  } else {
    decodeBmpRunLengths(in, *image, compression == 2);
  }
  image->setSourceKind(0);
  return image;
}

std::vector<OdUInt8> odWriteBmp(const OdGiRasterImage& image) {
  const OdUInt32 width = image.widthInPixels(), height = image.heightInPixels();
  const OdUInt32 depth = image.bitsPerPixel();
  const OdUInt32 rowBytes = odScanLineBytes(width, depth);
  const OdUInt32 paletteBytes = image.paletteByteSize();
  std::vector<OdUInt8> out;
  // The low byte goes out first, whatever the byte order of the machine.
  const auto u16 = [&out](OdUInt32 v) { out.push_back(OdUInt8(v)), out.push_back(OdUInt8(v >> 8)); };
  const auto u32 = [&](OdUInt32 v) { u16(v & 0xFFFF), u16(v >> 16); };
  double xPerUnit = 0.0, yPerUnit = 0.0;
  image.nativeResolution(xPerUnit, yPerUnit);
  out.push_back('B'), out.push_back('M');
  u32(OdUInt32(std::size_t(height) * rowBytes + paletteBytes + 54));
  u32(0);
  u32(paletteBytes + 54);
  u32(40);
  u32(width), u32(height), u16(1), u16(depth), u32(0), u32(0);
  const auto resolution = [](double v) {
    // A value that is not a number fails both comparisons and gives 0, so the conversion to an
    // integer stays in range.
    return v > 0.0 && v < 2147483647.0 ? OdUInt32(OdInt32(v)) : 0u;
  };
  u32(resolution(xPerUnit)), u32(resolution(yPerUnit)), u32(0), u32(0);
  const std::size_t paletteAt = out.size();
  out.resize(paletteAt + paletteBytes);
  image.copyPalette(out.data() + paletteAt);
  // The picture may align its rows otherwise than the file. Three 24-bit pixels take 12 bytes in
  // the file but 16 in a picture aligned to 8, and copyRows writes the latter; only the first
  // rowBytes are kept.
  std::vector<OdUInt8> row(std::max<std::size_t>(rowBytes, image.rowByteSize()), 0);
  for (OdUInt32 r = 0; r < height; ++r) {
    // Bytes that copyRows does not write, such as padding, go out as zero.
    std::fill(row.begin(), row.end(), 0);
    image.copyRows(row.data(), r, 1);
    out.insert(out.end(), row.begin(), row.begin() + rowBytes);
  }
  return out;
}
