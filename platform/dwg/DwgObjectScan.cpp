#include "platform/dwg/DwgObjectScan.h"
#include <algorithm>
#include <unordered_map>
#include "platform/dwg/DwgCrc.h"

namespace {

// The fixed object types run from 1 to 0x52; 0x1F2 and 0x1F3 are the proxies; from 500 on the
// file's classes.
constexpr OdUInt16 kLastFixedObjectType = 0x52;
constexpr OdUInt16 kProxyEntityType = 0x1F2;
constexpr OdUInt16 kProxyObjectType = 0x1F3;
// No object's record is shorter: its type, its handle, and before R2000 the size of its
// extended data (R2000 adds the 32-bit size of its data).
constexpr std::size_t kShortestRecord = 4;

bool plausibleType(OdUInt16 type, std::size_t classCount) {
  if (type >= 500) return std::size_t(type - 500) < classCount;
  return (type >= 1 && type <= kLastFixedObjectType) || type == kProxyEntityType ||
         type == kProxyObjectType;
}

// The size of the record at `head` (its one- or two-word modular short) and the bytes the size
// takes (from R2010 on with the handle stream's size after it, a modular char of at most four
// bytes); false when `room` cannot hold them or the record is longer than any can be.
bool readRecordSize(const OdUInt8* head, std::size_t room, int version, std::size_t& size,
                    std::size_t& sizeBytes) {
  if (room < 2) return false;
  const unsigned first = unsigned(head[0] | (head[1] << 8));
  if ((first & 0x8000) == 0) {
    size = first;
    sizeBytes = 2;
  } else {
    if (room < 4) return false;
    const unsigned second = unsigned(head[2] | (head[3] << 8));
    if (second & 0x8000) return false;  // past 2^30 bytes: no record is that long
    size = (first & 0x7FFF) | (std::size_t(second) << 15);
    sizeBytes = 4;
  }
  if (version < OdDb::vAC24) return true;
  for (std::size_t i = 0; i < 4; ++i) {
    if (sizeBytes >= room) return false;
    if ((head[sizeBytes++] & 0x80) == 0) return true;
  }
  return false;
}

// The handle a record at `head` names when its head reads as an object's (type, data size,
// own handle); 0 when it does not. Reads only within the record's `size` bytes.
OdUInt64 ownHandleOf(const OdUInt8* data, std::size_t size, std::size_t loadable, int version,
                     std::size_t classCount) {
  try {
    DwgBitReader reader = DwgBitReader::forObject(data, size, version, 0, loadable);
    if (!plausibleType(reader.readObjectType(), classCount)) return 0;
    if (version >= OdDb::vAC15 && version < OdDb::vAC24) {
      const OdUInt64 dataBits = OdUInt32(reader.readRawLong());
      if (dataBits > OdUInt64(size) * 8 || dataBits < reader.bitPosition()) return 0;
    }
    const DwgHandleRef own = reader.readHandle();
    return own.code == 0 ? own.value : 0;
  } catch (const OdError&) {
    return 0;
  }
}

}  // namespace

DwgObjectScan dwgScanObjectRecords(std::span<const OdUInt8> bytes, std::size_t begin,
                                   std::size_t end, int version, std::size_t classCount) {
  DwgObjectScan scan;
  end = std::min(end, bytes.size());
  if (begin >= end) return scan;
  const std::size_t budget = std::size_t(dwgScanCheckBudget(end - begin));
  std::size_t checked = 0;
  std::unordered_map<OdUInt64, std::size_t> seen;  // handle -> its place in `found`
  std::size_t at = begin;
  while (at < end) {
    const OdUInt8* head = bytes.data() + at;
    const std::size_t room = end - at;
    std::size_t size = 0;
    std::size_t sizeBytes = 0;
    if (readRecordSize(head, room, version, size, sizeBytes) && size >= kShortestRecord &&
        size + 2 <= room - sizeBytes) {
      const OdUInt64 handle =
          ownHandleOf(head + sizeBytes, size, bytes.size() - at - sizeBytes, version, classCount);
      if (handle != 0) {
        const std::size_t framed = sizeBytes + size;
        if (checked + framed > budget) {
          scan.stoppedEarly = true;
          break;
        }
        checked += framed;
        const OdUInt8* crcAt = head + framed;
        if (dwgCrc16(kDwgCrcSeed, head, framed) == OdUInt16(crcAt[0] | (crcAt[1] << 8))) {
          const auto [place, added] = seen.emplace(handle, scan.found.size());
          if (added)
            scan.found.push_back({handle, OdUInt64(at)});
          else
            scan.found[place->second].offset = at;  // a later copy of the object replaces it
          at += framed + 2;
          continue;
        }
      }
    }
    ++scan.bytesSkipped;
    ++at;
  }
  std::sort(
      scan.found.begin(), scan.found.end(),
      [](const DwgObjectLocation& a, const DwgObjectLocation& b) { return a.handle < b.handle; });
  return scan;
}
