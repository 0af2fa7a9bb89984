// The raw pixel kinds of W2D images (RGB, RGBA, and one-byte pixels through a colour map) as
// BMP files, the form the picture pass reads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include "dwfimport/W2dTypes.h"

namespace TD_DWF_IMPORT {

// Whether the image's kind is one w2dImageAsBmp writes.
bool w2dImageIsRawPixels(int kind);

// A BMP file of the image: rows bottom-up, each padded to four bytes; RGB and RGBA pixels with
// red and blue exchanged; one-byte pixels, and the one-bit pixels of the bitonal kind, with the
// colour map as the palette. Nothing when the
// data holds fewer pixels than its columns and rows ask, or a one-byte kind has no colour map.
std::optional<std::vector<std::uint8_t>> w2dImageAsBmp(const W2dImage& image);

}  // namespace TD_DWF_IMPORT
