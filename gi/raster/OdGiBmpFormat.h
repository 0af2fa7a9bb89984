// Our own reader and writer of Windows BMP pictures, so that the commonest picture of a
// drawing needs no picture library: uncompressed rows, 8- and 4-bit run-length encoding and
// channel masks on reading; uncompressed with a 40-byte header on writing.
#pragma once

#include <string>
#include <vector>
#include "gi/raster/OdGiMemoryRasterImage.h"

// The picture of a BMP file's bytes, or null with the reason in `failure` (when given) for
// bytes that are no BMP, a compression it does not read, or a size above `maxPixels`, which
// is checked from the header before anything is allocated. Bytes missing at the end leave
// the rows not reached zero.
OdExGiRasterImagePtr odReadBmp(const OdUInt8* bytes, std::size_t size,
                               unsigned long long maxPixels, std::string* failure = nullptr);

// The picture as a BMP file: rows bottom-up, padded to four bytes, the resolution as given by
// the picture whatever its unit.
std::vector<OdUInt8> odWriteBmp(const OdGiRasterImage& image);
