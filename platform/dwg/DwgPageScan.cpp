#include "platform/dwg/DwgPageScan.h"
#include <algorithm>
#include <cstring>
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgDataPageFormat.h"
#include "platform/dwg/DwgError.h"

namespace {

// The file is read in windows of this many bytes (and a page head's worth more), so that a file
// read from disk is not held whole.
constexpr std::size_t kScanWindow = std::size_t(1) << 20;

OdUInt32 wordAt(const OdUInt8* p) {
  return OdUInt32(p[0]) | (OdUInt32(p[1]) << 8) | (OdUInt32(p[2]) << 16) | (OdUInt32(p[3]) << 24);
}

void storeWord(OdUInt8* p, OdUInt32 v) {
  for (int i = 0; i < 4; ++i) p[i] = OdUInt8(v >> (8 * i));
}

// The head at `address` unmasked, when it is a data page's whose own checksum checks out.
bool unmaskedHead(const OdUInt8* at, OdUInt64 address, OdUInt8 (&head)[kDwgDataPageHeadSize]) {
  const OdUInt32 mask = kDwgDataPageMask ^ OdUInt32(address);
  if ((wordAt(at) ^ mask) != kDwgDataPageType) return false;
  for (std::size_t w = 0; w < kDwgDataPageHeadSize; w += 4)
    storeWord(head + w, wordAt(at + w) ^ mask);
  const OdUInt32 headChecksum = wordAt(head + 24);
  const OdUInt32 dataChecksum = wordAt(head + 28);
  OdUInt8 zeroed[kDwgDataPageHeadSize];
  std::memcpy(zeroed, head, sizeof zeroed);
  storeWord(zeroed + 24, 0);
  return dwgPageChecksum(dataChecksum, zeroed, sizeof zeroed) == headChecksum;
}

}  // namespace

DwgPageScan dwgScanDataPages(const DwgFileBytes& file, OdUInt64 from) {
  DwgPageScan scan;
  const OdUInt64 size = file.size();
  const OdUInt64 budget = dwgScanCheckBudget(size);
  OdUInt64 checked = 0;
  std::vector<OdUInt8> window;
  std::vector<OdUInt8> data;
  OdUInt64 address = from;
  while (address + kDwgDataPageHeadSize <= size) {
    // A window of the file from `address`: the heads that start in it are tried.
    const std::size_t length =
        std::size_t(std::min<OdUInt64>(size - address, kScanWindow + kDwgDataPageHeadSize));
    const OdUInt8* bytes = file.at(address, length, window, "the file's pages");
    const std::size_t last = length - kDwgDataPageHeadSize;  // the last head start in the window
    std::size_t at = 0;
    OdUInt64 next = address + last + 1;
    while (at <= last) {
      OdUInt8 head[kDwgDataPageHeadSize];
      if (!unmaskedHead(bytes + at, address + at, head)) {
        ++at;
        continue;
      }
      const OdUInt64 pageAt = address + at;
      const OdUInt32 compressed = wordAt(head + 8);
      const OdUInt64 dataAt = pageAt + kDwgDataPageHeadSize;
      if (compressed > size - dataAt) {
        ++at;
        continue;
      }
      if (checked + compressed > budget) {
        scan.stoppedEarly = true;
        return scan;
      }
      checked += compressed;
      const OdUInt8* pageData = file.at(dataAt, compressed, data, "the file's pages");
      if (dwgPageChecksum(0, pageData, compressed) != wordAt(head + 28)) {
        ++at;
        continue;
      }
      scan.pages.push_back({pageAt, wordAt(head + 4), compressed,
                            OdUInt64(wordAt(head + 16)) | (OdUInt64(wordAt(head + 20)) << 32)});
      // Pages do not overlap: the next head lies past this page's data.
      next = dataAt + compressed;
      break;
    }
    address = std::max(next, address + 1);
  }
  return scan;
}
