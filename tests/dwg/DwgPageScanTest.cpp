// R2004–2018 files whose page and section maps are lost: a recovering read finds the data pages
// by their heads and assembles the sections a drawing is read from, told apart by how they
// begin; a scan of hostile data stays bounded.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgDataPageFormat.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgPageScan.h"
#include "tests/support/Corpus.h"

namespace {

std::vector<OdUInt8> pageScanTestBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

OdUInt32 pageScanWord(const std::vector<OdUInt8>& bytes, std::size_t at) {
  return OdUInt32(bytes[at]) | (OdUInt32(bytes[at + 1]) << 8) | (OdUInt32(bytes[at + 2]) << 16) |
         (OdUInt32(bytes[at + 3]) << 24);
}

void pageScanStore(std::vector<OdUInt8>& bytes, std::size_t at, OdUInt32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = OdUInt8(value >> (8 * i));
}

// The R2004, 2010, 2013 and 2018 drawings of the corpus (R2007 keeps its maps otherwise).
std::vector<std::filesystem::path> pagedCorpusDrawings() {
  std::vector<std::filesystem::path> found;
  for (const char* folder : {"2004", "2010", "2013", "2018"})
    for (const auto& entry : std::filesystem::directory_iterator(kxtest::corpusDrawing(folder)))
      if (entry.path().extension() == ".dwg") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

// The page map's type word broken (wherever a system page head holds it), each drawing's maps
// are lost but every page is there: the sections found by the scan hold what the whole read's
// do (the last page of a section may decompress to more than the section's size).
TEST(DwgPageScan, AssemblesTheSectionsTheLostMapsDescribed) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<std::filesystem::path> drawings = pagedCorpusDrawings();
  ASSERT_GE(drawings.size(), 40u);
  for (const std::filesystem::path& path : drawings) {
    SCOPED_TRACE(path.string());
    const std::vector<OdUInt8> whole = pageScanTestBytes(path);
    const auto read = DwgFile::read(whole);
    std::vector<OdUInt8> damaged = whole;
    for (std::size_t at = 0x100; at + 4 <= damaged.size(); at += 0x20)
      if (pageScanWord(damaged, at) == 0x41630E3B) pageScanStore(damaged, at, 0);
    EXPECT_THROW(DwgFile::read(damaged), OdError);
    DwgReadOptions recover;
    recover.recover = true;
    const auto found = DwgFile::read(damaged, recover);
    for (const char* name :
         {kDwgSectionHeader, kDwgSectionClasses, kDwgSectionHandles, kDwgSectionObjects}) {
      SCOPED_TRACE(name);
      const DwgSection* expected = read->section(name);
      const DwgSection* got = found->section(name);
      ASSERT_NE(expected, nullptr);
      ASSERT_NE(got, nullptr);
      ASSERT_GE(got->data.size(), expected->data.size());
      EXPECT_TRUE(std::equal(expected->data.begin(), expected->data.end(), got->data.begin()));
    }
    EXPECT_EQ(found->objectMap().size(), read->objectMap().size());
    ASSERT_FALSE(found->issues().empty());
    const std::string reason = dwgIssueReason(found->issues().front());
    EXPECT_EQ(
        reason.rfind("file maps: page map: wrong page type (found by a scan of its pages: ", 0), 0u)
        << reason;
    EXPECT_NE(reason.find("AcDb:AcDbObjects ("), std::string::npos) << reason;
  }
}

// A data page head every 32 bytes, each with a good head checksum and a compressed size that
// reaches the end of the file, its data checksum wrong: each would cost a checksum over the
// rest of the file. The scan gives up once it has checked a few times the file's size.
TEST(DwgPageScan, HeadsThatLookGoodEverywhereStopTheScan) {
  std::vector<OdUInt8> hostile(std::size_t(1) << 20, 0);
  for (std::size_t at = 0x100; at + kDwgDataPageHeadSize <= hostile.size(); at += 0x20) {
    OdUInt8 head[kDwgDataPageHeadSize] = {};
    const auto put = [&](std::size_t offset, OdUInt32 value) {
      for (int i = 0; i < 4; ++i) head[offset + std::size_t(i)] = OdUInt8(value >> (8 * i));
    };
    put(0, kDwgDataPageType);
    put(4, 1);
    put(8, OdUInt32(hostile.size() - at - kDwgDataPageHeadSize));
    put(28, 0x12345678);
    put(24, dwgPageChecksum(0x12345678, head, sizeof head));
    const OdUInt32 mask = kDwgDataPageMask ^ OdUInt32(at);
    for (std::size_t w = 0; w < kDwgDataPageHeadSize; w += 4)
      pageScanStore(hostile, at + w,
                    OdUInt32(head[w] | (head[w + 1] << 8) | (head[w + 2] << 16) |
                             (OdUInt32(head[w + 3]) << 24)) ^
                        mask);
  }
  const DwgPageScan scan = dwgScanDataPages(DwgFileBytes(hostile), 0x100);
  EXPECT_TRUE(scan.pages.empty());
  EXPECT_TRUE(scan.stoppedEarly);
}
