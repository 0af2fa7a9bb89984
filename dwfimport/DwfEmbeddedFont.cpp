// The face of an embedded font resource: bare, or in the embedded-font wrapper.
#include "dwfimport/DwfEmbeddedFont.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "platform/kernel/OdMemoryStream.h"

namespace TD_DWF_IMPORT {

namespace {

std::uint32_t dwfFontBigEndian32(const std::uint8_t* p) {
  // Each byte is widened before the shift, as a byte promoted to int could overflow when shifted
  // by 24.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t dwfFontLittleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

bool dwfIsFaceSignature(std::span<const std::uint8_t> data) {
  // Twelve bytes are the length of an offset table, so a shorter span can't hold a face.
  if (data.size() < 12) return false;
  const std::uint32_t tag = dwfFontBigEndian32(data.data());
  return tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */ ||
         tag == 0x74746366u /* ttcf */;
}

constexpr std::size_t kDwfEmbeddedFontHeader = 36;  // up to and with the magic number
constexpr std::uint32_t kDwfEmbeddedFontCompressed = 0x4u;
constexpr std::uint32_t kDwfEmbeddedFontXor = 0x10000000u;

}  // namespace

// The reason is written only on failure; on success `why` keeps what it held.
std::optional<DwfEmbeddedFace> dwfReadEmbeddedFont(std::span<const std::uint8_t> data,
                                                   std::string& why) {
  DwfEmbeddedFace face;
  if (dwfIsFaceSignature(data)) {
    face.bytes.assign(data.begin(), data.end());
  } else if (data.size() >= kDwfEmbeddedFontHeader && data[34] == 0x4C && data[35] == 0x50) {
    const std::uint32_t total = dwfFontLittleEndian32(data.data());
    const std::uint32_t faceSize = dwfFontLittleEndian32(data.data() + 4);
    const std::uint32_t flags = dwfFontLittleEndian32(data.data() + 12);
    // faceSize is compared with total before the subtraction, which is unsigned and would wrap
    // round. A total of 1036 with a face of 1000 leaves exactly the 36 header bytes and passes.
    if (total > data.size() || faceSize > total || total - faceSize < kDwfEmbeddedFontHeader) {
      why = "its embedded-font header gives sizes past its data";
      return std::nullopt;
    }
    if (flags & kDwfEmbeddedFontCompressed) {
      why = "it is compressed";
      return std::nullopt;
    }
    // The face is counted back from the total and not from a fixed offset, as the header varies in
    // length. Bytes beyond the total are ignored.
    const auto begin = data.begin() + (total - faceSize);
    face.bytes.assign(begin, begin + faceSize);
    if (flags & kDwfEmbeddedFontXor)
      for (std::uint8_t& b : face.bytes) b ^= 0x50;
    // This test has to follow the XOR, since the signature is masked along with the rest of the
    // face.
    if (!dwfIsFaceSignature(face.bytes)) {
      why = "its embedded-font data is no TrueType face";
      return std::nullopt;
    }
  } else {
    why = "it is no TrueType face";
    return std::nullopt;
  }
  OdSmartPtr<OdFlatMemStream> stream =
      OdFlatMemStream::createNew(face.bytes.data(), face.bytes.size());
  FontDescriptor descriptor;
  // A face that can't be read and one without a family name are refused alike, so a returned face
  // has a typeface.
  if (!odReadFaceFromStream(*stream, descriptor) || descriptor.typeface.isEmpty()) {
    why = "its face has no family name";
    return std::nullopt;
  }
  face.typeface = descriptor.typeface.toUtf8();
  return face;
}

}  // namespace TD_DWF_IMPORT
