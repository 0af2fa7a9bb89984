// The format of a picture told from its name or from its own bytes, in the picture library's
// format numbers (-1 for none), for the raster services' format questions. Nothing is decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kx::gfx {

// How many bytes of a picture's start and of its end pictureFormatOfBytes() looks at.
std::size_t pictureFormatHeadBytes();
std::size_t pictureFormatTailBytes();

// The picture library's format for a file name by its extension ("plan.PNG": PNG), -1 when it
// names none. Throws GfxError when the library cannot be loaded.
int pictureFormatOfFileName(const std::string& utf8Name);

// The format of a picture from its first bytes, its last bytes (empty when unknown) and its
// length: BMP, JPEG, PNG, GIF, TIFF, PCX, Targa, Windows icon or Photoshop by their signatures,
// -1 for anything else. The library's own detection, which runs every format's test over the
// bytes, is not asked: the bytes may come from anyone.
int pictureFormatOfBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail,
                         unsigned long long length);

}  // namespace kx::gfx
