// Every R13–2018 drawing of the corpus: the file opens strictly, its sections check out, the
// object map parses and every object frames with its CRC and names its own handle. Where the
// drawing has a DXF twin, the object map's handles equal the handles of the DXF's records.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgFilePreR13.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> corpusDrawings(const char* extension) {
  std::vector<fs::path> files;
  const fs::path root = kxtest::corpusDrawingsDir();
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string versionOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char code[6] = {};
  in.read(code, 6);
  return std::string(code, 6);
}

constexpr OdUInt16 kVpEntHeaderControl = 70;
constexpr OdUInt16 kVpEntHeader = 71;

bool isR13OrLater(const std::string& code) { return dwgVersionNumber(code) >= OdDb::vAC12; }

// Drawings that do not read, with the reason. Keep it short: each entry is a known gap.
const std::map<std::string, std::string> kKnownFailures = {};

// DXF twins that are not the same drawing as far as handles go, and why.
const std::map<std::string, std::string> kUnrelatedTwins = {
    // Written by a later release from a converted copy: 103 of 166 shared handles name the same
    // kind of object.
    {"r14/Leader.dwg", "converted before the DXF was written"},
    // A different drawing: 51 of the DXF's 209 handles are in the DWG at all.
    {"sample_2000.dwg", "a different drawing"}};

std::string corpusName(const fs::path& path) {
  return path.lexically_relative(kxtest::corpusDrawingsDir()).string();
}

// The DXF record name of each handle (group 5, or 105 for dimension styles). A table's own
// handle (its control object in DWG) is named "TABLE:<name>".
std::map<OdUInt64, std::string> dxfRecords(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::map<OdUInt64, std::string> records;
  std::string code, value, section, record, tableName;
  bool expectName = false;
  bool haveHandle = false;  // only a record's first group 5: SORTENTSTABLE lists sort handles as 5
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    s.erase(0, s.find_first_not_of(' '));
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    trim(code);
    trim(value);
    if (code == "0") {
      record = value;
      expectName = value == "SECTION" || value == "TABLE";
      haveHandle = false;
      continue;
    }
    if (code == "2" && expectName) {
      if (record == "SECTION") section = value;
      else tableName = value;
      expectName = false;
    }
    // The header's $HANDSEED uses group 5 as well and is no record.
    if ((code == "5" || code == "105") && section != "HEADER" && !haveHandle) {
      records[std::stoull(value, nullptr, 16)] = record == "TABLE" ? "TABLE:" + tableName : record;
      haveHandle = true;
    }
  }
  return records;
}

// The DXF name of each fixed DWG object type that a DXF file writes as a record.
const std::map<OdUInt16, std::string> kFixedTypeNames = {
    {1, "TEXT"}, {2, "ATTRIB"}, {3, "ATTDEF"}, {4, "BLOCK"}, {5, "ENDBLK"}, {6, "SEQEND"}, {7, "INSERT"},
    {10, "VERTEX"}, {11, "VERTEX"}, {12, "VERTEX"}, {13, "VERTEX"}, {14, "VERTEX"}, {15, "POLYLINE"},
    {16, "POLYLINE"}, {17, "ARC"}, {18, "CIRCLE"}, {19, "LINE"}, {20, "DIMENSION"}, {21, "DIMENSION"},
    {22, "DIMENSION"}, {23, "DIMENSION"}, {24, "DIMENSION"}, {25, "DIMENSION"}, {26, "DIMENSION"},
    {27, "POINT"}, {28, "3DFACE"}, {29, "POLYLINE"}, {30, "POLYLINE"}, {31, "SOLID"}, {32, "TRACE"},
    {34, "VIEWPORT"}, {35, "ELLIPSE"}, {36, "SPLINE"}, {37, "REGION"}, {38, "3DSOLID"}, {40, "RAY"},
    {41, "XLINE"}, {42, "DICTIONARY"}, {44, "MTEXT"}, {45, "LEADER"}, {46, "TOLERANCE"}, {47, "MLINE"},
    {48, "TABLE:BLOCK_RECORD"}, {49, "BLOCK_RECORD"}, {50, "TABLE:LAYER"}, {51, "LAYER"}, {52, "TABLE:STYLE"},
    {53, "STYLE"}, {56, "TABLE:LTYPE"}, {57, "LTYPE"}, {60, "TABLE:VIEW"}, {61, "VIEW"}, {62, "TABLE:UCS"},
    {63, "UCS"}, {64, "TABLE:VPORT"}, {65, "VPORT"}, {66, "TABLE:APPID"}, {67, "APPID"},
    {68, "TABLE:DIMSTYLE"}, {69, "DIMSTYLE"}, {72, "GROUP"}, {73, "MLINESTYLE"}, {77, "LWPOLYLINE"},
    {78, "HATCH"}, {79, "XRECORD"}, {80, "ACDBPLACEHOLDER"}, {82, "LAYOUT"}};

}  // namespace

TEST(DwgCorpus, EveryR13To2018DrawingFramesEveryObject) {
  KX_SKIP_WITHOUT_CORPUS();
  std::vector<std::string> failures;
  int drawings = 0;
  for (const fs::path& path : corpusDrawings(".dwg")) {
    if (!isR13OrLater(versionOf(path))) continue;
    ++drawings;
    const std::string name = path.lexically_relative(kxtest::corpusDrawingsDir()).string();
    try {
      const auto file = DwgFile::readFile(path.string());
      EXPECT_TRUE(file->issues().empty()) << name;
      EXPECT_GT(file->headerSize(), 0u) << name;
      ASSERT_FALSE(file->objectMap().empty()) << name;
      for (const DwgObjectLocation& location : file->objectMap()) {
        const DwgRawObject object = file->frameObject(location);
        ASSERT_EQ(object.storedHandle, location.handle) << name;
        ASSERT_LE(object.handleStreamStart, object.bitSize()) << name;
        // Types from 500 on are the drawing's own classes.
        if (object.type >= 500) {
          ASSERT_NE(file->findClass(object.type), nullptr) << name << " type " << object.type;
        }
        if (object.hasStringStream) {
          ASSERT_LE(object.stringEnd, object.handleStreamStart) << name;
        }
      }
      // A reader that takes the map gets it whole and leaves the file without it and without
      // the handles section's bytes, its object data still framing every record.
      const std::vector<DwgObjectLocation> map = file->objectMap();
      const std::vector<DwgObjectLocation> taken = file->takeObjectMap();
      ASSERT_EQ(taken.size(), map.size()) << name;
      EXPECT_TRUE(std::equal(map.begin(), map.end(), taken.begin(),
                             [](const DwgObjectLocation& a, const DwgObjectLocation& b) {
                               return a.handle == b.handle && a.offset == b.offset;
                             }))
          << name;
      EXPECT_TRUE(file->objectMap().empty()) << name;
      ASSERT_NE(file->section(kDwgSectionHandles), nullptr) << name;
      EXPECT_TRUE(file->section(kDwgSectionHandles)->data.empty()) << name;
      EXPECT_EQ(file->frameObject(taken.back()).storedHandle, taken.back().handle) << name;
      for (const DwgClassRecord& cls : file->classes()) {
        EXPECT_GE(cls.number, 500) << name;
        EXPECT_FALSE(cls.dxfName.isEmpty()) << name;
      }
      EXPECT_EQ(kKnownFailures.count(name), 0u) << name << " reads now: take it off the list";
    } catch (const std::exception& e) {
      const auto known = kKnownFailures.find(name);
      if (known == kKnownFailures.end()) failures.push_back(name + ": " + e.what());
    }
  }
  EXPECT_EQ(drawings, 122);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

// The DXF twins were saved by their own program run, which gave the objects it made while saving
// new handles; the objects both files share keep theirs. So for every handle both files hold,
// the DWG record must be the same kind of object as the DXF record, and most handles must be
// shared. A framing or map error would scatter kinds at random.
TEST(DwgCorpus, ObjectMapAgreesWithTheDxfTwins) {
  KX_SKIP_WITHOUT_CORPUS();
  int twins = 0;
  std::size_t totalCompared = 0, totalAgreeing = 0;
  for (const fs::path& dxf : corpusDrawings(".dxf")) {
    fs::path dwg = dxf;
    dwg.replace_extension(".dwg");
    if (!fs::exists(dwg) || !isR13OrLater(versionOf(dwg))) continue;
    const std::map<OdUInt64, std::string> records = dxfRecords(dxf);
    if (records.empty()) continue;  // not a DXF file after all
    if (kKnownFailures.count(corpusName(dwg)) || kUnrelatedTwins.count(corpusName(dwg))) continue;
    ++twins;
    const auto file = DwgFile::readFile(dwg.string());
    std::size_t compared = 0, agreeing = 0, shared = 0, dwgOnly = 0;
    for (const DwgObjectLocation& location : file->objectMap()) {
      const DwgRawObject object = file->frameObject(location);
      // DXF has no viewport entity headers (and their table control): DWG-only bookkeeping.
      if (object.type == kVpEntHeaderControl || object.type == kVpEntHeader) continue;
      const auto record = records.find(location.handle);
      if (record == records.end()) {
        ++dwgOnly;
        continue;
      }
      ++shared;
      std::string kind;
      if (object.type >= 500) {
        if (const DwgClassRecord* cls = file->findClass(object.type)) kind = cls->dxfName.toUtf8();
      } else if (const auto fixed = kFixedTypeNames.find(object.type); fixed != kFixedTypeNames.end()) {
        kind = fixed->second;
      }
      if (kind.empty()) continue;
      ++compared;
      if (kind == record->second) ++agreeing;
    }
    totalCompared += compared;
    totalAgreeing += agreeing;
    // Per file, the objects the saving program made (a tail of dictionaries and records) may
    // have swapped handles; the drawing's own objects must agree.
    EXPECT_GE(agreeing * 4, compared * 3) << corpusName(dwg) << ": " << agreeing << " of " << compared << " agree";
    EXPECT_GE(shared * 2, records.size()) << corpusName(dwg) << ": " << shared << " of " << records.size()
                                          << " DXF handles are in the DWG";
    (void)dwgOnly;
  }
  EXPECT_EQ(twins, 35);  // of the 47 twins, 39 are R13 or later; one ".dxf" is no DXF file
  EXPECT_GE(totalAgreeing * 100, totalCompared * 97) << totalAgreeing << " of " << totalCompared << " agree";
}

// Drawings older than R13 have their own reader: every one reads strictly without an issue; the
// R13+ file model refuses them by version.
TEST(DwgCorpus, OlderDrawingsReadThroughTheOldFormatReader) {
  KX_SKIP_WITHOUT_CORPUS();
  int older = 0;
  for (const fs::path& path : corpusDrawings(".dwg")) {
    const std::string code = versionOf(path);
    if (isR13OrLater(code)) continue;
    ++older;
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    const std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    try {
      DwgFile::readFile(path.string());
      ADD_FAILURE() << "the R13+ file model read an old drawing";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidDwgVersion);
      EXPECT_NE(std::string(e.what()).find(code), std::string::npos) << e.what();
    }
    const DwgPreR13Result read = dwgReadPreR13(bytes, {});
    EXPECT_TRUE(read.issues.empty());
    EXPECT_FALSE(read.contents.blocks.empty() && read.contents.entities.empty());
    EXPECT_NE(read.contents.tableRecordNames(OdString(u"LAYER")).size(), 0u);
  }
  EXPECT_EQ(older, 11);
}

// The units system lives in the template section: a 16-bit count, the description (8-bit
// characters before R2007, 16-bit from it), then the value. The DXF twins name the same value.
TEST(DwgCorpus, MeasurementComesFromTheTemplateSection) {
  KX_SKIP_WITHOUT_CORPUS();
  struct Case {
    const char* drawing;
    int measurement;
  } const cases[] = {
      {"2000/PolyLine2D.dwg", 1}, {"2000/Constraints.dwg", 0}, {"2004/Surface.dwg", 1},
      {"2007/Line.dwg", 0},       {"sample_2018.dwg", 1},
      {"2018/Leader.dwg", -1},  // an empty template section names no value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    auto file = DwgFile::readFile((kxtest::corpusDrawingsDir() / c.drawing).string());
    EXPECT_EQ(file->measurement(), c.measurement);
  }
}
