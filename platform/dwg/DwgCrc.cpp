#include "platform/dwg/DwgCrc.h"

#include <algorithm>
#include <array>

namespace {

template <typename T, T kPoly>
constexpr std::array<T, 256> makeReflectedTable() {
  std::array<T, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    T value = static_cast<T>(i);
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? static_cast<T>((value >> 1) ^ kPoly) : static_cast<T>(value >> 1);
    table[i] = value;
  }
  return table;
}

constexpr auto kCrc16Table = makeReflectedTable<OdUInt16, 0xA001>();
constexpr auto kCrc32Table = makeReflectedTable<OdUInt32, 0xEDB88320u>();

// Every object of a drawing is checked: eight bytes are taken per step through eight tables,
// table k giving the CRC of a byte followed by k zero bytes.
constexpr std::array<std::array<OdUInt16, 256>, 8> makeSlicedCrc16() {
  std::array<std::array<OdUInt16, 256>, 8> tables{};
  tables[0] = kCrc16Table;
  for (std::size_t k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i)
      tables[k][i] = static_cast<OdUInt16>((tables[k - 1][i] >> 8) ^
                                           kCrc16Table[tables[k - 1][i] & 0xFF]);
  return tables;
}
constexpr auto kCrc16Sliced = makeSlicedCrc16();

}  // namespace

OdUInt16 dwgCrc16(OdUInt16 seed, const OdUInt8* data, std::size_t size) {
  OdUInt16 crc = seed;
  const auto& t = kCrc16Sliced;
  for (; size >= 8; size -= 8, data += 8) {
    const unsigned low = (crc ^ data[0]) & 0xFF, high = ((crc >> 8) ^ data[1]) & 0xFF;
    crc = static_cast<OdUInt16>(t[7][low] ^ t[6][high] ^ t[5][data[2]] ^ t[4][data[3]] ^
                                t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^
                                t[0][data[7]]);
  }
  for (std::size_t i = 0; i < size; ++i)
    crc = static_cast<OdUInt16>((crc >> 8) ^ kCrc16Table[(crc ^ data[i]) & 0xFF]);
  return crc;
}

OdUInt32 dwgCrc32(OdUInt32 seed, const OdUInt8* data, std::size_t size) {
  OdUInt32 crc = ~seed;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrc32Table[(crc ^ data[i]) & 0xFF];
  return ~crc;
}

OdUInt32 dwgPageChecksum(OdUInt32 seed, const OdUInt8* data, std::size_t size) {
  OdUInt64 sum1 = seed & 0xFFFF;
  OdUInt64 sum2 = seed >> 16;
  // Within a run, the second sum gains the first sum once per byte, and each byte once for every
  // byte from it to the run's end: two plain sums over the run, which the compiler vectorises.
  // 0x15B0 bytes is the longest run whose weighted sum still fits 32 bits.
  while (size != 0) {
    const std::size_t chunk = std::min<std::size_t>(0x15B0, size);
    OdUInt32 plain = 0;
    OdUInt32 weighted = 0;
    const OdUInt32 count = OdUInt32(chunk);
    for (OdUInt32 i = 0; i < count; ++i) {
      const OdUInt32 byte = data[i];
      plain += byte;
      weighted += (count - i) * byte;
    }
    sum2 = (sum2 + chunk * sum1 + weighted) % 0xFFF1;
    sum1 = (sum1 + plain) % 0xFFF1;
    data += chunk;
    size -= chunk;
  }
  return OdUInt32((sum2 << 16) | (sum1 & 0xFFFF));
}
