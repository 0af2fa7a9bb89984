#pragma once

// The compound document of an embedded Paintbrush picture, as a picture is embedded as an object:
// the root storage of the Paintbrush class with its native data ("\1Ole10Native": the BMP file
// with its length before it and ten zero bytes after), the compound-object stream naming the
// class ("\1CompObj") and the object stream of an embedded object ("\1Ole").

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kx::gfx {

// The "\1Ole10Native" stream of a BMP file: its length plus 10, the file, 10 zero bytes.
std::vector<std::uint8_t> paintbrushNativeData(std::span<const std::uint8_t> bmpFile);
// The whole document; nothing when the picture is too large for it (see CompoundDocumentWriter.h).
std::optional<std::vector<std::uint8_t>> paintbrushDocument(std::span<const std::uint8_t> bmpFile);

}  // namespace kx::gfx
