// The bytes of a picture file of a written format, as the raster services save and convert
// pictures the program made.
#pragma once

#include <vector>
#include "gi/raster/OdGiRasterImage.h"

// The picture as a file of the format `code` (TGA_, GIF_, PNG_, BMP_, TIFF or JPEG) under the
// options (TCMP, JQTY), at its own depth with its palette; BMP by our own writer, the others
// through the picture library. With `blueFirst` a picture kept red-first is handed over with red
// and blue exchanged (the byte order of the files). Empty when the code is not written, the
// picture is larger than kMaxConvertedPixels or has no pixels, or the format does not take its
// depth.
std::vector<OdUInt8> odRasterFileBytes(const OdGiRasterImage& image, OdUInt32 code,
                                       const OdUInt32* options, bool blueFirst);
