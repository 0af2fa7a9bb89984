// Reading saved pictures byte by byte, apart from any picture library: little- and big-endian
// numbers and the tags of a TIFF file.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kxtest {

inline std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t readLe(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
  return v;
}
inline std::uint32_t readBe(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
  return v;
}

// The first value of each tag of a TIFF file's first directory (BitsPerSample 258,
// Compression 259); only SHORT and LONG tags are read.
inline std::map<int, std::uint32_t> tiffTags(const std::vector<std::uint8_t>& b) {
  std::map<int, std::uint32_t> tags;
  const bool little = b.size() > 8 && b[0] == 'I';
  auto read = [&](std::size_t at, int size) {
    return little ? readLe(b, at, size) : readBe(b, at, size);
  };
  const std::size_t ifd = read(4, 4);
  const std::uint32_t count = read(ifd, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd + 2 + 12 * i;
    const int type = static_cast<int>(read(entry + 2, 2));
    const std::uint32_t values = read(entry + 4, 4);
    const int size = type == 3 ? 2 : 4;
    if (type != 3 && type != 4) continue;
    const std::size_t at =
        values * static_cast<std::uint32_t>(size) > 4 ? read(entry + 8, 4) : entry + 8;
    tags[static_cast<int>(read(entry, 2))] = read(at, size);
  }
  return tags;
}

}  // namespace kxtest
