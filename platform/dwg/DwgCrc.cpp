#include "platform/dwg/DwgCrc.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// Bytes by the sliced tables. Out of line: kept in the entry it made every record's call, most
// of which fold, save and restore the registers its loop takes.
[[gnu::noinline]] OdUInt16 crc16ByTables(OdUInt16 seed, const OdUInt8* data, std::size_t size) {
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

#if defined(__x86_64__) && defined(__GNUC__)
#define KX_DWG_CRC16_FOLDING 1
// x^n mod P for P = x^16 + x^15 + x^2 + 1, the 16-bit polynomial of the record CRC.
constexpr OdUInt64 crc16PowerMod(unsigned n) {
  OdUInt64 remainder = 1;
  for (unsigned i = 0; i < n; ++i) {
    remainder <<= 1;
    if (remainder & 0x10000) remainder ^= 0x18005;
  }
  return remainder;
}
constexpr OdUInt64 reflect64(OdUInt64 value) {
  OdUInt64 reflected = 0;
  for (int bit = 0; bit < 64; ++bit) reflected |= ((value >> bit) & 1) << (63 - bit);
  return reflected;
}

// The CRC (seed 0) of 8 bytes held little-endian in `bytes`, by the sliced tables.
inline OdUInt16 crc16OfEightBytes(OdUInt16 crc, OdUInt64 bytes) {
  const auto& t = kCrc16Sliced;
  const auto byte = [bytes](int k) { return unsigned(bytes >> (8 * k)) & 0xFF; };
  return static_cast<OdUInt16>(t[7][(crc ^ byte(0)) & 0xFF] ^ t[6][((crc >> 8) ^ byte(1)) & 0xFF] ^
                               t[5][byte(2)] ^ t[4][byte(3)] ^ t[3][byte(4)] ^ t[2][byte(5)] ^
                               t[1][byte(6)] ^ t[0][byte(7)]);
}

// Shifts a block's first bytes to its end, zeros before them: 16 bytes of 0x80 (a shuffle index
// that gives 0), then 0 to 15, read from the byte count on.
alignas(32) constexpr OdUInt8 kShiftToEnd[32] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15};

// Carry-less folding, 16 bytes a step. Bytes taken least significant bit first make a 16-byte
// block a polynomial whose highest terms are its low register half. A block is folded onto the
// next one by multiplying its halves by x^192 and x^128 modulo P (the block's distance from the
// next one's end): both products stay within 80 bits and leave the remainder modulo P alone.
// The constants are x^(n-1) mod P, reflected: a carry-less product of reflected values comes out
// one degree short. What is left at the end is one block, whose CRC the tables give, from the
// register. The CRC seed is the register's start: xored into the first two bytes. Bytes short of
// a whole block at the start are one block of their own, zeros before them: zeros leave a
// register of 0 as it is (a single byte cannot take both seed bytes: the tables take it).
__attribute__((target("pclmul,ssse3"))) OdUInt16 crc16ByFolding(OdUInt16 seed, const OdUInt8* data,
                                                                std::size_t size) {
  std::size_t head = size % 16;
  OdUInt16 crc = seed;
  if (head == 1) {
    crc = crc16ByTables(seed, data, 1);
    ++data;
    --size;
    head = 0;
  }
  const __m128i constants = _mm_set_epi64x(static_cast<long long>(reflect64(crc16PowerMod(127))),
                                           static_cast<long long>(reflect64(crc16PowerMod(191))));
  __m128i folded = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)),
                                 _mm_cvtsi32_si128(crc));
  std::size_t at = 16;
  if (head != 0) {
    folded = _mm_shuffle_epi8(folded,
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShiftToEnd + head)));
    at = head;
  }
  for (; at < size; at += 16) {
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    folded = _mm_xor_si128(next, _mm_xor_si128(_mm_clmulepi64_si128(folded, constants, 0x00),
                                               _mm_clmulepi64_si128(folded, constants, 0x11)));
  }
  const OdUInt64 low = OdUInt64(_mm_cvtsi128_si64(folded));
  const OdUInt64 high = OdUInt64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(folded, folded)));
  return crc16OfEightBytes(crc16OfEightBytes(0, low), high);
}

bool crc16FoldingAvailable() {
  static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  return available;
}
#endif

}  // namespace

OdUInt16 dwgCrc16(OdUInt16 seed, const OdUInt8* data, std::size_t size) {
#if defined(KX_DWG_CRC16_FOLDING)
  // The folding reads its first block whole.
  if (size >= 16 && crc16FoldingAvailable()) return crc16ByFolding(seed, data, size);
#endif
  return crc16ByTables(seed, data, size);
}

OdUInt32 dwgCrc32(OdUInt32 seed, const OdUInt8* data, std::size_t size) {
  OdUInt32 crc = ~seed;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrc32Table[(crc ^ data[i]) & 0xFF];
  return ~crc;
}

namespace {

// The two sums of one run, sixteen bytes a step: the plain sum by byte differences against zero,
// the weighted one as the sum over steps of 16 times the bytes before the step plus the step's
// bytes weighted 16 down to 1. (Only SSE2, which every x86-64 has.)
#if defined(__SSE2__)
void pageChecksumRunSums(const OdUInt8* data, std::size_t count, OdUInt64& plain, OdUInt64& weighted) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sums = zero;        // two 64-bit lanes: bytes so far
  __m128i before = zero;      // two 64-bit lanes: the bytes before each step, summed over steps
  __m128i stepWeighted = zero;  // four 32-bit lanes: each step's own weighted bytes
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    before = _mm_add_epi64(before, sums);
    sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
    stepWeighted = _mm_add_epi32(stepWeighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
    stepWeighted = _mm_add_epi32(stepWeighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
  }
  alignas(16) OdUInt64 lanes64[2];
  alignas(16) OdUInt32 lanes32[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes64), sums);
  OdUInt64 s1 = lanes64[0] + lanes64[1];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes64), before);
  OdUInt64 s2 = 16 * (lanes64[0] + lanes64[1]);
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes32), stepWeighted);
  s2 += OdUInt64(lanes32[0]) + lanes32[1] + lanes32[2] + lanes32[3];
  // So far s2 weights the steps' bytes as if the run ended at i; the rest adds its own.
  const std::size_t rest = count - i;
  s2 += rest * s1;
  for (std::size_t k = 0; k < rest; ++k) {
    const OdUInt64 byte = data[i + k];
    s1 += byte;
    s2 += (rest - k) * byte;
  }
  plain = s1;
  weighted = s2;
}
#else
void pageChecksumRunSums(const OdUInt8* data, std::size_t count, OdUInt64& plain, OdUInt64& weighted) {
  OdUInt64 s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const OdUInt64 byte = data[i];
    s1 += byte;
    s2 += (count - i) * byte;
  }
  plain = s1;
  weighted = s2;
}
#endif

}  // namespace

OdUInt32 dwgPageChecksum(OdUInt32 seed, const OdUInt8* data, std::size_t size) {
  OdUInt64 sum1 = seed & 0xFFFF;
  OdUInt64 sum2 = seed >> 16;
  // Within a run, the second sum gains the first sum once per byte, and each byte once for every
  // byte from it to the run's end: two plain sums over the run. Runs of 0x15B0 bytes keep every
  // partial sum far inside 64 bits.
  while (size != 0) {
    const std::size_t chunk = std::min<std::size_t>(0x15B0, size);
    OdUInt64 plain = 0;
    OdUInt64 weighted = 0;
    pageChecksumRunSums(data, chunk, plain, weighted);
    sum2 = (sum2 + chunk * sum1 + weighted) % 0xFFF1;
    sum1 = (sum1 + plain) % 0xFFF1;
    data += chunk;
    size -= chunk;
  }
  return OdUInt32((sum2 << 16) | (sum1 & 0xFFFF));
}
