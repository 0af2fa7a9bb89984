#pragma once

// Small compound documents made by the tests: 512-byte sectors, one allocation table sector,
// one directory sector (the root and up to three streams), every stream in ordinary sectors (the
// header's short-stream cutoff is 0). Damage is done by the tests on the bytes it gives.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx::gfx::test {

struct FixtureStream {
  std::u16string name;
  std::vector<std::uint8_t> bytes;
};

inline void putU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  putU16(b, at, v & 0xFFFF);
  putU16(b, at + 2, v >> 16);
}

constexpr std::size_t kFixtureSector = 512;
// Byte offset of sector n.
constexpr std::size_t fixtureSectorAt(std::size_t n) { return (n + 1) * kFixtureSector; }
// Directory entry i (the root is 0) is at this offset: the directory is sector 1.
constexpr std::size_t fixtureEntryAt(std::size_t i) { return fixtureSectorAt(1) + 128 * i; }

inline std::vector<std::uint8_t> makeCompoundDocument(const std::vector<FixtureStream>& streams) {
  std::size_t dataSectors = 0;
  for (const FixtureStream& s : streams) dataSectors += (s.bytes.size() + 511) / 512;
  std::vector<std::uint8_t> b(fixtureSectorAt(2 + dataSectors), 0);
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(signature, signature + 8, b.begin());
  putU16(b, 24, 0x3E);
  putU16(b, 26, 3);
  putU16(b, 28, 0xFFFE);
  putU16(b, 30, 9);
  putU16(b, 32, 6);
  putU32(b, 44, 1);           // one table sector
  putU32(b, 48, 1);           // the directory
  putU32(b, 56, 0);           // no short streams
  putU32(b, 60, 0xFFFFFFFE);  // no short table
  putU32(b, 68, 0xFFFFFFFE);
  for (std::size_t i = 0; i < 109; ++i) putU32(b, 76 + 4 * i, 0xFFFFFFFF);
  putU32(b, 76, 0);  // the table is sector 0
  const std::size_t table = fixtureSectorAt(0);
  for (std::size_t i = 0; i < 128; ++i) putU32(b, table + 4 * i, 0xFFFFFFFF);
  putU32(b, table, 0xFFFFFFFD);
  putU32(b, table + 4, 0xFFFFFFFE);
  const auto entry = [&](std::size_t i, const std::u16string& name, std::uint8_t type) {
    const std::size_t at = fixtureEntryAt(i);
    for (std::size_t c = 0; c < name.size(); ++c) putU16(b, at + 2 * c, name[c]);
    putU16(b, at + 64, static_cast<std::uint32_t>(2 * (name.size() + 1)));
    b[at + 66] = type;
    putU32(b, at + 68, 0xFFFFFFFF);
    putU32(b, at + 72, 0xFFFFFFFF);
    putU32(b, at + 76, 0xFFFFFFFF);
    putU32(b, at + 116, 0xFFFFFFFE);
  };
  entry(0, u"Root Entry", 5);
  if (!streams.empty()) putU32(b, fixtureEntryAt(0) + 76, 1);
  std::uint32_t sector = 2;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    entry(i + 1, streams[i].name, 2);
    if (i + 1 < streams.size())
      putU32(b, fixtureEntryAt(i + 1) + 72, static_cast<std::uint32_t>(i + 2));
    const std::size_t count = (streams[i].bytes.size() + 511) / 512;
    putU32(b, fixtureEntryAt(i + 1) + 116, count ? sector : 0xFFFFFFFE);
    putU32(b, fixtureEntryAt(i + 1) + 120, static_cast<std::uint32_t>(streams[i].bytes.size()));
    std::copy(streams[i].bytes.begin(), streams[i].bytes.end(),
              b.begin() + static_cast<std::ptrdiff_t>(fixtureSectorAt(sector)));
    for (std::size_t k = 0; k < count; ++k, ++sector)
      putU32(b, table + 4 * sector, k + 1 < count ? sector + 1 : 0xFFFFFFFE);
  }
  return b;
}

// A packed bitmap of 2 × 2 pixels, 24 bits, bottom row first: bottom blue, green; top red,
// white. `topDown` stores the rows the other way round with a negative height.
inline std::vector<std::uint8_t> makePackedDib(bool topDown = false) {
  std::vector<std::uint8_t> b(40 + 16, 0);
  putU32(b, 0, 40);
  putU32(b, 4, 2);
  putU32(b, 8, topDown ? static_cast<std::uint32_t>(-2) : 2u);
  putU16(b, 12, 1);
  putU16(b, 14, 24);
  const std::uint8_t bottom[8] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};     // blue, green
  const std::uint8_t top[8] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};  // red, white
  std::copy(topDown ? top : bottom, (topDown ? top : bottom) + 8, b.begin() + 40);
  std::copy(topDown ? bottom : top, (topDown ? bottom : top) + 8, b.begin() + 48);
  return b;
}

inline std::vector<std::uint8_t> makeBmpFile() {
  std::vector<std::uint8_t> dib = makePackedDib();
  std::vector<std::uint8_t> b(14, 0);
  b[0] = 'B';
  b[1] = 'M';
  putU32(b, 2, static_cast<std::uint32_t>(14 + dib.size()));
  putU32(b, 10, 54);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// "\1Ole10Native": the byte count, then the BMP file.
inline std::vector<std::uint8_t> makeNativeStream(const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> b(4, 0);
  putU32(b, 0, static_cast<std::uint32_t>(file.size()));
  b.insert(b.end(), file.begin(), file.end());
  return b;
}

// "\2OlePres000": the clipboard format (8 a packed bitmap, 3 a Windows metafile, 14 an enhanced
// one), no target device, and the data.
inline std::vector<std::uint8_t> makePresentation(std::uint32_t format,
                                                  const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> s(40, 0);
  putU32(s, 0, 0xFFFFFFFF);
  putU32(s, 4, format);
  putU32(s, 8, 4);  // no target device
  putU32(s, 36, static_cast<std::uint32_t>(data.size()));
  s.insert(s.end(), data.begin(), data.end());
  return s;
}

}  // namespace kx::gfx::test
