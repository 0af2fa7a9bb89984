// The pages of a large R2004-layout section are decompressed on several threads at once: the
// section must come out byte for byte as on one thread, and a damaged file must fail with the
// first damaged page in the section's order, whichever thread met it. A section's bytes are made
// unset: what its pages leave is zeroed after them.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgFileLoader.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdUsableCores.h"
#include "tests/support/Corpus.h"

namespace {

std::vector<OdUInt8> drawingBytes(const char* name) {
  std::ifstream in(kxtest::corpusDrawing(name).string(), std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

OdUInt32 maskedWord(const OdUInt8* p) {
  return OdUInt32(p[0]) | (OdUInt32(p[1]) << 8) | (OdUInt32(p[2]) << 16) | (OdUInt32(p[3]) << 24);
}

constexpr OdUInt32 kDataPage = 0x4163043B;
constexpr OdUInt32 kDataPageMaskSeed = 0x4164536B;

struct DataPage {
  std::size_t address;
  OdUInt32 section;
  OdUInt64 start;
};

// The data pages of the file's largest section, in the order of their place in it. A data page
// starts on a 32-byte boundary with its type masked by its address.
std::vector<DataPage> pagesOfLargestSection(const std::vector<OdUInt8>& bytes) {
  std::map<OdUInt32, std::vector<DataPage>> bySection;
  for (std::size_t at = 0x100; at + 32 <= bytes.size(); at += 32) {
    const OdUInt32 mask = kDataPageMaskSeed ^ OdUInt32(at);
    if ((maskedWord(&bytes[at]) ^ mask) != kDataPage) continue;
    const OdUInt64 start = OdUInt64(maskedWord(&bytes[at + 16]) ^ mask) |
                           (OdUInt64(maskedWord(&bytes[at + 20]) ^ mask) << 32);
    const OdUInt32 section = maskedWord(&bytes[at + 4]) ^ mask;
    bySection[section].push_back({at, section, start});
  }
  std::vector<DataPage> largest;
  for (auto& [section, pages] : bySection)
    if (pages.size() > largest.size()) largest = pages;
  std::sort(largest.begin(), largest.end(),
            [](const DataPage& a, const DataPage& b) { return a.start < b.start; });
  return largest;
}

std::string strictReadFailure(const std::vector<OdUInt8>& bytes) {
  try {
    DwgFile::read(bytes);
  } catch (const OdError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(DwgSectionPages, ManyThreadsPutTheSectionAsOneDoes) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> bytes = drawingBytes("2018/Dynblocks.dwg");
  ASSERT_GE(pagesOfLargestSection(bytes).size(), 32u) << "a section of many pages";
  std::vector<DwgSection> alone;
  {
    const OdWorkThreadLimit oneThread(1);
    alone = DwgFile::read(bytes)->sections();
  }
  const OdWorkThreadLimit fourThreads(4);
  for (int round = 0; round < 3; ++round) {
    const auto file = DwgFile::read(bytes);
    ASSERT_EQ(file->sections().size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(file->sections()[i].name, alone[i].name);
      EXPECT_TRUE(file->sections()[i].data == alone[i].data) << alone[i].name;
    }
  }
}

TEST(DwgSectionPages, TheFirstDamagedPageOfTheSectionIsTheOneReported) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = drawingBytes("2018/Dynblocks.dwg");
  const std::vector<DataPage> pages = pagesOfLargestSection(whole);
  ASSERT_GE(pages.size(), 32u);
  // Two kinds of damage, each told by its own message: the page's type, and a byte of its data.
  const auto wrongType = [](std::vector<OdUInt8>& bytes, const DataPage& page) {
    bytes[page.address] ^= 0x01;
  };
  const auto badData = [](std::vector<OdUInt8>& bytes, const DataPage& page) {
    bytes[page.address + 40] ^= 0x01;
  };
  const OdWorkThreadLimit fourThreads(4);
  // Early and late pages, near and far apart, so that the two lie with one thread and with two.
  for (const auto& [first, second] : {std::pair<std::size_t, std::size_t>{1, 2},
                                      {3, pages.size() - 2},
                                      {pages.size() / 2, pages.size() - 1}}) {
    std::vector<OdUInt8> typeFirst = whole;
    wrongType(typeFirst, pages[first]);
    badData(typeFirst, pages[second]);
    EXPECT_NE(strictReadFailure(typeFirst).find("page with a wrong type"), std::string::npos)
        << "pages " << first << " and " << second << ": " << strictReadFailure(typeFirst);
    std::vector<OdUInt8> dataFirst = whole;
    badData(dataFirst, pages[first]);
    wrongType(dataFirst, pages[second]);
    EXPECT_NE(strictReadFailure(dataFirst).find("page data checksum mismatch"), std::string::npos)
        << "pages " << first << " and " << second << ": " << strictReadFailure(dataFirst);
  }
}

namespace {

// What a read gives: every section's name and bytes, or the error it fails with, and the issues
// a recovering read records.
std::string sectionsReadOutcome(const std::vector<OdUInt8>& bytes, bool recover) {
  std::string outcome;
  try {
    DwgReadOptions options;
    options.recover = recover;
    const auto file = DwgFile::read(bytes, options);
    for (const DwgSection& section : file->sections())
      outcome += section.name + " " + std::to_string(section.data.size()) + " " +
                 std::string(section.data.begin(), section.data.end()) + "\n";
    for (const DwgIssue& issue : file->issues()) outcome += issue.where + ": " + issue.what + "\n";
  } catch (const OdError& e) {
    outcome = std::string("failed: ") + e.what();
  }
  return outcome;
}

}  // namespace

// Sections of one page, of a few (below where the pages are shared among threads) and of many,
// whole and with one page damaged at the start, in the middle or at the end of the largest
// section: four threads give what one gives, byte for byte, error for error, issue for issue.
TEST(DwgSectionPages, FourThreadsReadEachCaseAsOneDoes) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"sample_2018.dwg", "2018/Line.dwg", "2004/material.dwg",
                           "2013/gh44-error.dwg", "2018/Dynblocks.dwg"}) {
    const std::vector<OdUInt8> whole = drawingBytes(name);
    const std::vector<DataPage> pages = pagesOfLargestSection(whole);
    ASSERT_FALSE(pages.empty()) << name;
    struct Damage {
      const char* what;
      std::size_t page;
    };
    const Damage damages[] = {{"none", pages.size()},
                              {"first page", 0},
                              {"middle page", pages.size() / 2},
                              {"last page", pages.size() - 1}};
    for (const Damage& damage : damages) {
      SCOPED_TRACE(testing::Message() << name << " (" << pages.size() << " pages), damaged: "
                                      << damage.what);
      std::vector<OdUInt8> bytes = whole;
      if (damage.page < pages.size()) bytes[pages[damage.page].address + 40] ^= 0x01;
      for (bool recover : {false, true}) {
        std::string alone;
        {
          const OdWorkThreadLimit oneThread(1);
          alone = sectionsReadOutcome(bytes, recover);
        }
        const OdWorkThreadLimit fourThreads(4);
        EXPECT_TRUE(sectionsReadOutcome(bytes, recover) == alone)
            << (recover ? "recovering" : "strict");
        if (damage.page < pages.size() && !recover) {
          EXPECT_NE(alone.find("page data checksum mismatch"), std::string::npos)
              << alone.substr(0, 200);
        }
      }
    }
  }
}

TEST(DwgSectionPages, WhatNoPageWroteIsZeroed) {
  // Ranges as pages leave them: in any order, overlapping, touching, with gaps, at either end.
  struct Case {
    const char* what;
    std::vector<DwgWrittenRange> written;
    std::string expected;  // '1' a byte written, '0' one zeroed
  };
  const Case cases[] = {
      {"no page", {}, "0000000000"},
      {"whole", {{0, 10}}, "1111111111"},
      {"gaps between and at the ends", {{6, 8}, {1, 3}}, "0110001100"},
      {"overlapping and out of order", {{4, 7}, {2, 5}, {3, 4}}, "0011111000"},
      {"touching, the last empty", {{0, 4}, {4, 9}, {9, 9}}, "1111111110"},
      {"beyond the bytes", {{8, 40}, {30, 50}}, "0000000011"},
  };
  for (const Case& c : cases) {
    std::vector<OdUInt8> bytes(10, 0xEE);
    for (const DwgWrittenRange& range : c.written)
      for (std::size_t i = range.begin; i < std::min<std::size_t>(range.end, bytes.size()); ++i)
        bytes[i] = 1;
    std::vector<DwgWrittenRange> written = c.written;
    dwgZeroUnwritten(bytes, written);
    std::string got;
    for (const OdUInt8 byte : bytes) got += byte == 1 ? '1' : byte == 0 ? '0' : '?';
    EXPECT_EQ(got, c.expected) << c.what;
  }
}
