#pragma once

// Internal to the graphics layer: the format of a picture file told from its own bytes.

#include <FreeImage.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace kx::gfx::detail {

// How many bytes of a file's start and end pictureFormatOfSignature() looks at.
inline constexpr std::size_t kPictureSignatureHeadBytes = 32;
inline constexpr std::size_t kPictureSignatureTailBytes = 26;

// The format of a picture from its first bytes (`head`, up to kPictureSignatureHeadBytes), its
// last bytes (`tail`, up to kPictureSignatureTailBytes; empty when unknown) and its length: BMP,
// JPEG, PNG, GIF, TIFF, PCX or Targa, the formats a drawing's pictures come in, or Windows icon
// or Photoshop, told to be refused; FIF_UNKNOWN for anything else. Only the one format's loader
// then sees the file: asking the picture library to guess would run the detection of each of its
// thirty-odd formats, camera raw and OpenEXR among them, over a stranger's bytes. A Targa file, the
// only one of these without a signature, is told by a header whose fields of fixed values hold one
// of them, and whose identification field and colour map, with the footer at its end if it has
// one, leave some bytes in the file (the library's reader allocates what is left).
FREE_IMAGE_FORMAT pictureFormatOfSignature(std::span<const std::uint8_t> head,
                                           std::span<const std::uint8_t> tail,
                                           unsigned long long fileBytes);

// Why a picture of a told format is refused before the picture library sees it, "" when the
// library may read it (`stream`, read from its start and left anywhere):
// - Photoshop files and icons are told but refused: on a damaged file the library's reader of
//   Photoshop run lengths writes beyond its rows, and its icon reader beyond the block it reads an
//   icon's header into.
// - A TIFF file whose first directory declares a pixel layout (samples a pixel, bits a sample,
//   the samples of a pixel together or in planes) the library's reader does not have: it reads at
//   most four samples of 1 to 64 bits making 1, 2, 4, 8, 16, 24, 32, 48, 64, 96 or 128 bits a
//   pixel, held together, a palette picture's of one sample. On another it stops the program on
//   an assertion, on damaged planes it writes each plane's samples beyond the picture, and on a
//   palette picture of several samples a pixel it writes through a palette it never made. A
//   directory that cannot be read is left to the reader, which then fails on its own.
// - A Targa file a run of whose pixels goes beyond the last pixel, or whose pixels end before
//   the picture does: the library's reader writes such a run past the end of the picture, and
//   takes missing pixels from whatever its buffers held.
// These give their reasons; the helper the library reads in (PictureHelper.h) is what keeps a
// fault no check finds from reaching the program.
std::string pictureRefusal(FREE_IMAGE_FORMAT format, std::FILE* stream);

}  // namespace kx::gfx::detail
