// TrueTypeFixture: writes a small TrueType font of our own for the tests: one family, the capital
// letters A to Z all one glyph (a filled square the size of the em, so that letters in a row run
// into one solid bar, as no system face draws them) and the space. Made here, it carries no
// one's licence. `embeddedFontWrapper` puts a face into the embedded-font wrapper.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace truetype_fixture {

class Bytes {
 public:
  Bytes& u8(std::uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& u16(std::uint16_t v) {
    return u8(static_cast<std::uint8_t>(v >> 8)).u8(static_cast<std::uint8_t>(v));
  }
  Bytes& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
  Bytes& u32(std::uint32_t v) {
    return u16(static_cast<std::uint16_t>(v >> 16)).u16(static_cast<std::uint16_t>(v));
  }
  Bytes& tag(const char* t) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(t[i]));
    return *this;
  }
  Bytes& zeros(std::size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
  }
  std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> utf16be(const std::string& ascii) {
  std::vector<std::uint8_t> out;
  for (char c : ascii) {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

}  // namespace truetype_fixture

// The font file of the family `family`.
inline std::vector<std::uint8_t> blockTrueTypeFont(const std::string& family) {
  using truetype_fixture::Bytes;
  std::vector<std::pair<const char*, std::vector<std::uint8_t>>> tables;
  Bytes head;
  head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0x000B).u16(1000);
  head.zeros(16).i16(0).i16(0).i16(1000).i16(1000).u16(0).u16(8).i16(2).i16(0).i16(0);
  Bytes hhea;
  hhea.u32(0x00010000).i16(1000).i16(-200).i16(0).u16(1000).i16(0).i16(0).i16(1000);
  hhea.i16(1).i16(0).i16(0).zeros(8).i16(0).u16(3);
  Bytes maxp;
  // Three glyphs, four points and one contour at most, no composites, two zones.
  maxp.u32(0x00010000).u16(3).u16(4).u16(1).u16(0).u16(0).u16(2).zeros(16);
  Bytes os2;
  os2.u16(1).i16(1000).u16(400).u16(5).u16(0).zeros(20).i16(0).zeros(10).zeros(16).tag("KXTF");
  os2.u16(0x40).u16(0x20).u16(0x5A).i16(1000).i16(-200).i16(0).u16(1000).u16(200).u32(1).u32(0);
  Bytes hmtx;
  hmtx.u16(1000).i16(0).u16(1000).i16(0).u16(500).i16(0);
  // cmap: the space to glyph 2, A to Z through the glyph array to glyph 1.
  Bytes sub;
  sub.u16(4).u16(0).u16(0).u16(6).u16(4).u16(1).u16(2);
  sub.u16(0x20).u16(0x5A).u16(0xFFFF).u16(0);
  sub.u16(0x20).u16(0x41).u16(0xFFFF);
  sub.i16(static_cast<std::int16_t>(2 - 0x20)).i16(0).i16(1);
  sub.u16(0).u16(4).u16(0);
  for (int i = 0; i < 26; ++i) sub.u16(1);
  sub.data[2] = static_cast<std::uint8_t>(sub.data.size() >> 8);
  sub.data[3] = static_cast<std::uint8_t>(sub.data.size());
  Bytes cmap;
  cmap.u16(0).u16(1).u16(3).u16(1).u32(12);
  cmap.data.insert(cmap.data.end(), sub.data.begin(), sub.data.end());
  // glyf: glyph 1 the square (clockwise, all points on the curve), 34 bytes.
  Bytes glyf;
  glyf.i16(1).i16(0).i16(0).i16(1000).i16(1000).u16(3).u16(0);
  glyf.u8(1).u8(1).u8(1).u8(1);
  glyf.i16(0).i16(0).i16(1000).i16(0);
  glyf.i16(0).i16(1000).i16(0).i16(-1000);
  Bytes loca;
  loca.u16(0).u16(0).u16(17).u16(17);
  // name: family, subfamily, full name and PostScript name, for Windows in Unicode.
  const std::string postscript = [&] {
    std::string s;
    for (char c : family)
      if (c != ' ') s += c;
    return s;
  }();
  const std::vector<std::pair<std::uint16_t, std::string>> names = {
      {1, family}, {2, "Regular"}, {4, family}, {6, postscript}};
  Bytes name;
  name.u16(0)
      .u16(static_cast<std::uint16_t>(names.size()))
      .u16(static_cast<std::uint16_t>(6 + 12 * names.size()));
  std::vector<std::uint8_t> strings;
  for (const auto& [id, text] : names) {
    const std::vector<std::uint8_t> s = truetype_fixture::utf16be(text);
    name.u16(3)
        .u16(1)
        .u16(0x409)
        .u16(id)
        .u16(static_cast<std::uint16_t>(s.size()))
        .u16(static_cast<std::uint16_t>(strings.size()));
    strings.insert(strings.end(), s.begin(), s.end());
  }
  name.data.insert(name.data.end(), strings.begin(), strings.end());
  Bytes post;
  post.u32(0x00030000).u32(0).i16(-100).i16(50).u32(0).zeros(16);
  // In the order of their tags.
  tables = {{"OS/2", os2.data},  {"cmap", cmap.data}, {"glyf", glyf.data}, {"head", head.data},
            {"hhea", hhea.data}, {"hmtx", hmtx.data}, {"loca", loca.data}, {"maxp", maxp.data},
            {"name", name.data}, {"post", post.data}};
  Bytes font;
  const auto count = static_cast<std::uint16_t>(tables.size());
  font.u32(0x00010000).u16(count).u16(128).u16(3).u16(static_cast<std::uint16_t>(count * 16 - 128));
  std::uint32_t offset = 12 + 16u * count;
  std::vector<std::uint8_t> body;
  for (const auto& [tag, data] : tables) {
    std::vector<std::uint8_t> padded = data;
    padded.resize((padded.size() + 3) & ~std::size_t{3});
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4)
      sum += std::uint32_t{padded[i]} << 24 | std::uint32_t{padded[i + 1]} << 16 |
             std::uint32_t{padded[i + 2]} << 8 | padded[i + 3];
    font.tag(tag).u32(sum).u32(offset).u32(static_cast<std::uint32_t>(data.size()));
    body.insert(body.end(), padded.begin(), padded.end());
    offset += static_cast<std::uint32_t>(padded.size());
  }
  font.data.insert(font.data.end(), body.begin(), body.end());
  return font.data;
}

// A face in the embedded-font wrapper: the little-endian header (sizes, version 0x00010000, the
// flags, the magic number at byte 34) with empty names, then the face (XOR-ed with 0x50 under
// flag 0x10000000).
inline std::vector<std::uint8_t> embeddedFontWrapper(std::vector<std::uint8_t> face,
                                                     std::uint32_t flags) {
  std::vector<std::uint8_t> header(82, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, static_cast<std::uint32_t>(header.size() + face.size()));
  put32(4, static_cast<std::uint32_t>(face.size()));
  put32(8, 0x00010000);
  put32(12, flags);
  header[34] = 0x4C;
  header[35] = 0x50;
  if (flags & 0x10000000u)
    for (std::uint8_t& b : face) b ^= 0x50;
  header.insert(header.end(), face.begin(), face.end());
  return header;
}
