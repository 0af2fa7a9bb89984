// The raster services' format codes and option lists. A format or an option is named by a 32-bit
// code whose four bytes, in memory order, spell four letters (the first in the low byte; "PNG "
// ends in a space). Option lists are pairs of words (key, value) ended by a key of 0; a null
// list holds no options.
#pragma once

#include "platform/kernel/OdTypes.h"

constexpr OdUInt32 odRasterCode(const char (&letters)[5]) {
  return OdUInt32(OdUInt8(letters[0])) | OdUInt32(OdUInt8(letters[1])) << 8 |
         OdUInt32(OdUInt8(letters[2])) << 16 | OdUInt32(OdUInt8(letters[3])) << 24;
}

// What a format question answers when no format is found.
constexpr OdUInt32 kOdRasterFormatUnknown = 0xFFFFFFFFu;

// The formats a picture is written in.
constexpr OdUInt32 kOdRasterFormatBmp = odRasterCode("BMP ");
constexpr OdUInt32 kOdRasterFormatPng = odRasterCode("PNG ");
constexpr OdUInt32 kOdRasterFormatTga = odRasterCode("TGA ");
constexpr OdUInt32 kOdRasterFormatGif = odRasterCode("GIF ");
constexpr OdUInt32 kOdRasterFormatTiff = odRasterCode("TIFF");
constexpr OdUInt32 kOdRasterFormatJpeg = odRasterCode("JPEG");

// Option keys, and the values of TIFF compression.
constexpr OdUInt32 kOdRasterOptionFormat = odRasterCode("FMT ");
constexpr OdUInt32 kOdRasterOptionNoTiffTurn = odRasterCode("NTFR");
constexpr OdUInt32 kOdRasterOptionTiffCompression = odRasterCode("TCMP");
constexpr OdUInt32 kOdRasterOptionJpegQuality = odRasterCode("JQTY");
constexpr OdUInt32 kOdTiffCompressionZip = odRasterCode("ZIP ");
constexpr OdUInt32 kOdTiffCompressionLzw = odRasterCode("LZW ");
constexpr OdUInt32 kOdTiffCompressionFax3 = odRasterCode("FAX3");
constexpr OdUInt32 kOdTiffCompressionFax4 = odRasterCode("FAX4");
constexpr OdUInt32 kOdTiffCompressionEmbedded = odRasterCode("EMBD");
constexpr OdUInt32 kOdTiffCompressionJpeg = odRasterCode("JPEG");

// Whether `key` occurs in the list, and the value of its first occurrence (0 when absent).
bool rasterOptionPresent(const OdUInt32* options, OdUInt32 key);
OdUInt32 rasterOptionValue(const OdUInt32* options, OdUInt32 key);

// The code of a format by the picture library's number for it (its 35 formats, 0 to 34);
// kOdRasterFormatUnknown for any other number.
OdUInt32 rasterFormatCodeForFreeImage(int freeImageFormat);

// The picture library's format a code is written in, and its save flags under the options
// (TIFF compression by TCMP, JPEG quality by JQTY); -1 with flags 0 for a code that is not
// written (only TGA_, GIF_, PNG_, BMP_, TIFF and JPEG are).
int freeImageFormatForCode(OdUInt32 code, const OdUInt32* options, int& flags);
