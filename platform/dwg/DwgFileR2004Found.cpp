// The sections of an R2004–2018 file whose page or section map is lost, assembled from the data
// pages a scan finds. Without the section map a section is known only by its number: the ones a
// drawing is read from are told by what they begin with (the header variables' and the classes'
// sentinels, the object data's 0x0DCA, an object map that parses), the others are left out.
#include <algorithm>
#include <cstring>
#include <map>
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgDataPageFormat.h"
#include "platform/dwg/DwgFileLoader.h"
#include "platform/dwg/DwgPageScan.h"

namespace {

// The first word of the object data.
constexpr OdUInt32 kObjectDataMark = 0x0DCA;

bool beginsWith(const DwgSectionBytes& data, const DwgSentinel sentinel) {
  return data.size() >= sizeof(DwgSentinel) &&
         std::memcmp(data.data(), sentinel, sizeof(DwgSentinel)) == 0;
}

// The name of the section `data` holds, told by how it begins; empty when it is none a drawing
// is read from.
std::string sectionNameOf(const DwgSectionBytes& data) {
  if (beginsWith(data, kDwgHeaderStartSentinel)) return kDwgSectionHeader;
  if (beginsWith(data, kDwgClassesStartSentinel)) return kDwgSectionClasses;
  if (data.size() >= 4 &&
      (data[0] | (data[1] << 8) | (data[2] << 16) | (OdUInt32(data[3]) << 24)) == kObjectDataMark)
    return kDwgSectionObjects;
  try {
    if (!DwgFileLoader::parseObjectMap(data.data(), data.size(), nullptr).empty())
      return kDwgSectionHandles;
  } catch (const OdError&) {
  }
  return {};
}

}  // namespace

void DwgFileLoader::loadFoundDataPages(OdUInt64 pageMapAddress) {
  const DwgFileBytes& file = m_file.m_file;
  const DwgPageScan scan = dwgScanDataPages(file, 0x100);
  // A file saved over itself keeps pages of earlier saves, whose sections may have had other
  // numbers. A save writes its pages before its page map, which the file header names: of two
  // pages (or sections) that stand for the same, the one before that map is taken, and of two
  // on the same side of it the later.
  const auto newness = [pageMapAddress](OdUInt64 address) {
    return std::pair<bool, OdUInt64>(address < pageMapAddress, address);
  };
  struct PageBytes {
    OdUInt64 address = 0;
    std::vector<OdUInt8> bytes;
  };
  // The pages of each section by their start in it, decompressed.
  std::map<OdUInt32, std::map<OdUInt64, PageBytes>> sections;
  std::vector<OdUInt8> scratch;
  std::vector<OdUInt8> buffer(kDwgDataPageDecompressedSize + kDecompressScratch);
  OdUInt64 kept = 0;  // bytes decompressed and kept, capped as a section's size is
  for (const DwgFoundPage& page : scan.pages) {
    if (page.startOffset > kDwgMaxAllocation) continue;
    PageBytes& slot = sections[page.section][page.startOffset];
    if (!slot.bytes.empty() && newness(slot.address) > newness(page.address)) continue;
    try {
      const OdUInt8* data =
          file.at(page.address + kDwgDataPageHeadSize, page.compressedSize, scratch, "a data page");
      const std::size_t produced = dwgDecompressR2004(data, page.compressedSize, buffer.data(),
                                                      kDwgDataPageDecompressedSize);
      if (kept + produced > kDwgMaxAllocation) break;
      kept += produced;
      slot.address = page.address;
      slot.bytes.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(produced));
    } catch (const OdError&) {
      // A page stored without compression, or damaged: not one of the sections read.
    }
  }
  struct Candidate {
    DwgSectionBytes data;
    std::size_t pages = 0;
    std::pair<bool, OdUInt64> newness;  // of its newest page
  };
  std::map<std::string, Candidate> named;
  for (const auto& [number, pages] : sections) {
    OdUInt64 size = 0;
    std::size_t count = 0;
    std::pair<bool, OdUInt64> newest(false, 0);
    for (const auto& [start, page] : pages) {
      if (page.bytes.empty()) continue;
      size = std::max(size, start + page.bytes.size());
      newest = std::max(newest, newness(page.address));
      ++count;
    }
    if (count == 0 || size > kDwgMaxAllocation) continue;
    DwgSectionBytes data;
    data.resize(std::size_t(size));
    std::vector<DwgWrittenRange> written;
    for (const auto& [start, page] : pages) {
      std::memcpy(data.data() + start, page.bytes.data(), page.bytes.size());
      written.push_back({std::size_t(start), std::size_t(start + page.bytes.size())});
    }
    dwgZeroUnwritten(data, written);
    const std::string name = sectionNameOf(data);
    if (name.empty()) continue;
    const auto known = named.find(name);
    if (known != named.end() && known->second.newness > newest) continue;
    named[name] = Candidate{std::move(data), count, newest};
  }
  std::vector<std::string> found;
  for (const char* name :
       {kDwgSectionHeader, kDwgSectionClasses, kDwgSectionHandles, kDwgSectionObjects}) {
    const auto candidate = named.find(name);
    if (candidate == named.end()) continue;
    const std::size_t pages = candidate->second.pages;
    found.push_back(std::string(name) + " (" + std::to_string(pages) +
                    (pages == 1 ? " page)" : " pages)"));
    addSection(name).data = std::move(candidate->second.data);
  }
  std::string said =
      found.empty() ? "no section found by a scan of its pages" : "found by a scan of its pages: ";
  for (std::size_t i = 0; i < found.size(); ++i) said += (i ? ", " : "") + found[i];
  if (scan.stoppedEarly)
    said += "; the scan gave up before the file's end, at data that only looks like pages";
  m_file.m_issues.back().recoveredInstead = said;
}
