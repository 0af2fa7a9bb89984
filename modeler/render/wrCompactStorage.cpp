/*
 * Packs index lists and edge visibilities into plain byte arrays and reads single entries back by
 * position. Both classes keep a width code beside the bytes, and all decoding goes by that code;
 * while it is 0, reads give 0. Index storage has to be sized by allocate before pack or setEntry
 * can store anything, whereas the edge flags size themselves in pack.
 */
#include "modeler/render/wrCompactStorage.h"
#include <algorithm>
#include <cstring>
#include "platform/kernel/OdError.h"

wrIndexWidth wrIndexWidthFor(std::size_t count) {
  if (count < 255) return kIndex8;
  if (count < 65535) return kIndex16;
  return kIndex32;
}

std::size_t wrIndexStorage::width() const {
  switch (m_code) {
    case kIndex32:
      return 4;
    case kIndex16:
      return 2;
    case kIndex8:
      return 1;
    default:
      return 0;
  }
}

std::size_t wrIndexStorage::entryCount() const {
  const std::size_t w = width();
  return w ? m_bytes.size() / w : 0;
}

// The number of entries and the width are independent: 900 corner numbers over 200 vertices,
// allocate(900, 200), take one byte each. The code must be set first, since width() reads it.
void wrIndexStorage::allocate(std::size_t entries, std::size_t widthBasis) {
  m_code = wrIndexWidthFor(widthBasis);
  m_bytes.assign(entries * width(), 0);
}

bool wrIndexStorage::pack(const std::vector<std::uint32_t>& values) {
  if (width() == 0 || values.size() != entryCount()) return false;
  for (std::size_t i = 0; i < values.size(); ++i) setEntry(i, values[i]);
  return true;
}

std::uint32_t wrIndexStorage::entry(std::size_t i) const {
  const std::size_t w = width();
  if (w == 0) return 0;
  if (i >= entryCount()) throw OdError_InvalidIndex();
  const std::uint8_t* at = m_bytes.data() + i * w;
  switch (m_code) {
    case kIndex32: {
      std::uint32_t v;
      // memcpy, because reading the byte array through a wider integer pointer would break the
      // language's aliasing rules.
      std::memcpy(&v, at, 4);
      return v;
    }
    case kIndex16: {
      std::uint16_t v;
      std::memcpy(&v, at, 2);
      return v;
    }
    default:
      return *at;
  }
}

// Only the low bits that fit are kept: 300 written to 8-bit storage reads back as 44.
void wrIndexStorage::setEntry(std::size_t i, std::uint32_t value) {
  const std::size_t w = width();
  if (w == 0) return;
  if (i >= entryCount()) throw OdError_InvalidIndex();
  std::uint8_t* at = m_bytes.data() + i * w;
  switch (m_code) {
    case kIndex32:
      std::memcpy(at, &value, 4);
      break;
    case kIndex16: {
      const std::uint16_t v = std::uint16_t(value);
      std::memcpy(at, &v, 2);
      break;
    }
    default:
      *at = std::uint8_t(value);
  }
}

void wrIndexStorage::removeGroups(const std::vector<std::uint32_t>& groups, std::size_t groupSize) {
  const std::size_t w = width();
  if (w == 0 || groups.empty()) return;
  // The groups ascend, so checking the last covers them all, and nothing has been moved yet if
  // this throws.
  if ((std::size_t(groups.back()) + 1) * groupSize > entryCount()) throw OdError_InvalidIndex();
  const std::size_t groupBytes = groupSize * w;
  std::size_t kept = 0, listed = 0;
  for (std::size_t g = 0; g * groupBytes < m_bytes.size(); ++g) {
    if (listed < groups.size() && groups[listed] == g) {
      ++listed;
      continue;
    }
    const std::size_t bytes = std::min(groupBytes, m_bytes.size() - g * groupBytes);
    // Kept groups slide down over removed ones. With nine 8-bit entries, groups of 3 and group 1
    // listed, group 2 moves from byte 6 to byte 3 and six bytes remain. Source and target may
    // overlap, hence memmove.
    std::memmove(m_bytes.data() + kept, m_bytes.data() + g * groupBytes, bytes);
    kept += bytes;
  }
  m_bytes.resize(kept);
}

void wrIndexStorage::shrink() {
  if (width() != 0) m_bytes.shrink_to_fit();
}

void wrIndexStorage::clear() {
  m_bytes.clear();
  m_code = kIndexUnset;
}

std::size_t wrEdgeFlagStorage::unpackedCount() const {
  switch (m_code) {
    case kEdgeFlags2Bit:
      return 4 * m_bytes.size();
    case kEdgeFlags1Bit:
      return 8 * m_bytes.size();
    default:
      return 0;
  }
}

// The entries 1, 2, 0, 3, 1 need two bits each: the first byte is 1 + 8 + 0 + 192 = 201, the
// second 1. An entry above 3 loses its higher bits.
void wrEdgeFlagStorage::pack(const std::vector<std::uint8_t>& visibilities) {
  bool twoBits = false;
  for (std::uint8_t v : visibilities) twoBits = twoBits || v > 1;
  m_code = twoBits ? kEdgeFlags2Bit : kEdgeFlags1Bit;
  const std::size_t perByte = twoBits ? 4 : 8;
  m_bytes.assign((visibilities.size() + perByte - 1) / perByte, 0);
  for (std::size_t i = 0; i < visibilities.size(); ++i) {
    if (twoBits)
      m_bytes[i / 4] |= std::uint8_t((visibilities[i] & 3) << (2 * (i % 4)));
    else
      m_bytes[i / 8] |= std::uint8_t((visibilities[i] & 1) << (i % 8));
  }
}

std::uint8_t wrEdgeFlagStorage::flag(std::size_t i) const {
  switch (m_code) {
    case kEdgeFlags2Bit:
      // The check is by byte, so padding reads as 0: after packing five two-bit entries, 5 to 7
      // give 0 and 8 throws.
      if (i / 4 >= m_bytes.size()) throw OdError_InvalidIndex();
      return std::uint8_t((m_bytes[i / 4] >> (2 * (i % 4))) & 3);
    case kEdgeFlags1Bit:
      if (i / 8 >= m_bytes.size()) throw OdError_InvalidIndex();
      return std::uint8_t((m_bytes[i / 8] >> (i % 8)) & 1);
    default:
      return 0;
  }
}

void wrEdgeFlagStorage::unpack(std::vector<std::uint8_t>& out) const {
  if (m_code != kEdgeFlags2Bit && m_code != kEdgeFlags1Bit) return;
  out.assign(unpackedCount(), 0);
  std::size_t at = 0;
  for (std::uint8_t b : m_bytes) {
    if (m_code == kEdgeFlags2Bit) {
      for (int k = 0; k < 4; ++k) out[at++] = std::uint8_t((b >> (2 * k)) & 3);
    } else {
      for (int k = 0; k < 8; ++k) out[at++] = std::uint8_t((b >> k) & 1);
    }
  }
}
