#include "ExpectedReadCounts.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef KX_TEST_DATA_DIR
#error "KX_TEST_DATA_DIR is set by the build (cmake/Kestrix.cmake)"
#endif

namespace kxtest {

namespace {

// Tab separated, because drawing paths may hold blanks.
constexpr char kHeader[] =
    "# Per corpus drawing: path<TAB>skipped<TAB>partly read; then one \"recover<TAB>path\" line "
    "per\n"
    "# drawing that loads only in recover mode. Regenerate with KESTRIX_WRITE_EXPECTED=1 (the\n"
    "# corpus read test does so) and review the difference before committing it.\n";

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
    fields.push_back(line.substr(from, tab - from));
  fields.push_back(line.substr(from));
  return fields;
}

bool parseCount(const std::string& text, std::size_t& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(text);
  return true;
}

void writeList(const std::string& path, const ReadCountsByDrawing& measured) {
  std::ofstream out(path, std::ios::trunc);
  ASSERT_TRUE(out) << "cannot write " << path;
  out << kHeader;
  for (const auto& [drawing, counts] : measured)
    out << drawing << '\t' << counts.skipped << '\t' << counts.partly << '\n';
  for (const auto& [drawing, counts] : measured)
    if (counts.needsRecover) out << "recover\t" << drawing << '\n';
  std::printf("wrote %s (%zu drawings)\n", path.c_str(), measured.size());
}

// Reads the list; a malformed line fails the test (and is left out) rather than passing unseen.
ReadCountsByDrawing readList(const std::string& path) {
  ReadCountsByDrawing listed;
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "no list at " << path << " (write it with KESTRIX_WRITE_EXPECTED=1)";
    return listed;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = splitTabs(line);
    if (f.size() == 2 && f[0] == "recover") {
      listed[f[1]].needsRecover = true;
      continue;
    }
    DrawingReadCounts counts;
    if (f.size() != 3 || !parseCount(f[1], counts.skipped) || !parseCount(f[2], counts.partly)) {
      ADD_FAILURE() << path << ":" << number << ": malformed line \"" << line << "\"";
      continue;
    }
    DrawingReadCounts& entry = listed[f[0]];
    entry.skipped = counts.skipped;
    entry.partly = counts.partly;
  }
  return listed;
}

}  // namespace

void checkReadCountsAgainstList(const std::string& fileName, const ReadCountsByDrawing& measured) {
  const std::string path = std::string(KX_TEST_DATA_DIR) + "/" + fileName;
  const char* write = std::getenv("KESTRIX_WRITE_EXPECTED");
  if (write && *write && std::string(write) != "0") {
    writeList(path, measured);
    return;
  }
  const ReadCountsByDrawing listed = readList(path);
  for (const auto& [drawing, got] : measured) {
    const auto it = listed.find(drawing);
    if (it == listed.end()) {
      ADD_FAILURE() << drawing << ": not in " << fileName << " (read: skipped " << got.skipped
                    << ", partly read " << got.partly << ")";
      continue;
    }
    const DrawingReadCounts& want = it->second;
    EXPECT_EQ(got.skipped, want.skipped)
        << drawing << ": skipped " << got.skipped << ", listed " << want.skipped;
    EXPECT_EQ(got.partly, want.partly)
        << drawing << ": partly read " << got.partly << ", listed " << want.partly;
    EXPECT_EQ(got.needsRecover, want.needsRecover)
        << drawing
        << (got.needsRecover ? ": needs recover mode, not listed as such"
                             : ": loads normally, but listed as needing recover mode");
  }
  for (const auto& [drawing, want] : listed)
    if (!measured.count(drawing))
      ADD_FAILURE() << drawing << ": listed in " << fileName << " but not in the corpus";
}

}  // namespace kxtest
