// W2dFixture: writes W2D streams for the tests, opcode by opcode, in the binary and ASCII forms
// the reader takes; binary points are written relative to the last point, as the format asks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "dwfimport/W2dOpcodes.h"
#include "dwfimport/W2dTypes.h"

class W2dFixture {
 public:
  explicit W2dFixture(const char* header = "(W2D V06.00)") { bytes_ = header; }

  W2dFixture& raw(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  W2dFixture& op(std::uint8_t code) {
    bytes_.push_back(static_cast<char>(code));
    return *this;
  }
  W2dFixture& u16(std::uint16_t v) {
    op(static_cast<std::uint8_t>(v));
    return op(static_cast<std::uint8_t>(v >> 8));
  }
  W2dFixture& u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    return u16(static_cast<std::uint16_t>(v >> 16));
  }
  W2dFixture& count(std::size_t n) {
    if (n > 0 && n < 256) return op(static_cast<std::uint8_t>(n));
    op(0);
    return u16(static_cast<std::uint16_t>(n - 256));
  }
  W2dFixture& point(TD_DWF_IMPORT::W2dPoint p, bool wide) {
    const std::int64_t dx = std::int64_t{p.x} - current_.x, dy = std::int64_t{p.y} - current_.y;
    current_ = p;
    if (wide) return u32(static_cast<std::uint32_t>(dx)).u32(static_cast<std::uint32_t>(dy));
    return u16(static_cast<std::uint16_t>(dx)).u16(static_cast<std::uint16_t>(dy));
  }
  // An opcode with a count and its points.
  W2dFixture& points(std::uint8_t code, std::initializer_list<TD_DWF_IMPORT::W2dPoint> pts,
                     bool wide) {
    op(code).count(pts.size());
    for (const auto& p : pts) point(p, wide);
    return *this;
  }
  // The extended binary user dash pattern.
  W2dFixture& dashPattern(std::int32_t number, std::initializer_list<std::uint16_t> lengths) {
    op('{').u32(static_cast<std::uint32_t>(2 + 4 + 2 + 2 * lengths.size() + 1));
    u16(TD_DWF_IMPORT::kW2dSetDashPattern).u32(static_cast<std::uint32_t>(number));
    u16(static_cast<std::uint16_t>(lengths.size()));
    for (std::uint16_t l : lengths) u16(l);
    return op('}');
  }
  // Binary points written after it count from this point (the origin opcode's payload).
  W2dFixture& origin(TD_DWF_IMPORT::W2dPoint p) {
    current_ = p;
    return *this;
  }
  W2dFixture& end() { return raw("(EndOfDWF)"); }

  std::vector<std::uint8_t> bytes() const { return {bytes_.begin(), bytes_.end()}; }
  const std::string& text() const { return bytes_; }

 private:
  std::string bytes_;
  TD_DWF_IMPORT::W2dPoint current_;
};
