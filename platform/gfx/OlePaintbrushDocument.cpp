#include "platform/gfx/OlePaintbrushDocument.h"
#include <algorithm>
#include <array>
#include <string_view>
#include "platform/gfx/CompoundDocumentWriter.h"

namespace kx::gfx {
namespace {

// {0003000A-0000-0000-C000-000000000046}, as a class identifier is stored.
constexpr std::array<std::uint8_t, 16> kPaintbrushClass = {
    0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

void appendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// The compound-object stream of the class: its header and class, then the user type, the
// clipboard format and the program name, each "PBrush", then the Unicode marker and no
// Unicode texts. 77 bytes.
std::vector<std::uint8_t> paintbrushCompObj() {
  std::vector<std::uint8_t> out = {0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  for (int i = 0; i < 3; ++i) {
    appendU32(out, 7);
    const std::string_view name("PBrush\0", 7);
    out.insert(out.end(), name.begin(), name.end());
  }
  appendU32(out, 0x71B239F4);
  out.resize(out.size() + 12, 0);
  return out;
}

}  // namespace

std::vector<std::uint8_t> paintbrushNativeData(std::span<const std::uint8_t> bmpFile) {
  std::vector<std::uint8_t> out(4 + bmpFile.size() + 10, 0);
  const std::uint32_t length = std::uint32_t(bmpFile.size() + 10);
  for (int i = 0; i < 4; ++i) out[std::size_t(i)] = std::uint8_t(length >> (8 * i));
  std::copy(bmpFile.begin(), bmpFile.end(), out.begin() + 4);
  return out;
}

std::optional<std::vector<std::uint8_t>> paintbrushDocument(std::span<const std::uint8_t> bmpFile) {
  std::vector<std::uint8_t> ole(20, 0);
  ole[0] = 0x01;
  ole[3] = 0x02;
  return writeCompoundDocument({{u"\u0001Ole10Native", paintbrushNativeData(bmpFile)},
                                {u"\u0001CompObj", paintbrushCompObj()},
                                {u"\u0001Ole", std::move(ole)}},
                               kPaintbrushClass);
}

}  // namespace kx::gfx
