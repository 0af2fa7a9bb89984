// Damaged and crafted input: every failure is an OdError with a file-error code, never a crash,
// a hang or an allocation the file merely asked for.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgFileLoader.h"
#include "tests/support/Corpus.h"

namespace {

std::vector<OdUInt8> corpusBytes(const char* name) {
  std::ifstream in(kxtest::corpusDrawing(name).string(), std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isFileError(OdResult code) {
  return code == eEndOfFile || code == eDwgNeedsRecovery || code == eInvalidPassword || code == eNotImplementedYet ||
         code == eUnknownFileType;
}

// Reads the bytes strictly and in recover mode, framing every object the map lists. Any failure
// must be an OdError of the file family; answers whether the strict read went through.
bool readEverything(const std::vector<OdUInt8>& bytes) {
  bool strictOk = true;
  for (bool recover : {false, true}) {
    try {
      DwgReadOptions options;
      options.recover = recover;
      const auto file = DwgFile::read(bytes, options);
      for (const DwgObjectLocation& location : file->objectMap()) {
        try {
          file->frameObject(location);
        } catch (const OdError& e) {
          EXPECT_TRUE(isFileError(e.code())) << e.what();
          if (!recover) strictOk = false;
        }
      }
    } catch (const OdError& e) {
      EXPECT_TRUE(isFileError(e.code())) << e.what();
      if (!recover) strictOk = false;
    }
  }
  return strictOk;
}

const char* const kSamples[] = {"2000/Line.dwg", "2004/Line.dwg", "2007/Line.dwg", "2010/Line.dwg", "2018/Line.dwg"};

}  // namespace

TEST(DwgHostileInput, TruncatedFilesFailCleanly) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : kSamples) {
    const std::vector<OdUInt8> whole = corpusBytes(name);
    ASSERT_FALSE(whole.empty()) << name;
    // Cut points: the header's fields, then a sweep over the file (which crosses every section
    // and page boundary of these small drawings at least once within 257 bytes).
    std::vector<std::size_t> cuts = {0, 5, 6, 0x13, 0x15, 0x19, 0x80, 0xEC, 0x100, 0x458, 0x480};
    for (std::size_t cut = 0x100; cut < whole.size(); cut += 257) cuts.push_back(cut);
    for (std::size_t cut : cuts) {
      if (cut >= whole.size()) continue;
      const std::vector<OdUInt8> part(whole.begin(), whole.begin() + cut);
      const bool readWhole = readEverything(part);
      // The end of a file may hold a copy of its header that the reader does not need; a cut in
      // the first half always loses something it does.
      if (cut < whole.size() / 2) {
        EXPECT_FALSE(readWhole) << name << " cut at " << cut << " read as whole";
      }
    }
  }
}

TEST(DwgHostileInput, FlippedBytesFailCleanlyOrAreCaught) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : kSamples) {
    const std::vector<OdUInt8> whole = corpusBytes(name);
    for (std::size_t at = 0; at < whole.size(); at += (at < 0x200 ? 1 : 97)) {
      std::vector<OdUInt8> damaged = whole;
      damaged[at] ^= 0x5A;
      readEverything(damaged);
    }
  }
}

TEST(DwgHostileInput, HugeObjectSizeIsAnError) {
  KX_SKIP_WITHOUT_CORPUS();
  std::vector<OdUInt8> bytes = corpusBytes("2000/Line.dwg");
  const auto file = DwgFile::read(bytes);
  const DwgObjectLocation victim = file->objectMap()[10];
  // The modular short size becomes 0x3FFFFFFF bytes.
  const OdUInt8 huge[] = {0xFF, 0xFF, 0xFF, 0x7F};
  std::copy(std::begin(huge), std::end(huge), bytes.begin() + std::ptrdiff_t(victim.offset));
  const auto damaged = DwgFile::read(bytes);
  try {
    damaged->frameObject(victim);
    FAIL() << "a record larger than the file framed";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
    EXPECT_NE(std::string(e.what()).find("object"), std::string::npos);
  }
  // The other objects still frame.
  EXPECT_NO_THROW(damaged->frameObject(file->objectMap()[11]));
}

TEST(DwgHostileInput, ObjectMapWithARepeatedHandle) {
  // One page: handles 5 and 5 again (a delta of 0), then the closing page.
  DwgBitWriter pairs;
  pairs.writeModularChar(5);
  pairs.writeSignedModularChar(100);
  pairs.writeModularChar(0);
  pairs.writeSignedModularChar(20);
  std::vector<OdUInt8> section;
  auto addPage = [&section](const std::vector<OdUInt8>& data) {
    const std::size_t size = data.size() + 2;
    const std::size_t start = section.size();
    section.push_back(OdUInt8(size >> 8));
    section.push_back(OdUInt8(size));
    section.insert(section.end(), data.begin(), data.end());
    const OdUInt16 crc = dwgCrc16(kDwgCrcSeed, section.data() + start, size);
    section.push_back(OdUInt8(crc >> 8));
    section.push_back(OdUInt8(crc));
  };
  addPage(pairs.bytes());
  addPage({});
  std::vector<DwgIssue> issues;
  const auto map = DwgFileLoader::parseObjectMap(section.data(), section.size(), &issues);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[0].handle, 5u);
  EXPECT_EQ(map[0].offset, 100u);
  EXPECT_EQ(issues.size(), 1u);

  // A later page starts its handles afresh: one below those seen (kept, in map order), the
  // repeated one again (left out) and a new one above.
  {
    DwgBitWriter later;
    const std::pair<int, int> steps[] = {{3, 50}, {2, 10}, {4, 10}};  // handle, offset deltas
    for (const auto& [delta, offset] : steps) {
      later.writeModularChar(OdUInt64(delta));
      later.writeSignedModularChar(offset);
    }
    std::vector<OdUInt8> saved = section;
    section.clear();
    addPage(pairs.bytes());
    addPage(later.bytes());
    addPage({});
    issues.clear();
    const auto mixed = DwgFileLoader::parseObjectMap(section.data(), section.size(), &issues);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].handle, 5u);
    EXPECT_EQ(mixed[1].handle, 3u);
    EXPECT_EQ(mixed[1].offset, 50u);
    EXPECT_EQ(mixed[2].handle, 9u);
    EXPECT_EQ(mixed[2].offset, 70u);
    EXPECT_EQ(issues.size(), 2u);
    section = saved;
  }

  // Offsets that would overflow on the way are corrupt, not undefined.
  {
    DwgBitWriter wild;
    wild.writeModularChar(1);
    wild.writeSignedModularChar(0x7FFFFFFFFFFFFFFFll);
    wild.writeModularChar(1);
    wild.writeSignedModularChar(0x7FFFFFFFFFFFFFFFll);
    std::vector<OdUInt8> saved = section;
    section.clear();
    addPage(wild.bytes());
    addPage({});
    EXPECT_THROW(DwgFileLoader::parseObjectMap(section.data(), section.size(), nullptr), OdError);
    section = saved;
  }
  // A signed modular char of the largest magnitude negates without overflow.
  const OdUInt8 widest[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  DwgBitReader r(widest, sizeof widest);
  EXPECT_NO_THROW(r.readSignedModularChar());

  // A flipped bit in a page breaks its CRC; a page without its closing page is cut short.
  std::vector<OdUInt8> flipped = section;
  flipped[3] ^= 0x01;
  EXPECT_THROW(DwgFileLoader::parseObjectMap(flipped.data(), flipped.size(), nullptr), OdError);
  EXPECT_THROW(DwgFileLoader::parseObjectMap(section.data(), section.size() - 4, nullptr), OdError);
}

TEST(DwgHostileInput, ObjectMapEntriesOfEveryLength) {
  // Handle deltas of one to ten bytes (the longest past what nine bytes hold) and offset deltas
  // of both signs, repeated so that entries lie deep inside the page and in its last bytes.
  const OdUInt64 handleSteps[] = {
      1, 0x7F, 0x80, 0x3FFF, 0x1FFFFF, OdUInt64(1) << 40, OdUInt64(1) << 61, 3};
  const OdInt64 offsetSteps[] = {
      0x40, -0x20, 0x3F, -0x3F, 0x2000, -0x1000, OdInt64(1) << 40, -(OdInt64(1) << 39)};
  DwgBitWriter pairs;
  std::vector<DwgObjectLocation> expected;
  OdUInt64 handle = 0;
  OdInt64 offset = 0;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < std::size(handleSteps); ++i) {
      pairs.writeModularChar(handleSteps[i]);
      pairs.writeSignedModularChar(offsetSteps[i]);
      handle += handleSteps[i];
      offset += offsetSteps[i];
      expected.push_back({handle, OdUInt64(offset)});
    }
  }
  pairs.writeModularChar(OdUInt64(1) << 63);  // ten bytes
  pairs.writeSignedModularChar(-5);
  handle += OdUInt64(1) << 63;
  offset -= 5;
  expected.push_back({handle, OdUInt64(offset)});
  for (int i = 0; i < 3; ++i) {  // the last bytes of the page
    pairs.writeModularChar(1);
    pairs.writeSignedModularChar(1);
    expected.push_back({++handle, OdUInt64(++offset)});
  }
  // The page, its closing page, and a page whose last entry runs past its end.
  auto pageOf = [](const std::vector<OdUInt8>& data) {
    std::vector<OdUInt8> page;
    const std::size_t size = data.size() + 2;
    page.push_back(OdUInt8(size >> 8));
    page.push_back(OdUInt8(size));
    page.insert(page.end(), data.begin(), data.end());
    const OdUInt16 crc = dwgCrc16(kDwgCrcSeed, page.data(), size);
    page.push_back(OdUInt8(crc >> 8));
    page.push_back(OdUInt8(crc));
    return page;
  };
  std::vector<OdUInt8> section = pageOf(pairs.bytes());
  const std::vector<OdUInt8> closing = pageOf({});
  section.insert(section.end(), closing.begin(), closing.end());
  std::vector<DwgIssue> issues;
  const auto map = DwgFileLoader::parseObjectMap(section.data(), section.size(), &issues);
  ASSERT_EQ(map.size(), expected.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(map[i].handle, expected[i].handle) << i;
    EXPECT_EQ(map[i].offset, expected[i].offset) << i;
  }
  EXPECT_TRUE(issues.empty());

  std::vector<OdUInt8> cut = pairs.bytes();
  cut.push_back(0x81);  // a handle delta whose continuation the page does not hold
  section = pageOf(cut);
  section.insert(section.end(), closing.begin(), closing.end());
  try {
    DwgFileLoader::parseObjectMap(section.data(), section.size(), nullptr);
    FAIL() << "an entry past its page was read";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
  }
}

TEST(DwgHostileInput, UnknownAndOldVersions) {
  const std::vector<OdUInt8> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  try {
    DwgFile::read(text);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eUnknownFileType);
  }
  std::vector<OdUInt8> old = {'A', 'C', '1', '0', '0', '9', 0, 0};
  try {
    DwgFile::read(old);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidDwgVersion);
  }
  EXPECT_THROW(DwgFile::read({}), OdError);
  EXPECT_THROW(DwgFile::readFile("/nonexistent/drawing.dwg"), OdError);
}

TEST(DwgDecompression, R2004Forms) {
  // A literal run, then a copy of four bytes from four back.
  const OdUInt8 copy[] = {0x01, 'a', 'b', 'c', 'd', 0x22, 0x0C, 0x00, 0x11};
  OdUInt8 out[16] = {};
  ASSERT_EQ(dwgDecompressR2004(copy, sizeof copy, out, sizeof out), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), "abcdabcd");

  struct Bad {
    const char* what;
    std::vector<OdUInt8> data;
  };
  std::vector<OdUInt8> bomb = {0x01, 'a', 'b', 'c', 'd', 0x20};
  bomb.insert(bomb.end(), 1000, 0x00);  // each zero adds 255 to the copy length
  bomb.insert(bomb.end(), {0x01, 0x00, 0x00, 0x11});
  const std::vector<Bad> bad = {
      {"bomb", bomb},
      {"reference before the start", {0x01, 'a', 'b', 'c', 'd', 0x22, 0xFC, 0x00, 0x11}},
      {"no end mark", {0x01, 'a', 'b', 'c', 'd'}},
      {"literal past the data", {0x0F, 'a'}},
      {"empty", {}},
  };
  for (const Bad& b : bad) {
    std::vector<OdUInt8> small(100);
    try {
      dwgDecompressR2004(b.data.data(), b.data.size(), small.data(), small.size());
      ADD_FAILURE() << b.what;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eDwgNeedsRecovery) << b.what;
    }
  }
}

// A back reference shorter than its copy repeats the bytes it reaches: every distance of a
// short pattern, and distances around a 16-byte move, against counts below, at and above them,
// checked byte by byte against the rule, with the input ending at the end mark and with bytes
// after it (where the copy is taken without per-byte bounds), with room in the output and
// without.
TEST(DwgDecompression, R2004OverlappingCopiesRepeatTheirPattern) {
  const std::string literals = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";  // 40
  for (std::size_t distance : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
    for (std::size_t count : {3, 7, 8, 9, 16, 17, 32, 33}) {
      SCOPED_TRACE(testing::Message() << count << " from " << distance << " back");
      // 40 literals (a run of 0x0F + 22 + 3), then the copy (0x21-0x3F: 3 to 33 bytes, two-byte
      // offset), then the end.
      const std::size_t offset = distance - 1;
      std::vector<OdUInt8> stream = {0x00, 22};
      stream.insert(stream.end(), literals.begin(), literals.end());
      stream.insert(stream.end(), {OdUInt8(0x1E + count), OdUInt8((offset << 2) & 0xFF),
                                   OdUInt8(offset >> 6), 0x11});
      std::vector<OdUInt8> padded = stream;
      padded.insert(padded.end(), 16, 0x00);
      std::string expected = literals;
      for (std::size_t i = 0; i < count; ++i) expected += expected[expected.size() - distance];
      for (const std::vector<OdUInt8>* input : {&stream, &padded}) {
        for (std::size_t capacity : {expected.size(), std::size_t(256)}) {
          std::vector<OdUInt8> out(capacity);
          ASSERT_EQ(dwgDecompressR2004(input->data(), input->size(), out.data(), out.size()),
                    expected.size());
          EXPECT_EQ(std::string(out.begin(), out.begin() + std::ptrdiff_t(expected.size())),
                    expected);
        }
      }
    }
  }
}

// A literal run is moved 16 bytes at a time where input and output have room, by one copy
// otherwise: lengths around those steps give the same bytes either way, and the output past the
// decompressor's scratch bytes is left as it was.
TEST(DwgDecompression, R2004LiteralRunsAgreeWithAndWithoutRoom) {
  for (std::size_t length : {4, 15, 16, 17, 18, 19, 31, 32, 33, 48, 63, 64, 65, 66, 200}) {
    SCOPED_TRACE(testing::Message() << length << " literals");
    std::vector<OdUInt8> stream;
    if (length <= 18) {
      stream.push_back(OdUInt8(length - 3));
    } else {
      stream.push_back(0x00);
      std::size_t rest = length - 3 - 0x0F;  // 1 and up
      for (; rest > 0xFF; rest -= 0xFF) stream.push_back(0x00);
      stream.push_back(OdUInt8(rest));
    }
    std::string expected;
    for (std::size_t i = 0; i < length; ++i) expected += char('A' + i % 23);
    stream.insert(stream.end(), expected.begin(), expected.end());
    stream.push_back(0x11);
    std::vector<OdUInt8> padded = stream;
    padded.insert(padded.end(), 80, 0x00);
    for (const std::vector<OdUInt8>* input : {&stream, &padded}) {
      for (std::size_t capacity : {length, length + 1, std::size_t(512)}) {
        std::vector<OdUInt8> out(capacity, 0xA5);
        ASSERT_EQ(dwgDecompressR2004(input->data(), input->size(), out.data(), out.size()), length);
        EXPECT_EQ(std::string(out.begin(), out.begin() + std::ptrdiff_t(length)), expected);
        for (std::size_t at = length + kDecompressScratch; at < out.size(); ++at)
          ASSERT_EQ(out[at], 0xA5) << "byte " << at;
      }
    }
  }
}

// The two-byte copy (0x40 and up) is taken without per-byte bounds where input and output have
// room: far and overlapping back references, zero to three literals after it and a literal run
// after it give the same bytes with room and without (exact input, exact output), and a reference
// before the start fails either way.
TEST(DwgDecompression, R2004TwoByteCopiesAgreeWithAndWithoutRoom) {
  const std::vector<OdUInt8> stream = {
      0x0D, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
      0x4E, 0x03, 'x', 'y',            // 3 from 16 back, two literals
      0x64, 0x00,                      // 5 from 2 back (overlapping), no literal
      0x01, '1', '2', '3', '4',        // a literal run after it
      0xFF, 0x04, '!', '!', '!',       // 14 from 20 back, three literals
      0x11};
  const std::string expected = "ABCDEFGHIJKLMNOPABCxyxyxyx1234KLMNOPABCxyxyx!!!";
  std::vector<OdUInt8> padded = stream;
  padded.insert(padded.end(), 16, 0x00);  // bytes after the end mark are not read
  using Case = std::pair<const std::vector<OdUInt8>*, std::size_t>;
  for (const auto& [input, capacity] : {Case{&stream, expected.size()}, Case{&stream, 256},
                                        Case{&padded, expected.size()}, Case{&padded, 256}}) {
    SCOPED_TRACE(testing::Message() << input->size() << " bytes in, room for " << capacity);
    std::vector<OdUInt8> out(capacity, 0xA5);
    ASSERT_EQ(dwgDecompressR2004(input->data(), input->size(), out.data(), out.size()), expected.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + std::ptrdiff_t(expected.size())), expected);
    // A section's pages are decompressed where they belong: past its scratch bytes, the
    // decompressor leaves the output as it found it.
    for (std::size_t at = expected.size() + kDecompressScratch; at < out.size(); ++at)
      ASSERT_EQ(out[at], 0xA5) << "byte " << at;
  }
  const std::vector<OdUInt8> before = {0x01, 'a', 'b', 'c', 'd', 0x40, 0x10, 0x11, 0, 0, 0, 0, 0, 0, 0, 0};
  for (std::size_t capacity : {std::size_t(7), std::size_t(256)}) {
    std::vector<OdUInt8> out(capacity);
    try {
      dwgDecompressR2004(before.data(), before.size(), out.data(), out.size());
      ADD_FAILURE() << capacity;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eDwgNeedsRecovery) << capacity;
    }
  }
}

// The R2007 header's (255,239) code repairs up to eight damaged bytes in each block (the three
// blocks are interleaved: byte j of block b lies at j * 3 + b); a ninth is beyond it.
TEST(DwgHostileInput, DamagedR2007HeaderIsRepairedUpToWhatItsCodeCorrects) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> original = corpusBytes("2007/Line.dwg");
  auto damage = [&](int perBlock, bool parityToo) {
    std::vector<OdUInt8> bytes = original;
    for (std::size_t block = 0; block < 3; ++block)
      for (int n = 0; n < perBlock; ++n) {
        // Spread over the data, or over the last data bytes and the first parity bytes.
        const std::size_t j = parityToo ? std::size_t(236 + n) : std::size_t(n) * 17 + 3;
        bytes[0x80 + j * 3 + block] ^= OdUInt8(0x5A + n);
      }
    return bytes;
  };
  for (const auto& [perBlock, parityToo] : {std::pair{1, false}, std::pair{8, false}, std::pair{8, true}}) {
    SCOPED_TRACE(perBlock);
    EXPECT_NO_THROW(DwgFile::read(damage(perBlock, parityToo)));
  }
  try {
    DwgFile::read(damage(9, false));
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);
    EXPECT_NE(std::string(e.what()).find("Reed-Solomon"), std::string::npos) << e.what();
  }
}

TEST(DwgDecompression, R2007Forms) {
  // A first literal of two bytes (stored swapped), then a copy of 7 from one back.
  const OdUInt8 run[] = {0x20, 0, 0, 0x02, 'b', 'a', 0x27, 0x01, 0x00, 0x00};
  OdUInt8 out[16] = {};
  ASSERT_EQ(dwgDecompressR2007(run, sizeof run, out, sizeof out), 9u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 9), "abbbbbbbb");

  const std::vector<std::vector<OdUInt8>> bad = {
      {0x20, 0, 0, 0x02, 'b', 'a', 0x27, 0x01, 0x00, 0xF8},  // a copy longer than the room
      {0x20, 0, 0, 0x02, 'b', 'a', 0x27, 0x10, 0x00, 0x00},  // a reference before the start
      {0x20, 0, 0, 0x07, 'a'},                               // a literal past the data
      {0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},                  // a run length that never ends
  };
  for (const auto& data : bad) {
    std::vector<OdUInt8> small(100);
    EXPECT_THROW(dwgDecompressR2007(data.data(), data.size(), small.data(), small.size()), OdError);
  }
}

namespace {

void putLong(std::vector<OdUInt8>& out, OdUInt32 value) {
  for (int i = 0; i < 4; ++i) out.push_back(OdUInt8(value >> (8 * i)));
}

// A system page stored without compression: its 20-byte header, then the data.
std::vector<OdUInt8> systemPage(OdUInt32 type, const std::vector<OdUInt8>& data) {
  std::vector<OdUInt8> page;
  putLong(page, type);
  putLong(page, OdUInt32(data.size()));
  putLong(page, OdUInt32(data.size()));
  putLong(page, 1);  // stored as is
  putLong(page, 0);
  const OdUInt32 checksum = dwgPageChecksum(dwgPageChecksum(0, page.data(), 20), data.data(), data.size());
  for (int i = 0; i < 4; ++i) page[16 + i] = OdUInt8(checksum >> (8 * i));
  page.insert(page.end(), data.begin(), data.end());
  return page;
}

// An R2004 file whose one section, the objects, declares `declaredSize` bytes in a single page of
// ten compressed bytes, pages of that section holding up to `pageSize` bytes.
std::vector<OdUInt8> r2004WithSectionSize(OdUInt64 declaredSize, OdUInt32 pageSize) {
  std::vector<OdUInt8> sectionMap;
  for (OdUInt32 v : {1u, 2u, 0x7400u, 0u, 1u}) putLong(sectionMap, v);
  putLong(sectionMap, OdUInt32(declaredSize));
  putLong(sectionMap, OdUInt32(declaredSize >> 32));
  for (OdUInt32 v : {1u, pageSize, 1u, 2u, 1u, 0u}) putLong(sectionMap, v);
  char name[64] = "AcDb:AcDbObjects";
  sectionMap.insert(sectionMap.end(), name, name + 64);
  for (OdUInt32 v : {3u, 10u, 0u, 0u}) putLong(sectionMap, v);
  const std::vector<OdUInt8> sectionPage = systemPage(0x4163003B, sectionMap);

  std::vector<OdUInt8> pageMapData;
  std::vector<OdUInt8> pageMap;
  for (int pass = 0; pass < 2; ++pass) {  // the page map lists its own size
    pageMapData.clear();
    for (OdUInt32 v : {1u, OdUInt32(pageMap.size()), 2u, OdUInt32(sectionPage.size())}) putLong(pageMapData, v);
    pageMap = systemPage(0x41630E3B, pageMapData);
  }

  std::vector<OdUInt8> file(0x100, 0);
  std::memcpy(file.data(), "AC1018", 6);
  file[0x13] = 30;
  OdUInt8 header[0x6C] = {};
  std::memcpy(header, "AcFssFcAJMB", 12);
  header[0x5C] = 2;  // the section map's page; the page map is at 0x100 (offset 0)
  const OdUInt32 crc = dwgCrc32(0, header, sizeof header);
  for (int i = 0; i < 4; ++i) header[0x68 + i] = OdUInt8(crc >> (8 * i));
  OdUInt32 seed = 1;
  for (std::size_t i = 0; i < sizeof header; ++i) {
    seed = seed * 0x343FD + 0x269EC3;
    file[0x80 + i] = OdUInt8(header[i] ^ (seed >> 16));
  }
  file.insert(file.end(), pageMap.begin(), pageMap.end());
  file.insert(file.end(), sectionPage.begin(), sectionPage.end());
  return file;
}

}  // namespace

// Found by fuzzing: a section map entry claiming hundreds of megabytes, with pages as large, for a
// page of a few stored bytes made the reader allocate (and zero) all of it before finding the
// page wanting.
TEST(DwgHostileInput, SectionSizeBeyondItsPagesIsRefusedBeforeAllocating) {
  try {
    DwgFile::read(r2004WithSectionSize(400ull * 1024 * 1024, 400u * 1024 * 1024));
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);
    EXPECT_NE(std::string(e.what()).find("size beyond its pages"), std::string::npos) << e.what();
  }
  // A size the page can hold gets as far as the page itself (which this file lacks).
  try {
    DwgFile::read(r2004WithSectionSize(100, 0x7400));
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(std::string(e.what()).find("size beyond its pages"), std::string::npos) << e.what();
  }
}

TEST(DwgHostileInput, RecoverModeStepsOverABadSection) {
  KX_SKIP_WITHOUT_CORPUS();
  std::vector<OdUInt8> bytes = corpusBytes("2000/Line.dwg");
  // Section locator 1 (classes): its seeker at 0x19 + 9 + 1.
  const std::size_t seeker = bytes[0x23] | (bytes[0x24] << 8) | (bytes[0x25] << 16) | (std::size_t(bytes[0x26]) << 24);
  bytes[seeker + 30] ^= 0x40;
  try {
    DwgFile::read(bytes);
    FAIL() << "a damaged classes section read strictly";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);
    EXPECT_NE(std::string(e.what()).find("classes section: CRC mismatch"), std::string::npos) << e.what();
  }
  DwgReadOptions recover;
  recover.recover = true;
  const auto file = DwgFile::read(bytes, recover);
  ASSERT_EQ(file->issues().size(), 1u);
  EXPECT_EQ(file->issues()[0].where, "section AcDb:Classes");
  EXPECT_TRUE(file->classes().empty());
  EXPECT_GT(file->headerSize(), 0u);
  for (const DwgObjectLocation& location : file->objectMap()) EXPECT_NO_THROW(file->frameObject(location));
}

TEST(DwgHostileInput, EveryByteOfTheR2004PageMapFlipped) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = corpusBytes("2018/Line.dwg");
  OdUInt8 header[0x6C];
  OdUInt32 seed = 1;
  for (std::size_t i = 0; i < sizeof header; ++i) {
    seed = seed * 0x343FD + 0x269EC3;
    header[i] = OdUInt8(whole[0x80 + i] ^ (seed >> 16));
  }
  OdUInt64 address = 0;
  for (int i = 7; i >= 0; --i) address = (address << 8) | header[0x54 + i];
  address += 0x100;
  ASSERT_LT(address + 20, whole.size());
  const std::size_t pageSize = 20 + (whole[address + 8] | (whole[address + 9] << 8));
  for (std::size_t at = address; at < address + pageSize && at < whole.size(); ++at) {
    for (OdUInt8 bit : {0x01, 0x80}) {
      std::vector<OdUInt8> damaged = whole;
      damaged[at] ^= bit;
      EXPECT_FALSE(readEverything(damaged)) << "page map byte " << at - address << " flipped read as whole";
    }
  }
}
