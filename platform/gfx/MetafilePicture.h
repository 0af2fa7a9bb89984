#pragma once

// A Windows or enhanced metafile drawn as a picture: the presentation an embedded object's server
// leaves of a spreadsheet, a text document or a chart is often lines, fills and text alone. The
// metafile is drawn in a picture helper process (PictureHelper.h), never in the program: the
// libraries that draw it (libwmf, libemf2svg, librsvg) are not built to read a stranger's bytes,
// and a metafile that makes one fault, hang or overrun the helper's limits costs that picture
// alone.

#include <cstdint>
#include <span>
#include <string>
#include "platform/gfx/Image.h"

namespace kx::gfx {

enum class MetafileKind : std::uint32_t { Windows = 1, Enhanced = 2 };

// The longer side of a metafile's picture: enough for the text of a spreadsheet over half a
// drawing's picture, 4 MB of pixels at most.
inline constexpr int kMetafilePictureSide = 1024;

// The metafile drawn on white (the ground an object's server draws it on), its longer side
// `longestSide` pixels and the other after the metafile's own proportions. `label` names it in
// failure texts. Throws GfxError with the reason: the libraries refused it or cannot be opened,
// or the helper ended on it (a fault, its time, its memory), or its pixels would pass
// `maxPixels` (when not 0).
Image drawMetafile(std::span<const std::uint8_t> metafile, MetafileKind kind,
                   const std::string& label, unsigned long long maxPixels = 0,
                   int longestSide = kMetafilePictureSide);

}  // namespace kx::gfx
