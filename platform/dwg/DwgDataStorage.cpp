/*
 * Turns a data-storage section into a list of handles, each with the place and length of its
 * bytes. The head leads to the segment index, that to the data index, and its entries to record
 * heads in the data segments. Entries are gathered in a first pass and their data found in a
 * second, because where the data begins depends on the furthest record head of the segment. Broken
 * head or index structures give an empty list, while a bad entry is passed over alone. No bytes
 * are copied: the offsets count from the section's start.
 */
#include "platform/dwg/DwgDataStorage.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr std::size_t kSegmentHeadSize = 0x30;
constexpr std::size_t kRecordHeadSize = 0x14;
constexpr OdUInt8 kDataPadding = 0x62;

// Little-endian reads that answer nothing past the end.
class DataStorageBytes {
 public:
  explicit DataStorageBytes(std::span<const OdUInt8> bytes) : m_bytes(bytes) {}
  std::optional<OdUInt32> u32(std::size_t at) const {
    if (!fits(at, 4)) return std::nullopt;
    return OdUInt32(m_bytes[at]) | OdUInt32(m_bytes[at + 1]) << 8 |
           OdUInt32(m_bytes[at + 2]) << 16 | OdUInt32(m_bytes[at + 3]) << 24;
  }
  std::optional<OdUInt64> u64(std::size_t at) const {
    const auto low = u32(at), high = u32(at + 4);
    if (!low || !high) return std::nullopt;
    return OdUInt64(*low) | OdUInt64(*high) << 32;
  }
  // Comparing with what remains after `at`, not with `at + count`, keeps a huge count from
  // wrapping round.
  bool fits(std::size_t at, std::size_t count) const {
    return at <= m_bytes.size() && count <= m_bytes.size() - at;
  }
  bool named(std::size_t at, const char* name) const {
    return fits(at, 8) && m_bytes[at] == 0xAC && m_bytes[at + 1] == 0xD5 &&
           std::memcmp(m_bytes.data() + at + 2, name, 6) == 0;
  }
  // Unchecked, unlike the reads above: the caller must have bounded the index.
  OdUInt8 at(std::size_t index) const { return m_bytes[index]; }

 private:
  std::span<const OdUInt8> m_bytes;
};

// A size of 0 marks a segment whose index entry did not fit the section; it keeps its slot so that
// later segments keep their numbers.
struct DataSegment {
  std::size_t offset = 0, size = 0;
};

struct DataIndexEntry {
  OdUInt32 segment = 0, offset = 0;
};

}  // namespace

std::vector<DwgDataStorageRecord> dwgReadDataStorage(std::span<const OdUInt8> section) {
  std::vector<DwgDataStorageRecord> records;
  const DataStorageBytes bytes(section);
  if (!bytes.fits(0, 0x38) || std::memcmp(section.data(), "jard", 4) != 0) return records;
  const auto indexOffset = bytes.u64(0x18);
  const auto segmentCount = bytes.u32(0x20);
  const auto dataIndexSegment = bytes.u32(0x28);
  if (!indexOffset || !segmentCount || !dataIndexSegment || *indexOffset > section.size())
    return records;
  // The segment index: offset (8 bytes) and size (4) of every segment, counted from 0.
  const std::size_t indexStart = std::size_t(*indexOffset) + kSegmentHeadSize;
  // Bounding the count by the section's size keeps the vector below in proportion to the input,
  // and the table check lets the loop dereference its reads unasked.
  if (!bytes.named(std::size_t(*indexOffset), "segidx") ||
      *segmentCount > (section.size() / 12) || !bytes.fits(indexStart, *segmentCount * 12u))
    return records;
  std::vector<DataSegment> segments(*segmentCount);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const OdUInt64 offset = *bytes.u64(indexStart + i * 12);
    const OdUInt32 size = *bytes.u32(indexStart + i * 12 + 8);
    if (size >= kSegmentHeadSize && bytes.fits(std::size_t(offset), size))
      segments[i] = {std::size_t(offset), size};
  }
  auto segmentNamed = [&](OdUInt32 index, const char* name) -> const DataSegment* {
    if (index >= segments.size() || segments[index].size == 0) return nullptr;
    return bytes.named(segments[index].offset, name) ? &segments[index] : nullptr;
  };

  // The data index: a count, then segment, offset and schema of each record.
  const DataSegment* dataIndex = segmentNamed(*dataIndexSegment, "datidx");
  if (!dataIndex) return records;
  const std::size_t listStart = dataIndex->offset + kSegmentHeadSize;
  const std::size_t listEnd = dataIndex->offset + dataIndex->size;
  const auto count = bytes.u32(listStart);
  // The bound leaves out the 8 bytes before the first entry. With 24 bytes of list a count of 2
  // passes, but the second entry would end at 32, so the loop checks each entry again.
  if (!count || *count > (listEnd - listStart) / 12) return records;
  std::vector<DataIndexEntry> entries;
  std::map<OdUInt32, std::size_t> headsEnd;  // per data segment: the end of its record heads
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t at = listStart + 8 + i * 12;
    if (at + 12 > listEnd) break;
    const DataIndexEntry entry{*bytes.u32(at), *bytes.u32(at + 4)};
    const DataSegment* data = segmentNamed(entry.segment, "_data_");
    // The size test comes first, since the subtraction after it would wrap for a segment too small
    // to hold one head.
    if (!data || data->size < kSegmentHeadSize + kRecordHeadSize ||
        entry.offset > data->size - kSegmentHeadSize - kRecordHeadSize)
      continue;
    entries.push_back(entry);
    std::size_t& end = headsEnd[entry.segment];
    end = std::max(end, std::size_t(entry.offset) + kRecordHeadSize);
  }
  for (const DataIndexEntry& entry : entries) {
    const DataSegment& data = segments[entry.segment];
    const std::size_t contents = data.offset + kSegmentHeadSize;
    const std::size_t contentsEnd = data.offset + data.size;
    // The data follows the heads, padded to 16 bytes.
    const std::size_t dataStart = contents + ((headsEnd[entry.segment] + 15) & ~std::size_t(15));
    bool padded = dataStart <= contentsEnd;
    // Heads ending at 40 put the data at 48, and bytes 40 to 47 must all be padding. Any other
    // byte there means the computed start does not hold, so the segment's records are dropped.
    for (std::size_t p = contents + headsEnd[entry.segment]; padded && p < dataStart; ++p)
      padded = bytes.at(p) == kDataPadding;
    if (!padded) continue;
    const std::size_t head = contents + entry.offset;
    const OdUInt64 handle = *bytes.u64(head + 8);
    const OdUInt32 dataOffset = *bytes.u32(head + 16);
    if (dataOffset > contentsEnd - dataStart) continue;
    const std::size_t lengthAt = dataStart + dataOffset;
    const auto length = bytes.u32(lengthAt);
    // The length was read within the section, not the segment, so its four bytes are checked
    // against the segment's end before the subtraction.
    if (!length || lengthAt + 4 > contentsEnd || *length > contentsEnd - lengthAt - 4) continue;
    records.push_back({handle, lengthAt + 4, *length});
  }
  return records;
}
