// DwfEmbeddedFont: the face inside a font resource of a DWF package. The resource holds either
// the face itself (a TrueType or OpenType offset table, or a collection) or the face in the
// embedded-font wrapper (a little-endian header whose magic number 0x504C stands at byte 34,
// the face data its last bytes, those optionally XOR-ed with 0x50). A wrapped face compressed
// with the wrapper's own scheme (flag 0x4) is not read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace TD_DWF_IMPORT {

struct DwfEmbeddedFace {
  std::vector<std::uint8_t> bytes;  // the face, offset table first
  std::string typeface;             // its family as its "name" table gives it
};

// The face, or none with the reason in `why`.
std::optional<DwfEmbeddedFace> dwfReadEmbeddedFont(std::span<const std::uint8_t> data,
                                                   std::string& why);

}  // namespace TD_DWF_IMPORT
