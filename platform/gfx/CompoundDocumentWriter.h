#pragma once

// A compound document written to memory: a root storage of the class given holding streams, as
// an embedded object's document is made (version 3, 512-byte sectors; streams under 4096 bytes
// in the short-stream container, as the format has them). Without the master table's extension
// chain: a document of more than 109 allocation table sectors (some 7 MB) is refused.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::gfx {

struct CompoundDocumentStream {
  std::u16string name;  // at most 31 characters
  std::vector<std::uint8_t> bytes;
};

// The document, or nothing when its streams are too large for it (or a name too long).
std::optional<std::vector<std::uint8_t>> writeCompoundDocument(
    const std::vector<CompoundDocumentStream>& streams,
    const std::array<std::uint8_t, 16>& rootClassId);

}  // namespace kx::gfx
