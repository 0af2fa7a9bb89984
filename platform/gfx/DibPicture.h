#pragma once

// Device-independent bitmaps (the pixel form of BMP files, of the clipboard and of metafile
// records) decoded into an Image. Uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, with
// their palettes or bit-field masks. The declared size is checked against the bytes there are
// and against the picture size bound before any pixel is allocated.

#include <cstdint>
#include <span>
#include "platform/gfx/Image.h"

namespace kx::gfx {

// A bitmap whose header, palette and pixel rows are separate pieces (a metafile record's form).
// Throws GfxError for a header it cannot read, a size the rows do not fill or a refused size.
Image decodeDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> rows);
// A packed bitmap: header and palette, then the rows (the clipboard's form).
Image decodePackedDib(std::span<const std::uint8_t> bytes);
// A BMP file: its 14-byte file header, then a packed bitmap whose rows start where the file
// header says (or right after the palette when that offset is not inside the file).
Image decodeBmpFile(std::span<const std::uint8_t> bytes);

}  // namespace kx::gfx
