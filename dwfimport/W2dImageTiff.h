// The fax kinds of W2D images (Group 3: CCITT T.4 one-dimensional data; Group 4: T.6 data; one
// bit a pixel) wrapped in a minimal TIFF file of one strip, the form the picture pass decodes
// them from.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include "dwfimport/W2dTypes.h"

namespace TD_DWF_IMPORT {

// Whether the image's kind is one w2dImageAsFaxTiff writes.
bool w2dImageIsFax(int kind);

// A TIFF file holding the image's fax data unchanged: white is zero without a colour map, the
// first two colours of the map as its palette otherwise. Nothing for an image without pixels
// or data, or a mapped one whose map has fewer than two colours.
std::optional<std::vector<std::uint8_t>> w2dImageAsFaxTiff(const W2dImage& image);

}  // namespace TD_DWF_IMPORT
