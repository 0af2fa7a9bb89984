#include "platform/gfx/PictureReduction.h"
#include <FreeImage.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include "platform/gfx/FreeImageSupport.h"

namespace kx::gfx {

PictureSize reducedPictureSize(long long width, long long height, unsigned long long maxPixels) {
  if (width <= 0 || height <= 0 || maxPixels == 0 ||
      static_cast<unsigned long long>(width) <= maxPixels / static_cast<unsigned long long>(height))
    return {static_cast<int>(std::min<long long>(width, 0x7FFFFFFF)),
            static_cast<int>(std::min<long long>(height, 0x7FFFFFFF))};
  const double scale = std::sqrt(static_cast<double>(maxPixels) /
                                 (static_cast<double>(width) * static_cast<double>(height)));
  long long w = static_cast<long long>(std::floor(static_cast<double>(width) * scale));
  long long h = static_cast<long long>(std::floor(static_cast<double>(height) * scale));
  // A picture far longer than it is wide keeps a row or a column of its own.
  const long long most =
      static_cast<long long>(std::min<unsigned long long>(maxPixels, 0x7FFFFFFF));
  if (h < 1) h = 1, w = std::min(width, most);
  if (w < 1) w = 1, h = std::min(height, most);
  // Rounding may leave the product a pixel over.
  while (static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) > maxPixels) {
    if (w >= h && w > 1)
      --w;
    else
      --h;
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

namespace detail {
namespace {

// The reduced column or row whose span holds the centre of source column or row `i` of `from`.
std::vector<int> spanOfEach(int from, int to) {
  std::vector<int> span(static_cast<std::size_t>(from));
  for (int i = 0; i < from; ++i)
    span[static_cast<std::size_t>(i)] = static_cast<int>((2 * static_cast<long long>(i) + 1) * to /
                                                         (2 * static_cast<long long>(from)));
  return span;
}

std::uint32_t meanOf(std::uint64_t sum, std::uint64_t count) {
  return static_cast<std::uint32_t>((sum + count / 2) / count);
}

}  // namespace

namespace {

// For each reduced pixel of the row being gathered: red, green and blue weighted by alpha,
// alpha, the plain red, green and blue, and the pixels counted.
struct Sums {
  std::uint64_t weighted[3], alpha, plain[3], count;
};

// The pixels of `line` (`Bytes` a pixel: 3 opaque, 4 with alpha) added to the sums of their
// reduced columns.
template <int Bytes>
void addRow(const std::uint8_t* line, const std::vector<int>& columnOf, std::vector<Sums>& sums) {
  for (std::size_t x = 0; x < columnOf.size(); ++x, line += Bytes) {
    const std::uint32_t a = Bytes == 4 ? line[FI_RGBA_ALPHA] : 0xFF;
    const std::uint32_t rgb[3] = {line[FI_RGBA_RED], line[FI_RGBA_GREEN], line[FI_RGBA_BLUE]};
    Sums& s = sums[static_cast<std::size_t>(columnOf[x])];
    for (int c = 0; c < 3; ++c) s.weighted[c] += rgb[c] * a, s.plain[c] += rgb[c];
    s.alpha += a;
    ++s.count;
  }
}

}  // namespace

std::vector<std::uint32_t> averagedPixels(PictureSize from, PictureSize to, int bytesPerPixel,
                                          const std::function<const std::uint8_t*(int)>& row) {
  const std::vector<int> columnOf = spanOfEach(from.width, to.width);
  const std::vector<int> rowOf = spanOfEach(from.height, to.height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(to.width) *
                                 static_cast<std::size_t>(to.height));
  std::vector<Sums> sums(static_cast<std::size_t>(to.width));
  const auto flush = [&](int reducedRow) {
    std::uint32_t* target = out.data() + static_cast<std::size_t>(reducedRow) * to.width;
    for (int x = 0; x < to.width; ++x) {
      Sums& s = sums[static_cast<std::size_t>(x)];
      if (s.count == 0) continue;
      std::uint32_t channel[3];
      for (int c = 0; c < 3; ++c)
        channel[c] = s.alpha != 0 ? meanOf(s.weighted[c], s.alpha) : meanOf(s.plain[c], s.count);
      target[x] = meanOf(s.alpha, s.count) << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
      s = Sums{};
    }
  };
  int gathering = 0;
  for (int y = 0; y < from.height; ++y) {
    const int reducedRow = rowOf[static_cast<std::size_t>(y)];
    if (reducedRow != gathering) flush(gathering), gathering = reducedRow;
    if (bytesPerPixel == 4)
      addRow<4>(row(y), columnOf, sums);
    else
      addRow<3>(row(y), columnOf, sums);
  }
  flush(gathering);
  return out;
}

std::vector<std::uint32_t> averagedPixelsOf(FIBITMAP* dib, int toWidth, int toHeight) {
  const FreeImageApi& fi = freeImage();
  const int bits = static_cast<int>(fi.GetBPP(dib));
  // Colour of 24 or 32 bits is read in place: a copy in 32 bits would double what a large
  // picture maps, and the time its pages take.
  Dib converted;
  if (fi.GetImageType(dib) != FIT_BITMAP || (bits != 24 && bits != 32)) {
    converted = convertTo32Bits(dib);
    if (!converted) return {};
    dib = converted.get();
  }
  const int bytes = static_cast<int>(fi.GetBPP(dib)) / 8;
  const int width = static_cast<int>(fi.GetWidth(dib)),
            height = static_cast<int>(fi.GetHeight(dib));
  // The library keeps the bottom row first.
  return averagedPixels({width, height}, {toWidth, toHeight}, bytes,
                        [&](int y) { return fi.GetScanLine(dib, height - 1 - y); });
}

DecodedPicture decodedOfArgb(const std::vector<std::uint32_t>& pixels, PictureSize size) {
  const bool opaque =
      std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; });
  DecodedPicture picture;
  picture.width = size.width;
  picture.height = size.height;
  picture.bitsPerPixel = opaque ? 24 : 32;
  const std::size_t bytes = opaque ? 3 : 4;
  picture.pitch = (static_cast<std::size_t>(size.width) * bytes + 3) / 4 * 4;
  picture.rows.assign(picture.pitch * static_cast<std::size_t>(size.height), 0);
  for (int y = 0; y < size.height; ++y) {
    // Rows bottom-up, blue, green, red (alpha).
    std::uint8_t* to =
        picture.rows.data() + picture.pitch * static_cast<std::size_t>(size.height - 1 - y);
    const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * size.width;
    for (int x = 0; x < size.width; ++x, to += bytes) {
      const std::uint32_t p = from[x];
      to[0] = std::uint8_t(p), to[1] = std::uint8_t(p >> 8), to[2] = std::uint8_t(p >> 16);
      if (!opaque) to[3] = std::uint8_t(p >> 24);
    }
  }
  return picture;
}

DecodedPicture reducedTwoColour(const DecodedPicture& picture, PictureSize to) {
  // The darker entry is the ink, as a two-colour picture is drawn (the lighter one its paper).
  int ink = 0;
  if (picture.palette.size() >= 8) {
    const auto lightness = [&](std::size_t entry) {
      const std::uint8_t* bgr = picture.palette.data() + 4 * entry;
      return 30 * bgr[2] + 59 * bgr[1] + 11 * bgr[0];
    };
    ink = lightness(0) > lightness(1) ? 1 : 0;
  }
  DecodedPicture reduced;
  reduced.width = to.width;
  reduced.height = to.height;
  reduced.bitsPerPixel = 1;
  reduced.pitch = (static_cast<std::size_t>(to.width) + 31) / 32 * 4;
  // Every pixel paper first, inked where the picture has ink.
  reduced.rows.assign(reduced.pitch * static_cast<std::size_t>(to.height), ink == 0 ? 0xFF : 0x00);
  reduced.palette = picture.palette;
  reduced.transparentIndex = picture.transparentIndex;
  const std::vector<int> columnOf = spanOfEach(picture.width, to.width);
  const std::vector<int> rowOf = spanOfEach(picture.height, to.height);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* from = picture.rows.data() + picture.pitch * static_cast<std::size_t>(y);
    std::uint8_t* target =
        reduced.rows.data() +
        reduced.pitch * static_cast<std::size_t>(rowOf[static_cast<std::size_t>(y)]);
    for (int x = 0; x < picture.width; ++x) {
      const int bit = from[x >> 3] >> (7 - (x & 7)) & 1;
      if (bit != ink) continue;
      const int column = columnOf[static_cast<std::size_t>(x)];
      const std::uint8_t mask = std::uint8_t(0x80 >> (column & 7));
      if (ink == 1)
        target[column >> 3] |= mask;
      else
        target[column >> 3] &= std::uint8_t(~mask);
    }
  }
  return reduced;
}

}  // namespace detail

}  // namespace kx::gfx
