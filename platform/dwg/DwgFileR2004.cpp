// The R2004 layout (also R2010, R2013, R2018): a masked file header points to the page map; the
// page map gives each page's file address; the section map lists the named sections and the
// pages (compressed, each with a masked header) that hold them.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <vector>
#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgDataPageFormat.h"
#include "platform/dwg/DwgFileLoader.h"
#include "platform/kernel/OdHelperThreads.h"
#include "platform/kernel/OdUsableCores.h"

namespace {

constexpr OdUInt32 kPageMapType = 0x41630E3B;
constexpr OdUInt32 kSectionMapType = 0x4163003B;
constexpr std::size_t kMaskedHeaderSize = 0x6C;
// Data pages hold at most 0x7400 compressed bytes in the files written in practice.
constexpr OdUInt64 kPageReadAhead = OdUInt64(1) << 16;

OdUInt32 loadLong(const OdUInt8* p) { return OdUInt32(p[0]) | (OdUInt32(p[1]) << 8) | (OdUInt32(p[2]) << 16) | (OdUInt32(p[3]) << 24); }
OdUInt64 loadLongLong(const OdUInt8* p) { return OdUInt64(loadLong(p)) | (OdUInt64(loadLong(p + 4)) << 32); }
void storeLong(OdUInt8* p, OdUInt32 v) {
  for (int i = 0; i < 4; ++i) p[i] = OdUInt8(v >> (8 * i));
}

// A declared decompressed size must be one the compressed data could produce: a byte of
// compressed data yields at most 255 bytes (a run length step), so anything beyond is a lie.
void checkDeclaredSize(OdUInt64 declared, OdUInt64 compressed, const std::string& what) {
  if (declared > kDwgMaxAllocation || declared > compressed * 256 + 4096)
    dwgThrowCorrupt(what + ": declared size " + std::to_string(declared) + " is impossible");
}

// A system page (page map, section map): a 20-byte plain header, then the compressed data.
std::vector<OdUInt8> readSystemPage(const DwgFileBytes& file, OdUInt64 address,
                                    OdUInt32 expectedType, const std::string& what) {
  if (address > file.size() || file.size() - address < 20)
    dwgThrowFileEnds(what, what + " lies beyond the end of the file");
  std::vector<OdUInt8> scratch;
  OdUInt8 header[20];
  std::memcpy(header, file.at(address, sizeof header, scratch, what), sizeof header);
  if (loadLong(header) != expectedType) dwgThrowCorrupt(what + ": wrong page type");
  const OdUInt32 decompressedSize = loadLong(header + 4);
  const OdUInt32 compressedSize = loadLong(header + 8);
  const OdUInt32 compression = loadLong(header + 12);
  const OdUInt32 checksum = loadLong(header + 16);
  if (compressedSize > file.size() - address - 20)
    dwgThrowFileEnds(what, what + ": data runs past the end of the file");
  const OdUInt8* data = file.at(address + 20, compressedSize, scratch, what);
  OdUInt8 zeroed[20];
  std::memcpy(zeroed, header, 20);
  storeLong(zeroed + 16, 0);
  const OdUInt32 computed = dwgPageChecksum(dwgPageChecksum(0, zeroed, 20), data, compressedSize);
  if (computed != checksum) dwgThrowCorrupt(what + ": checksum mismatch");
  std::vector<OdUInt8> out;
  if (compression == 2) {
    checkDeclaredSize(decompressedSize, compressedSize, what);
    out.resize(decompressedSize);
    const std::size_t produced = dwgDecompressR2004(data, compressedSize, out.data(), out.size());
    if (produced != decompressedSize) dwgThrowCorrupt(what + ": decompressed size differs from the declared one");
  } else {
    if (decompressedSize > compressedSize) dwgThrowCorrupt(what + ": stored size larger than the data");
    out.assign(data, data + decompressedSize);
  }
  return out;
}

struct PageLocation {
  OdUInt64 address = 0;
  OdUInt64 size = 0;
};

struct SectionPage {
  OdInt32 number = 0;
  OdUInt32 dataSize = 0;
  OdUInt64 startOffset = 0;
};

struct SectionDescription {
  std::string name;
  OdUInt64 size = 0;
  OdUInt32 maxDecompressedSize = 0;
  OdUInt32 compression = 0;
  OdUInt32 id = 0;
  OdUInt32 encryption = 0;
  std::vector<SectionPage> pages;
};

// Puts the pages of one section where they belong in its bytes, which are not set before the
// first: once every page is put, what none of them wrote is zeroed (`zeroUnwritten`), so that
// the section holds what it would had it been all zero before.
class SectionPages {
 public:
  SectionPages(const DwgFileBytes& file, const std::map<OdInt32, PageLocation>& pages,
               const SectionDescription& description, const std::string& what,
               DwgSectionBytes& data)
      : m_file(file), m_pages(pages), m_description(description), m_what(what), m_data(data) {}

  // One page, read through `scratch`; `buffer` holds a page that cannot be decompressed in
  // place. `untouched`: where the bytes no page has written yet begin. Answers the bytes the
  // page wrote.
  DwgWrittenRange one(const SectionPage& page, std::size_t& untouched,
                      std::vector<OdUInt8>& scratch, std::vector<OdUInt8>& buffer) {
    const auto location = m_pages.find(page.number);
    if (location == m_pages.end()) dwgThrowCorrupt(m_what + ": page " + std::to_string(page.number) + " is not in the page map");
    const OdUInt64 address = location->second.address;
    if (address > m_file.size() || m_file.size() - address < 32)
      dwgThrowFileEnds(m_what, m_what + ": page beyond the end of the file");
    // The page's header and data in one read as a rule: the page map's size for the page
    // (capped, as it comes from the file) covers both.
    const std::size_t readAhead = std::size_t(
        std::min<OdUInt64>({location->second.size, m_file.size() - address, kPageReadAhead}));
    const OdUInt8* pageBytes =
        m_file.at(address, std::max<std::size_t>(readAhead, 32), scratch, m_what);
    OdUInt8 pageHeader[32];
    std::memcpy(pageHeader, pageBytes, 32);
    const OdUInt32 mask = kDwgDataPageMask ^ OdUInt32(address);
    for (int w = 0; w < 8; ++w) storeLong(pageHeader + 4 * w, loadLong(pageHeader + 4 * w) ^ mask);
    if (loadLong(pageHeader) != kDwgDataPageType)
      dwgThrowCorrupt(m_what + ": page with a wrong type");
    const OdUInt32 compressedSize = loadLong(pageHeader + 8);
    const OdUInt64 start = loadLongLong(pageHeader + 16);
    const OdUInt32 headerChecksum = loadLong(pageHeader + 24);
    const OdUInt32 dataChecksum = loadLong(pageHeader + 28);
    if (compressedSize > m_file.size() - address - 32)
      dwgThrowFileEnds(m_what, m_what + ": page data beyond the end of the file");
    const OdUInt8* data = OdUInt64(compressedSize) + 32 <= readAhead
                              ? pageBytes + 32
                              : m_file.at(address + 32, compressedSize, scratch, m_what);
    if (dwgPageChecksum(0, data, compressedSize) != dataChecksum) dwgThrowCorrupt(m_what + ": page data checksum mismatch");
    storeLong(pageHeader + 24, 0);
    if (dwgPageChecksum(dataChecksum, pageHeader, 32) != headerChecksum)
      dwgThrowCorrupt(m_what + ": page header checksum mismatch");
    if (start != page.startOffset || start > m_data.size()) dwgThrowCorrupt(m_what + ": page start offset out of place");
    const std::size_t room = std::min<std::size_t>(m_data.size() - std::size_t(start), m_description.maxDecompressedSize);
    if (m_description.compression == 2) {
      // A page may decompress to more than the section still needs (the last page of a
      // section is padded); the section's size decides what is kept.
      const std::size_t pageCapacity = std::size_t(std::min<OdUInt64>(
          m_description.maxDecompressedSize, OdUInt64(compressedSize) * 256 + 4096));
      OdUInt8* const at = m_data.data() + start;
      if (pageCapacity <= room && start >= untouched) {
        // The page fits where it belongs, past every page put so far: it is decompressed in
        // place. The decompressor may leave a few bytes of scratch past what it produced,
        // within its capacity: they are not the page's, and are zeroed with the rest no page
        // writes unless a later page writes them.
        const std::size_t produced = dwgDecompressR2004(data, compressedSize, at, pageCapacity);
        untouched = std::size_t(start) + produced;
        return {std::size_t(start), untouched};
      }
      buffer.resize(pageCapacity);
      const std::size_t produced =
          dwgDecompressR2004(data, compressedSize, buffer.data(), buffer.size());
      std::memcpy(at, buffer.data(), std::min(produced, room));
      const std::size_t end = std::size_t(start) + std::min(produced, room);
      untouched = std::max(untouched, end);
      return {std::size_t(start), end};
    }
    // Stored pages are padded; only the section's own bytes are taken.
    std::memcpy(m_data.data() + start, data, std::min<std::size_t>(compressedSize, room));
    const std::size_t end = std::size_t(start) + std::min<std::size_t>(compressedSize, room);
    untouched = std::max(untouched, end);
    return {std::size_t(start), end};
  }

  // Every page in list order on this thread.
  void allInTurn(std::vector<OdUInt8>& scratch) {
    std::vector<DwgWrittenRange> written;
    written.reserve(m_description.pages.size());
    std::size_t untouched = 0;
    std::vector<OdUInt8> buffer;
    for (const SectionPage& page : m_description.pages)
      written.push_back(one(page, untouched, scratch, buffer));
    zeroUnwritten(written);
  }

  // Whether each compressed page can only write within its own byte range of the section:
  // the ranges a page may fill (at most the largest page size from where the map says it starts)
  // follow one another without overlap. Each is then put as it would be in turn, whatever
  // the order the pages are put in.
  bool pagesApart() const {
    if (m_description.compression != 2) return false;
    OdUInt64 free = 0;
    for (const SectionPage& page : m_description.pages) {
      // A start beyond the section fails its page, wherever it is put.
      if (page.startOffset < free || page.startOffset > m_data.size()) return false;
      free = page.startOffset + m_description.maxDecompressedSize;
    }
    return true;
  }

  // The threads the pages are shared among: a large section's pages are decompressed on
  // several at once; a few pages, or one drawing per core, on this thread alone.
  unsigned threads() const {
    const std::size_t count = m_description.pages.size();
    if (count < 2 * kPagesPerThread) return 1;
    return unsigned(std::min<std::size_t>({odWorkThreads(), kMaxThreads, count / kPagesPerThread}));
  }

  // Every page, taken in list order by whichever thread is free next (this one among them): a
  // helper that starts late finds the pages put already. The failure of the first page that
  // fails in the list is raised, as putting them in turn would have raised it.
  void allOnThreads() {
    const std::vector<SectionPage>& list = m_description.pages;
    // Each page writes only its own range; each thread notes it in the page's own place.
    std::vector<DwgWrittenRange> written(list.size());
    std::atomic<std::size_t> next{0};
    std::mutex failed;
    std::size_t failedAt = list.size();
    std::exception_ptr failure;
    const auto run = [&] {
      std::vector<OdUInt8> scratch;
      std::vector<OdUInt8> buffer;
      for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < list.size();) {
        try {
          std::size_t untouched = 0;
          written[i] = one(list[i], untouched, scratch, buffer);
        } catch (...) {
          const std::lock_guard<std::mutex> lock(failed);
          if (i < failedAt) {
            failedAt = i;
            failure = std::current_exception();
          }
        }
      }
    };
    {
      // Parked helpers, woken on other cores; those that start after this thread has taken the
      // last page find none, and are not waited for unless they started.
      OdHelperThreads helpers(threads() - 1, [&](unsigned) { run(); });
      run();
      helpers.join();
    }
    if (failure) std::rethrow_exception(failure);
    zeroUnwritten(written);
  }

 private:
  void zeroUnwritten(std::vector<DwgWrittenRange>& written) { dwgZeroUnwritten(m_data, written); }

  static constexpr std::size_t kPagesPerThread = 8;
  static constexpr std::size_t kMaxThreads = 4;

  const DwgFileBytes& m_file;
  const std::map<OdInt32, PageLocation>& m_pages;
  const SectionDescription& m_description;
  const std::string& m_what;
  DwgSectionBytes& m_data;
};

}  // namespace

void DwgFileLoader::loadR2004() {
  const DwgFileBytes& file = m_file.m_file;
  if (file.size() < 0x100) dwgThrowEnd("file header: the file is shorter than its header");
  // Bytes read from the file land here, a page at a time; the same memory serves every page.
  std::vector<OdUInt8> pageScratch;
  const OdUInt8* fileHeader = file.at(0, 0x100, pageScratch, "file header");
  m_file.m_codePage = OdUInt16(fileHeader[0x13] | (fileHeader[0x14] << 8));
  const OdUInt32 securityFlags = loadLong(fileHeader + 0x18);

  OdUInt8 header[kMaskedHeaderSize];
  OdUInt32 seed = 1;
  for (std::size_t i = 0; i < kMaskedHeaderSize; ++i) {
    seed = seed * 0x343FD + 0x269EC3;
    header[i] = OdUInt8(fileHeader[0x80 + i] ^ (seed >> 16));
  }
  if (std::memcmp(header, "AcFssFcAJMB", 12) != 0) dwgThrowCorrupt("file header: bad signature in the masked header");
  attempt("file header", [&] {
    OdUInt8 zeroed[kMaskedHeaderSize];
    std::memcpy(zeroed, header, kMaskedHeaderSize);
    storeLong(zeroed + 0x68, 0);
    if (dwgCrc32(0, zeroed, kMaskedHeaderSize) != loadLong(header + 0x68)) dwgThrowCorrupt("file header: CRC mismatch");
  });
  const OdUInt64 pageMapAddress = loadLongLong(header + 0x54) + 0x100;
  const OdUInt32 sectionMapId = loadLong(header + 0x5C);

  std::map<OdInt32, PageLocation> pages;
  std::vector<SectionDescription> descriptions;
  try {
    // Page map: page numbers with sizes; pages lie one after the other from 0x100. Negative
    // numbers are gaps, followed by four longs of their free-list links.
    const std::vector<OdUInt8> pageMap =
        readSystemPage(file, pageMapAddress, kPageMapType, "page map");
    {
      OdUInt64 address = 0x100;
      std::size_t at = 0;
      while (pageMap.size() - at >= 8) {
        const OdInt32 number = OdInt32(loadLong(pageMap.data() + at));
        const OdUInt32 size = loadLong(pageMap.data() + at + 4);
        at += 8;
        if (number >= 0) {
          pages[number] = {address, size};
        } else {
          if (pageMap.size() - at < 16) dwgThrowCorrupt("page map: gap entry cut short");
          at += 16;
        }
        address += size;
      }
    }
    const auto sectionMapPage = pages.find(OdInt32(sectionMapId));
    if (sectionMapPage == pages.end())
      dwgThrowCorrupt("page map: the section map's page is not listed");
    const std::vector<OdUInt8> sectionMap =
        readSystemPage(file, sectionMapPage->second.address, kSectionMapType, "section map");

    {
      DwgBitReader map(sectionMap.data(), sectionMap.size(), m_file.m_version.version,
                       "section map");
      const OdUInt32 count = OdUInt32(map.readRawLong());
      map.readRawLong();
      map.readRawLong();
      map.readRawLong();
      map.readRawLong();
      for (OdUInt32 i = 0; i < count; ++i) {
        SectionDescription description;
        description.size = map.readRawLongLong();
        const OdUInt32 pageCount = OdUInt32(map.readRawLong());
        description.maxDecompressedSize = OdUInt32(map.readRawLong());
        map.readRawLong();
        description.compression = OdUInt32(map.readRawLong());
        description.id = OdUInt32(map.readRawLong());
        description.encryption = OdUInt32(map.readRawLong());
        char name[64];
        map.readBytes(name, 64);
        description.name.assign(name, strnlen(name, 64));
        // Each page entry takes 16 bytes: a count beyond what is left is corrupt, not a reason to
        // reserve memory.
        if (pageCount > map.bitsLeft() / (16 * 8))
          dwgThrowCorrupt("section map: page count beyond the map");
        for (OdUInt32 p = 0; p < pageCount; ++p) {
          SectionPage page;
          page.number = OdInt32(map.readRawLong());
          page.dataSize = OdUInt32(map.readRawLong());
          page.startOffset = map.readRawLongLong();
          description.pages.push_back(page);
        }
        descriptions.push_back(std::move(description));
      }
    }
  } catch (const OdError& error) {
    // Both maps lie near the end of the file, after the pages: a recovering read of a file cut
    // short finds the pages without them.
    if (!m_file.m_options.recover) throw;
    m_file.addIssue(dwgIssueOf("file maps", error));
    loadFoundDataPages(pageMapAddress);
    return;
  }

  for (const SectionDescription& description : descriptions) {
    if (description.name.empty()) continue;
    attempt("section " + description.name, [&] {
      const std::string what = "section " + description.name;
      if (description.encryption == 1 || (securityFlags & 0x1) != 0)
        dwgThrow(eInvalidPassword, what + " is encrypted: password-protected drawings are not read");
      // A section without pages (an empty template) has nothing stored.
      if (description.pages.empty()) {
        addSection(description.name);
        return;
      }
      // What the pages can hold: each page at most its largest size, and no more than its
      // compressed bytes could expand to. A size beyond that is a lie and is not allocated.
      OdUInt64 capacity = 0;
      for (const SectionPage& page : description.pages)
        capacity += std::min<OdUInt64>(description.maxDecompressedSize, OdUInt64(page.dataSize) * 256 + 4096);
      if (description.size > capacity || description.size > kDwgMaxAllocation)
        dwgThrowCorrupt(what + ": size beyond its pages");
      if (description.maxDecompressedSize > kDwgMaxAllocation) dwgThrowCorrupt(what + ": page size too large");
      // A recovering read of a file cut short keeps the pages that lie before the cut: the
      // bytes of those after it are left zero (their objects do not frame).
      SectionDescription kept = description;
      if (m_file.m_options.recover) {
        std::erase_if(kept.pages, [&](const SectionPage& page) {
          const auto location = pages.find(page.number);
          return location != pages.end() &&
                 (location->second.address > file.size() ||
                  location->second.size > file.size() - location->second.address);
        });
        if (kept.pages.empty()) dwgThrowFileEnds(what, what + " lies beyond the end of the file");
        if (kept.pages.size() < description.pages.size())
          m_file.addIssue({what, what + ": pages lie beyond the end of the file", what,
                           std::to_string(kept.pages.size()) + " of its " +
                               std::to_string(description.pages.size()) + " pages read"});
      }
      DwgSection section{description.name, {}};
      section.data.resize(std::size_t(description.size));
      SectionPages put(file, pages, kept, what, section.data);
      if (put.pagesApart() && put.threads() > 1)
        put.allOnThreads();
      else
        put.allInTurn(pageScratch);
      addSection(description.name).data = std::move(section.data);
    });
  }
}
