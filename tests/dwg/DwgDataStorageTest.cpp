// The data-storage section of later DWG files: records found by the data index, keyed by their
// owner's handle, their bytes inside the section; a damaged section gives fewer records, never
// one that reaches outside it.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/dwg/DwgDataStorage.h"

namespace {

// Stores the value low byte first over bytes already in the vector: 0x14 becomes 14 00 00 00. It
// never grows the vector, so the caller must have sized it to at least at + 4.
void putU32(std::vector<OdUInt8>& out, std::size_t at, OdUInt32 value) {
  for (int i = 0; i < 4; ++i) out[at + i] = OdUInt8(value >> (8 * i));
}
void putU64(std::vector<OdUInt8>& out, std::size_t at, OdUInt64 value) {
  putU32(out, at, OdUInt32(value));
  putU32(out, at + 4, OdUInt32(value >> 32));
}

// A section as files write it: the head, the segment index (segment 1), one data segment
// (2) with the records' heads, padding and data, and the data index (3).
std::vector<OdUInt8> dataStorageSection(
    const std::vector<std::pair<OdUInt64, std::string>>& records) {
  const std::size_t headsSize = records.size() * 0x14;
  // Rounds the heads up to a multiple of 16: three take 60 bytes and the data starts at 64, four
  // take 80 and need no padding.
  const std::size_t dataStart = (headsSize + 15) & ~std::size_t(15);
  std::size_t dataSize = 0;
  for (const auto& record : records) dataSize += 4 + record.second.size();
  const std::size_t segidxAt = 0x80, segidxSize = 0x80;
  const std::size_t dataAt = segidxAt + segidxSize;
  // The 0x30 bytes before the contents count too, and the sum is rounded up to 64. One 8-byte
  // record gives 48 + 32 + 12 = 92, so 128.
  const std::size_t dataSegmentSize = (0x30 + dataStart + dataSize + 0x3F) & ~std::size_t(0x3F);
  // Entries start 0x38 bytes into this segment and take 12 bytes each, so 0x80 bytes hold six
  // records at most.
  const std::size_t datidxAt = dataAt + dataSegmentSize, datidxSize = 0x80;
  std::vector<OdUInt8> out(datidxAt + datidxSize, 0);
  std::memcpy(out.data(), "jard", 4);
  putU64(out, 0x18, segidxAt);
  putU32(out, 0x20, 4);
  putU32(out, 0x28, 3);
  auto segment = [&](std::size_t at, const char* name) {
    out[at] = 0xAC;
    out[at + 1] = 0xD5;
    std::memcpy(out.data() + at + 2, name, 6);
  };
  segment(segidxAt, "segidx");
  const std::size_t segments[3][2] = {
      {segidxAt, segidxSize}, {dataAt, dataSegmentSize}, {datidxAt, datidxSize}};
  // Entry 0 stays zero, so that an entry's position equals its segment's number: the data segment
  // is entry 2, which is the number the data index stores below.
  for (int i = 0; i < 3; ++i) {
    putU64(out, segidxAt + 0x30 + 12 * (i + 1), segments[i][0]);
    putU32(out, segidxAt + 0x30 + 12 * (i + 1) + 8, OdUInt32(segments[i][1]));
  }
  segment(dataAt, "_data_");
  segment(datidxAt, "datidx");
  putU32(out, datidxAt + 0x30, OdUInt32(records.size()));
  const std::size_t contents = dataAt + 0x30;
  // The filler is not zero, so a reader that takes the data to start right after the heads finds a
  // wrong length instead of an empty record.
  for (std::size_t p = contents + headsSize; p < contents + dataStart; ++p) out[p] = 0x62;
  std::size_t dataOffset = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t head = contents + i * 0x14;
    putU32(out, head, 0x14);
    putU32(out, head + 4, 1);
    putU64(out, head + 8, records[i].first);
    // Counted from the start of the data, after the padding, and pointing at the record's length
    // field rather than its first byte.
    putU32(out, head + 16, OdUInt32(dataOffset));
    const std::size_t at = contents + dataStart + dataOffset;
    putU32(out, at, OdUInt32(records[i].second.size()));
    std::memcpy(out.data() + at + 4, records[i].second.data(), records[i].second.size());
    dataOffset += 4 + records[i].second.size();
    const std::size_t entry = datidxAt + 0x30 + 8 + i * 12;
    putU32(out, entry, 2);
    // The head's place is counted from the segment's contents, past its first 0x30 bytes: 0, 20,
    // 40 and so on.
    putU32(out, entry + 4, OdUInt32(i * 0x14));
  }
  return out;
}

std::string bytesOf(const std::vector<OdUInt8>& section, const DwgDataStorageRecord& record) {
  return std::string(section.begin() + std::ptrdiff_t(record.offset),
                     section.begin() + std::ptrdiff_t(record.offset + record.size));
}

TEST(DwgDataStorage, RecordsComeWithTheirOwnersHandleAndBytes) {
  // Three heads (60 bytes) pad to 64: the data starts after the padding, whatever the count.
  for (std::size_t count : {1u, 2u, 3u, 4u}) {
    std::vector<std::pair<OdUInt64, std::string>> wanted;
    // Each record is longer than the one before (8, 13, 18, 23 bytes), so a wrong offset or size
    // shows up in the compared bytes.
    for (std::size_t i = 0; i < count; ++i)
      wanted.push_back({0x22 + i * 0x37, "record " + std::to_string(i) + std::string(i * 5, '*')});
    const std::vector<OdUInt8> section = dataStorageSection(wanted);
    const std::vector<DwgDataStorageRecord> records = dwgReadDataStorage(section);
    // Must stop the test on a mismatch, since the loop below indexes both lists up to count.
    ASSERT_EQ(records.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(records[i].handle, wanted[i].first);
      EXPECT_EQ(bytesOf(section, records[i]), wanted[i].second);
    }
  }
}

TEST(DwgDataStorage, ADamagedSectionNeverGivesARecordOutsideIt) {
  const std::vector<OdUInt8> whole =
      dataStorageSection({{0x22, "\x89PNG picture bytes"}, {0x59, "other"}});
  EXPECT_TRUE(dwgReadDataStorage({}).empty());
  std::vector<OdUInt8> notOurs = whole;
  notOurs[0] = 'x';
  EXPECT_TRUE(dwgReadDataStorage(notOurs).empty());
  // The offset is checked first so that the subtraction cannot wrap, and offset + size is never
  // formed because it could overflow. A section that gives no records passes.
  auto inside = [](const std::vector<OdUInt8>& section) {
    for (const DwgDataStorageRecord& record : dwgReadDataStorage(section))
      if (record.offset > section.size() || record.size > section.size() - record.offset)
        return false;
    return true;
  };
  for (std::size_t length = 0; length < whole.size(); ++length)
    EXPECT_TRUE(inside({whole.begin(), whole.begin() + std::ptrdiff_t(length)})) << length;
  for (std::size_t at = 0; at < whole.size(); ++at)
    for (OdUInt8 value : {OdUInt8(0x00), OdUInt8(0x7F), OdUInt8(0xFF)}) {
      // A fresh copy each time keeps the damage to a single byte.
      std::vector<OdUInt8> damaged = whole;
      damaged[at] = value;
      EXPECT_TRUE(inside(damaged)) << at;
    }
}

}  // namespace
