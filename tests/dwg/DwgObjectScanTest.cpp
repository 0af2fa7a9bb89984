// R13–R2000 files whose object map is lost: a recovering read finds the object records by
// scanning the object data, exactly those the map lists, and a scan of hostile data stays
// bounded.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgObjectScan.h"
#include "tests/support/Corpus.h"

namespace {

std::vector<OdUInt8> scanTestBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// Where the file header's locator places the object map (record 2), or 0.
std::size_t objectMapOffset(const std::vector<OdUInt8>& bytes) {
  auto word = [&](std::size_t at) {
    return std::uint32_t(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                         (std::uint32_t(bytes[at + 3]) << 24));
  };
  const std::uint32_t records = word(0x15);
  for (std::uint32_t i = 0; i < records && 0x19 + 9 * i + 9 <= bytes.size(); ++i)
    if (bytes[0x19 + 9 * i] == 2) return word(0x19 + 9 * i + 1);
  return 0;
}

// The R13, R14 and R2000 drawings of the corpus.
std::vector<std::filesystem::path> scannableCorpusDrawings() {
  std::vector<std::filesystem::path> found;
  for (const char* folder : {"r13", "r14", "2000"})
    for (const auto& entry : std::filesystem::directory_iterator(kxtest::corpusDrawing(folder)))
      if (entry.path().extension() == ".dwg") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

// Cut right before its object map, each drawing still holds every object: the scan finds each
// one the whole file's map lists, at the same place, and only what the file keeps besides.
TEST(DwgObjectScan, FindsEveryRecordTheLostMapListed) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<std::filesystem::path> drawings = scannableCorpusDrawings();
  ASSERT_GE(drawings.size(), 20u);
  for (const std::filesystem::path& path : drawings) {
    SCOPED_TRACE(path.string());
    const std::vector<OdUInt8> whole = scanTestBytes(path);
    const std::size_t mapAt = objectMapOffset(whole);
    ASSERT_GT(mapAt, 0u);
    ASSERT_LT(mapAt, whole.size());
    std::vector<DwgObjectLocation> expected = DwgFile::read(whole)->objectMap();
    std::sort(
        expected.begin(), expected.end(),
        [](const DwgObjectLocation& a, const DwgObjectLocation& b) { return a.handle < b.handle; });

    const std::vector<OdUInt8> cut(whole.begin(), whole.begin() + std::ptrdiff_t(mapAt));
    DwgReadOptions recover;
    recover.recover = true;
    const auto file = DwgFile::read(cut, recover);
    std::map<OdUInt64, OdUInt64> found;
    for (const DwgObjectLocation& location : file->objectMap())
      found[location.handle] = location.offset;
    for (const DwgObjectLocation& location : expected) {
      ASSERT_TRUE(found.count(location.handle)) << std::hex << location.handle;
      EXPECT_EQ(found[location.handle], location.offset) << std::hex << location.handle;
    }
    // Only v.dwg, saved over itself, keeps records its map does not list (besides an older copy
    // of object 8, which the later one replaces): two objects of a class of its own.
    EXPECT_EQ(found.size() - expected.size(), path.filename() == "v.dwg" ? 2u : 0u);
    // The issue that lost the map says what was found in its stead.
    const auto lost =
        std::find_if(file->issues().begin(), file->issues().end(),
                     [](const DwgIssue& issue) { return issue.where == "section AcDb:Handles"; });
    ASSERT_NE(lost, file->issues().end());
    EXPECT_EQ(dwgIssueReason(*lost), "the file ends before its AcDb:Handles section does (" +
                                         std::to_string(found.size()) +
                                         " object records found by a scan of the object data)");
  }
}

// A strict read still fails on the lost map, and a recovering read of a file whose object data
// holds no record fails as before: there is nothing to draw.
TEST(DwgObjectScan, OnlyARecoveringReadScansAndOnlyForRecords) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = scanTestBytes(kxtest::corpusDrawing("2000/Line.dwg"));
  std::vector<OdUInt8> cut(whole.begin(), whole.begin() + std::ptrdiff_t(objectMapOffset(whole)));
  EXPECT_THROW(DwgFile::read(cut), OdError);
  // Every record's CRC broken.
  const auto map = DwgFile::read(whole)->objectMap();
  for (const DwgObjectLocation& location : map) cut[std::size_t(location.offset) + 2] ^= 0xFF;
  DwgReadOptions recover;
  recover.recover = true;
  try {
    DwgFile::read(cut, recover);
    ADD_FAILURE() << "read without an object map";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);
    EXPECT_NE(std::string(e.what()).find("no readable object map"), std::string::npos) << e.what();
  }
}

// Data made so that a record's head seems to start at every other byte (a size of 16448, an
// object type, the object's own handle), the CRCs failing: each place would cost a CRC over the
// 16 KB after it. The scan gives up once it has checked a few times the data's size, finding
// nothing.
TEST(DwgObjectScan, DataThatLooksLikeRecordsEverywhereStopsTheScan) {
  const std::vector<OdUInt8> hostile(std::size_t(1) << 20, 0x40);
  const DwgObjectScan scan = dwgScanObjectRecords(hostile, 0, hostile.size(), OdDb::vAC14, 0);
  EXPECT_TRUE(scan.found.empty());
  EXPECT_TRUE(scan.stoppedEarly);
  EXPECT_LT(scan.bytesSkipped, hostile.size() / 8);
  // Ordinary garbage is passed over to its end.
  std::vector<OdUInt8> noise(std::size_t(1) << 16);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = OdUInt8(i * 2654435761u >> 13);
  const DwgObjectScan passed = dwgScanObjectRecords(noise, 0, noise.size(), OdDb::vAC15, 5);
  EXPECT_FALSE(passed.stoppedEarly);
  EXPECT_EQ(passed.bytesSkipped, noise.size());
}
