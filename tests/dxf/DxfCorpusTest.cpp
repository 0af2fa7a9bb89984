// Every DXF drawing of the corpus scans completely, and what the scanner finds equals what a
// plain line-by-line look at the same file finds.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/dxf/OdDxfReadError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

// Sorted because directory iteration has no fixed order, and StreamAndMemoryAgree picks the first
// and last entry. A missing root gives an empty list.
std::vector<fs::path> corpusDxfFiles() {
  std::vector<fs::path> files;
  const fs::path root = kxtest::corpusDrawingsDir();
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".dxf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps the line ends as stored, so the scanner sees the file's real bytes.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The independent look: pairs of lines, nothing decoded but the ASCII names.
struct LineScan {
  std::vector<std::string> sections;
  // CLASSES gets an entry too, but it stays 0, since its records go to classCount.
  std::map<std::string, std::size_t> recordCount;  // per section: 0 groups (9 groups in HEADER)
  std::map<std::string, std::vector<std::string>> tableNames;
  std::size_t classCount = 0;
};

// Trailing spaces go as well as the carriage return, for codes and values alike.
std::string stripCr(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Walks the file as pairs of a code line and a value line, keeping the current section, table and
// record type as it goes. A code line that is not a number makes std::stoi throw, so files of the
// pre-group format must be sorted out before this is called.
LineScan scanLines(const std::string& data) {
  std::vector<std::string> lines;
  std::istringstream in(data);
  for (std::string line; std::getline(in, line);) lines.push_back(stripCr(line));
  LineScan scan;
  std::string section, table, recordType;
  bool recordNamed = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = std::stoi(lines[i]);
    const std::string& value = lines[i + 1];
    if (code == 0 && value == "EOF") break;
    if (code == 0 && value == "SECTION") {
      section = lines[i + 3];
      scan.sections.push_back(section);
      // Creates the entry with 0, so a section without records is still known.
      scan.recordCount[section];
      i += 2;
      continue;
    }
    if (code == 0 && value == "ENDSEC") {
      section.clear();
      continue;
    }
    if (section == "HEADER" && code == 9) ++scan.recordCount[section];
    if (section == "CLASSES" && code == 0) ++scan.classCount;
    // In TABLES this counts the TABLE and ENDTAB markers as records too, as the scanner's list
    // does.
    if (code == 0 && section != "HEADER" && section != "CLASSES") {
      ++scan.recordCount[section];
      recordType = value;
      recordNamed = false;
      if (value == "ENDTAB") table.clear();
    }
    // Just the first 2 group of a record is its name. After "0 TABLE, 2 LAYER" the table is LAYER,
    // so "0 LAYER, 2 WALLS" adds WALLS. A record whose type differs from the open table adds
    // nothing.
    if (section == "TABLES" && code == 2 && !recordNamed) {
      recordNamed = true;
      if (recordType == "TABLE") table = value;
      else if (recordType == table) scan.tableNames[table].push_back(value);
    }
  }
  return scan;
}

std::vector<std::string> utf8(const std::vector<OdString>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.toUtf8());
  return out;
}

// Not a DXF file of groups: the interchange format of the very first releases (one
// "NAME,count" line and comma-separated values per item).
bool isPreGroupFormat(const fs::path& p) { return p.parent_path().filename() == "r1.4"; }

TEST(DxfCorpus, EveryFileScansAsItsLinesSay) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto files = corpusDxfFiles();
  // Fixes the size of the corpus, so that files lost or not found cannot pass unnoticed. Adding a
  // drawing means raising this number.
  EXPECT_EQ(files.size(), 57u);
  std::size_t namesCompared = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const std::string data = readFile(path);
    // These files must be refused, and at the very first line, because "NAME,count" is no group
    // code.
    if (isPreGroupFormat(path)) {
      try {
        odDxfScanMemory(data.data(), data.size());
        ADD_FAILURE() << "the pre-group format scanned";
      } catch (const OdDxfReadError& e) {
        EXPECT_EQ(e.code(), eInvalidGroupCode);
        EXPECT_EQ(e.where(), 1u);
      }
      continue;
    }
    OdDxfFileContents contents;
    // The lambda runs just when the assertion fails, scanning a second time to put the exception's
    // text into the message.
    ASSERT_NO_THROW(contents = odDxfScanMemory(data.data(), data.size())) << [&] {
      try {
        odDxfScanMemory(data.data(), data.size());
      } catch (const std::exception& e) {
        return std::string(e.what());
      }
      return std::string();
    }();
    const LineScan lines = scanLines(data);
    EXPECT_TRUE(contents.endOfFileFound);
    EXPECT_EQ(utf8(contents.sectionNames), lines.sections);
    // A section the file does not have counts as 0, matching an empty list in the contents.
    auto count = [&](const char* name) {
      const auto it = lines.recordCount.find(name);
      return it == lines.recordCount.end() ? std::size_t(0) : it->second;
    };
    EXPECT_EQ(contents.header.size(), count("HEADER"));
    EXPECT_EQ(contents.classes.size(), lines.classCount);
    EXPECT_EQ(contents.tables.size(), count("TABLES"));
    EXPECT_EQ(contents.blocks.size(), count("BLOCKS"));
    EXPECT_EQ(contents.entities.size(), count("ENTITIES"));
    EXPECT_EQ(contents.objects.size(), count("OBJECTS"));
    for (const char* table : {"LAYER", "LTYPE", "STYLE", "BLOCK_RECORD"}) {
      const auto it = lines.tableNames.find(table);
      const std::vector<std::string> expected = it == lines.tableNames.end() ? std::vector<std::string>() : it->second;
      // Order and repeats count here, not just the set of names. A table absent from the file must
      // give an empty list.
      EXPECT_EQ(utf8(contents.tableRecordNames(OdString(table))), expected) << table;
      namesCompared += expected.size();
    }
    EXPECT_TRUE(contents.issues.empty());
  }
  // Two empty lists compare equal, so without this total the name checks could pass having
  // compared nothing.
  EXPECT_GT(namesCompared, 500u);  // the comparison saw real tables
}

// The same files through a file stream give the same records as from memory.
TEST(DxfCorpus, StreamAndMemoryAgree) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto files = corpusDxfFiles();
  for (const auto& path : {files.front(), files.back()}) {
    if (isPreGroupFormat(path)) continue;
    SCOPED_TRACE(path.string());
    const std::string data = readFile(path);
    const OdDxfFileContents fromMemory = odDxfScanMemory(data.data(), data.size());
    auto stream = OdFileStreamBuf::createNew(OdString(path.string()), Oda::kFileRead);
    const OdDxfFileContents fromStream = odDxfScanStream(stream.get());
    // Sizes must agree before the loop indexes both lists. Entities are then compared group by
    // group, objects by number alone.
    ASSERT_EQ(fromStream.entities.size(), fromMemory.entities.size());
    for (std::size_t i = 0; i < fromMemory.entities.size(); ++i) {
      EXPECT_EQ(fromStream.entities[i].groups, fromMemory.entities[i].groups);
    }
    EXPECT_EQ(fromStream.objects.size(), fromMemory.objects.size());
  }
}

}  // namespace
