// The R2007 layout: the file header, the page map and the section map are Reed-Solomon coded
// (k = 239) and compressed with the R2007 variant; data pages are coded with k = 251. Maps and
// sizes are 64-bit. Page offsets count from 0x480, where the pages begin.
#include <cstring>
#include <map>
#include <span>

#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgFileLoader.h"
#include "platform/dwg/DwgReedSolomon.h"

namespace {

constexpr OdUInt64 kPagesStart = 0x480;
constexpr std::size_t kSystemK = 239;
constexpr std::size_t kDataK = 251;
// This variant codes long runs compactly (a page of 16800 zero bytes takes 39); a page claiming
// more than this many bytes per stored byte is taken for corrupt rather than allocated.
constexpr OdUInt64 kMaxRatio = 1024;

OdUInt64 loadLittleEndian64(const OdUInt8* p) {
  OdUInt64 v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Coded bytes of `dataSize` data bytes in blocks of k: whole blocks, rounded up to 8 bytes.
void decodePage(const DwgFileBytes& file, OdUInt64 address, OdUInt64 dataSize, OdUInt64 repeat,
                std::size_t k, OdUInt64 compressedSize, OdUInt64 uncompressedSize,
                std::span<OdUInt8> out, std::size_t outAt, const std::string& what) {
  if (uncompressedSize > kDwgMaxAllocation || compressedSize > kDwgMaxAllocation || repeat == 0 || repeat > 64 ||
      uncompressedSize > compressedSize * kMaxRatio + 4096)
    dwgThrowCorrupt(what + ": impossible page sizes");
  const OdUInt64 coded = ((dataSize + 7) & ~OdUInt64(7)) * repeat;
  const OdUInt64 blocks = (coded + k - 1) / k;
  const OdUInt64 stored = blocks * 255;
  if (address > file.size() || stored > file.size() - address)
    dwgThrowFileEnds(what, what + ": page runs past the end of the file");
  // The system pages' parity checks out against the code; the data pages' parity follows a
  // rule not known here, so they rely on the CRCs of what they hold (sections, objects).
  std::vector<OdUInt8> interleaved;
  file.copy(address, std::size_t(stored), interleaved, what);
  if (k == kSystemK && !dwgReedSolomonCorrect(interleaved.data(), std::size_t(blocks), k))
    dwgThrowCorrupt(what + ": Reed-Solomon check failed (damaged page)");
  const std::vector<OdUInt8> data = dwgReedSolomonDeinterleave(interleaved.data(), std::size_t(blocks), k);
  if (outAt > out.size() || uncompressedSize > out.size() - outAt) dwgThrowCorrupt(what + ": page beyond its section");
  if (compressedSize < uncompressedSize) {
    if (compressedSize > data.size()) dwgThrowCorrupt(what + ": compressed size beyond the page");
    const std::size_t produced =
        dwgDecompressR2007(data.data(), std::size_t(compressedSize), out.data() + outAt, std::size_t(uncompressedSize));
    if (produced != uncompressedSize) dwgThrowCorrupt(what + ": decompressed size differs from the declared one");
  } else {
    if (uncompressedSize > data.size()) dwgThrowCorrupt(what + ": page smaller than its size");
    std::memcpy(out.data() + outAt, data.data(), std::size_t(uncompressedSize));
  }
}

struct PageEntry {
  OdUInt64 offset = 0;
  OdUInt64 size = 0;
};

}  // namespace

void DwgFileLoader::loadR2007() {
  const DwgFileBytes& file = m_file.m_file;
  if (file.size() < kPagesStart) dwgThrowEnd("file header: the file is shorter than its header");
  std::vector<OdUInt8> headerBlocks;
  const OdUInt8* codePage = file.at(0x13, 2, headerBlocks, "file header");
  m_file.m_codePage = OdUInt16(codePage[0] | (codePage[1] << 8));

  // File header: three coded blocks at 0x80; after a 32-byte head of CRCs and sizes comes the
  // (usually compressed) header proper of 0x110 bytes.
  // Up to eight damaged bytes in each of its blocks are repaired by the code itself.
  file.copy(0x80, 3 * 255, headerBlocks, "file header");
  if (!dwgReedSolomonCorrect(headerBlocks.data(), 3, kSystemK))
    dwgThrowCorrupt("file header: Reed-Solomon check failed (damaged header)");
  const std::vector<OdUInt8> coded = dwgReedSolomonDeinterleave(headerBlocks.data(), 3, kSystemK);
  const OdInt32 compressedLength = OdInt32(coded[24] | (coded[25] << 8) | (coded[26] << 16) | (coded[27] << 24));
  std::vector<OdUInt8> header(0x110);
  if (compressedLength < 0) {
    if (OdUInt32(-OdInt64(compressedLength)) > coded.size() - 32 || OdUInt32(-OdInt64(compressedLength)) < header.size())
      dwgThrowCorrupt("file header: bad stored size");
    std::memcpy(header.data(), coded.data() + 32, header.size());
  } else {
    if (std::size_t(compressedLength) > coded.size() - 32) dwgThrowCorrupt("file header: bad compressed size");
    if (dwgDecompressR2007(coded.data() + 32, std::size_t(compressedLength), header.data(), header.size()) != header.size())
      dwgThrowCorrupt("file header: decompressed size differs");
  }
  auto field = [&header](std::size_t at) { return loadLittleEndian64(header.data() + at); };
  const OdUInt64 pagesMapCorrection = field(0x18);
  const OdUInt64 pagesMapOffset = field(0x38);
  const OdUInt64 pagesMapSizeCompressed = field(0x50);
  const OdUInt64 pagesMapSizeUncompressed = field(0x58);
  const OdUInt64 sectionsMapSizeCompressed = field(0xB0);
  const OdUInt64 sectionsMapId = field(0xC0);
  const OdUInt64 sectionsMapSizeUncompressed = field(0xC8);
  const OdUInt64 sectionsMapCorrection = field(0xD8);
  if (pagesMapOffset > file.size()) dwgThrowCorrupt("file header: page map beyond the end of the file");

  std::vector<OdUInt8> pagesMap(std::size_t(std::min<OdUInt64>(pagesMapSizeUncompressed, kDwgMaxAllocation + 1)));
  decodePage(file, kPagesStart + pagesMapOffset, pagesMapSizeCompressed, pagesMapCorrection, kSystemK,
             pagesMapSizeCompressed, pagesMapSizeUncompressed, pagesMap, 0, "page map");
  std::map<OdInt64, PageEntry> pages;
  {
    OdUInt64 offset = 0;
    for (std::size_t at = 0; at + 16 <= pagesMap.size(); at += 16) {
      const OdUInt64 size = loadLittleEndian64(pagesMap.data() + at);
      const OdInt64 id = OdInt64(loadLittleEndian64(pagesMap.data() + at + 8));
      if (id >= 0) pages[id] = {offset, size};
      offset += size;
    }
  }
  const auto sectionsMapPage = pages.find(OdInt64(sectionsMapId));
  if (sectionsMapPage == pages.end()) dwgThrowCorrupt("page map: the section map's page is not listed");
  std::vector<OdUInt8> sectionsMap(std::size_t(std::min<OdUInt64>(sectionsMapSizeUncompressed, kDwgMaxAllocation + 1)));
  decodePage(file, kPagesStart + sectionsMapPage->second.offset, sectionsMapSizeCompressed, sectionsMapCorrection,
             kSystemK, sectionsMapSizeCompressed, sectionsMapSizeUncompressed, sectionsMap, 0, "section map");

  DwgBitReader map(sectionsMap.data(), sectionsMap.size(), m_file.m_version.version, "section map");
  while (map.bitsLeft() >= 64 * 8) {
    const OdUInt64 dataSize = map.readRawLongLong();
    map.readRawLongLong();  // largest page
    const OdUInt64 encryption = map.readRawLongLong();
    map.readRawLongLong();  // hash of the name
    const OdUInt64 nameLength = map.readRawLongLong();
    map.readRawLongLong();
    map.readRawLongLong();  // encoding
    const OdUInt64 pageCount = map.readRawLongLong();
    if (nameLength > map.bitsLeft() / 8) dwgThrowCorrupt("section map: name beyond the map");
    std::u16string name;
    for (OdUInt64 i = 0; i + 1 < nameLength; i += 2) name.push_back(char16_t(OdUInt16(map.readRawShort())));
    if (nameLength & 1) map.readRawChar();
    while (!name.empty() && name.back() == u'\0') name.pop_back();
    const std::string sectionName = OdString(name).toUtf8();
    if (pageCount > map.bitsLeft() / (56 * 8)) dwgThrowCorrupt("section map: page count beyond the map");
    struct Page {
      OdUInt64 offset, size, id, uncompressed, compressed;
    };
    std::vector<Page> sectionPages;
    for (OdUInt64 p = 0; p < pageCount; ++p) {
      Page page;
      page.offset = map.readRawLongLong();
      page.size = map.readRawLongLong();
      page.id = map.readRawLongLong();
      page.uncompressed = map.readRawLongLong();
      page.compressed = map.readRawLongLong();
      map.readRawLongLong();  // checksum
      map.readRawLongLong();  // CRC
      sectionPages.push_back(page);
    }
    if (sectionName.empty()) continue;
    attempt("section " + sectionName, [&] {
      const std::string what = "section " + sectionName;
      if (encryption == 1) dwgThrow(eInvalidPassword, what + " is encrypted: password-protected drawings are not read");
      if (dataSize > kDwgMaxAllocation) dwgThrowCorrupt(what + ": impossible size");
      // Pages are checked before anything is allocated: each must be one the file can hold.
      OdUInt64 room = 0;
      OdUInt64 total = 0;
      for (const Page& page : sectionPages) {
        if (page.uncompressed > kDwgMaxAllocation || page.offset > kDwgMaxAllocation ||
            page.uncompressed > page.compressed * kMaxRatio + 4096 || page.compressed > file.size()) {
          dwgThrowCorrupt(what + ": impossible page sizes");
        }
        room = std::max(room, page.offset + page.uncompressed);
        total += page.uncompressed;
      }
      // Pages follow each other: a section larger than its pages together is a lie.
      if (room > total + 4096 || dataSize > total + 4096) dwgThrowCorrupt(what + ": size beyond its pages");
      DwgSectionBytes data(std::size_t(std::max(room, dataSize)), 0);
      for (const Page& page : sectionPages) {
        const auto location = pages.find(OdInt64(page.id));
        if (location == pages.end()) dwgThrowCorrupt(what + ": page " + std::to_string(page.id) + " is not in the page map");
        decodePage(file, kPagesStart + location->second.offset, page.compressed, 1, kDataK, page.compressed,
                   page.uncompressed, data, std::size_t(page.offset), what);
      }
      data.resize(std::size_t(dataSize));
      addSection(sectionName).data = std::move(data);
    });
  }
}
