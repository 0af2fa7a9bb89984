/*
 * Turns an image into the bytes of a picture file. The format code is resolved and the pixel count
 * checked first, so refused requests cost no row copies. A red-first image may then be wrapped to
 * read blue-first, and the rows go either to the BMP writer or, gathered into one block with their
 * palette, to the library encoder. Library, memory and image errors raised while writing all come
 * back as an empty result, so callers need only test for that.
 */
#include "gi/raster/OdRxRasterSave.h"
#include <algorithm>
#include "gi/raster/OdGiBmpFormat.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/raster/OdGiSwappedRBImage.h"
#include "gi/raster/OdRxRasterFormats.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureAtDepthEncoder.h"
#include "platform/kernel/OdError.h"

namespace {

// The picture's rows, bottom-up, each padded to four bytes as the picture library keeps them.
kx::gfx::PictureAtDepth pictureAtDepthOf(const OdGiRasterImage& image, std::vector<OdUInt8>& rows,
                                         std::vector<OdUInt8>& palette) {
  kx::gfx::PictureAtDepth picture;
  picture.width = int(image.widthInPixels());
  picture.height = int(image.heightInPixels());
  picture.bitsPerPixel = int(image.bitsPerPixel());
  picture.pitch = odScanLineBytes(image.widthInPixels(), image.bitsPerPixel());
  rows.assign(picture.pitch * std::size_t(picture.height), 0);
  // The image may pad its rows differently from the encoder, so the buffer fits the longer of the
  // two. Three pixels at 24 bits take 9 bytes, padded to a pitch of 12; if the image delivers only
  // 9, the last 3 stay zero.
  std::vector<OdUInt8> row(std::max<std::size_t>(picture.pitch, image.rowByteSize()), 0);
  for (int y = 0; y < picture.height; ++y) {
    // Cleared for each row, so bytes the image does not write are zero and not left over from the
    // row before.
    std::fill(row.begin(), row.end(), 0);
    image.copyRows(row.data(), OdUInt32(y), 1);
    std::copy_n(row.begin(), picture.pitch, rows.begin() + std::ptrdiff_t(picture.pitch * y));
  }
  palette.assign(image.paletteByteSize(), 0);
  if (!palette.empty()) image.copyPalette(palette.data());
  picture.rows = rows;
  picture.palette = palette;
  image.nativeResolution(picture.dotsPerMetreX, picture.dotsPerMetreY);
  return picture;
}

}  // namespace

std::vector<OdUInt8> odRasterFileBytes(const OdGiRasterImage& image, OdUInt32 code,
                                       const OdUInt32* options, bool blueFirst) {
  int flags = 0;
  const int format = freeImageFormatForCode(code, options, flags);
  if (format < 0) return {};
  const unsigned long long pixels =
      static_cast<unsigned long long>(image.widthInPixels()) * image.heightInPixels();
  // An empty picture stops here, as does one over the limit; the product is taken in 64 bits so
  // that large sides cannot wrap below it.
  if (pixels == 0 || pixels > kMaxConvertedPixels) return {};
  OdGiRasterImagePtr swapped;
  const OdGiPixelLayout layout = image.pixelLayout();
  // Blue-first and palette images go through as they are, since exchanging them would put the
  // wrong order in the file.
  if (blueFirst && (layout.isRgb24() || layout.isRgba32())) swapped = odGiNewSwappedRBImage(&image);
  // The reference may point into the wrapper, so the smart pointer is declared outside the try
  // block and lives until the encoding is done.
  const OdGiRasterImage& written = swapped.isNull() ? image : *swapped;
  try {
    if (code == kOdRasterFormatBmp) return odWriteBmp(written);
    std::vector<OdUInt8> rows, palette;
    return kx::gfx::encodePictureAtDepth(pictureAtDepthOf(written, rows, palette), format, flags);
  } catch (const kx::gfx::GfxError&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  } catch (const OdError&) {
    // A picture whose rows cannot be read (a description has none).
    return {};
  }
}
