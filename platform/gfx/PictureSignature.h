#pragma once

// Internal to the graphics layer: the format of a picture file told from its own bytes.

#include <FreeImage.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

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

// Whether pictures of a told format are decoded. Photoshop files and icons are told but
// refused: on a damaged file the picture library's reader of Photoshop run lengths writes beyond
// its rows, and its icon reader beyond the block it reads an icon's header into.
bool pictureFormatIsDecoded(FREE_IMAGE_FORMAT format);

// Whether the pixel layout the first directory of a TIFF file declares (samples a pixel, bits a
// sample, the samples of a pixel together or in planes) is one the picture library's reader has:
// at most four samples of 1 to 64 bits making 1, 2, 4, 8, 16, 24, 32, 48, 64, 96 or 128 bits a
// pixel, held together, a palette picture's of one sample. On another it stops the program on
// an assertion, on damaged planes it writes each plane's samples beyond the picture, and on a
// palette picture of several samples a pixel it writes through a palette it never made. True as
// well for a directory that cannot be read (the reader then fails on its own); the stream is read
// from its start and left anywhere.
bool tiffLayoutIsRead(std::FILE* stream);

// Whether every run of a run-length encoded Targa file's pixels ends within the picture (true
// for a file not so encoded): the picture library's reader writes a run that goes beyond the
// last pixel past the end of the picture. True as well for pixels that end early (the reader
// then fails on its own); the stream is read from its start and left anywhere.
bool targaRunsFit(std::FILE* stream);

}  // namespace kx::gfx::detail
