// W3dFixture: writes W3D streams for the tests, opcode by opcode, as the W3D reader takes them
// (little-endian integers, single-precision floats, strings behind a one-byte length).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Builds one W3D stream in a single string that the constructor starts with the header line.
// Appending calls return the fixture itself, so they chain, and the stream holds the opcodes in
// call order. Nesting, counts and the end opcode are left to the caller, which lets a test stop in
// the middle of a segment. A finished stream leaves as a string for packaging or as bytes for a
// reader.
class W3dFixture {
 public:
  W3dFixture() { bytes_ = ";; HSF V6.30\n"; }

  W3dFixture& op(char code) {
    bytes_.push_back(code);
    return *this;
  }
  W3dFixture& u8(std::uint8_t v) {
    bytes_.push_back(static_cast<char>(v));
    return *this;
  }
  // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
  W3dFixture& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  W3dFixture& f(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  W3dFixture& floats(std::initializer_list<float> values) {
    for (float v : values) f(v);
    return *this;
  }
  // The length must fit its one byte, so s holds at most 255 bytes; an empty name is a single zero
  // byte.
  W3dFixture& name(const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));
    bytes_ += s;
    return *this;
  }
  W3dFixture& open(const std::string& segment) { return op('(').name(segment); }
  W3dFixture& close() { return op(')'); }
  W3dFixture& line(std::initializer_list<float> six) { return op('l').floats(six); }
  W3dFixture& points(char code, std::initializer_list<std::initializer_list<float>> pts) {
    op(code).u32(static_cast<std::uint32_t>(pts.size()));
    for (const auto& p : pts) floats(p);
    return *this;
  }
  W3dFixture& colour(std::uint32_t mask, float r, float g, float b) {
    return op('~').u32(mask).floats({r, g, b});
  }
  // The second count is that of the integers in the list, not of the faces: {3, 0, 0, 1} writes 4.
  W3dFixture& shell(std::initializer_list<std::initializer_list<float>> pts,
                    std::initializer_list<std::int32_t> faces) {
    op('S').u8(0).u32(static_cast<std::uint32_t>(pts.size()));
    for (const auto& p : pts) floats(p);
    u32(static_cast<std::uint32_t>(faces.size()));
    for (std::int32_t v : faces) u32(static_cast<std::uint32_t>(v));
    return *this;
  }
  W3dFixture& end() { return op(0x04); }

  const std::string& text() const { return bytes_; }
  std::vector<std::uint8_t> bytes() const { return {bytes_.begin(), bytes_.end()}; }

 private:
  std::string bytes_;
};
