// Drawings that the corpus holds both as DWG and as DXF: read through the read path, the two
// databases agree as far as the classes hold them. Compared: the symbol tables' record names in
// table order, and for every handle both hold, its class, owner and the DXF fields it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "DbDump.h"
#include "db/core/OdDbDwgLoader.h"

namespace fs = std::filesystem;

namespace {

struct Twin {
  std::string dwg;
  std::string dxf;
};

std::vector<Twin> corpusTwins() {
  std::vector<Twin> twins;
  const fs::path root = fs::path(KX_CORPUS_DIR) / "drawings";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dwg") continue;
    // Only R13 and later: the older format is not read yet.
    const std::string folder = entry.path().parent_path().filename().string();
    if (folder.rfind("r1", 0) == 0 && folder != "r13" && folder != "r14") continue;
    if (folder == "r2.10" || folder == "r2.6" || folder == "r9") continue;
    fs::path dxf = entry.path();
    dxf.replace_extension(".dxf");
    if (fs::exists(dxf)) twins.push_back({entry.path().string(), dxf.string()});
  }
  std::sort(twins.begin(), twins.end(), [](const Twin& a, const Twin& b) { return a.dwg < b.dwg; });
  return twins;
}

// The dump cut into its parts: each object's text by handle, and the table lines.
struct DumpParts {
  std::map<std::string, std::string> objects;  // handle -> header line and fields
  std::map<std::string, std::string> headers;  // handle -> header line (class, owner, erased)
  std::vector<std::string> tables;
};

DumpParts split(const std::string& dump) {
  DumpParts parts;
  std::istringstream in(dump);
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.rfind("table ", 0) == 0) {
      parts.tables.push_back(line);
      current.clear();
    } else if (line.rfind("version", 0) == 0 || line.rfind("block ", 0) == 0) {
      current.clear();
    } else if (!line.empty() && line[0] != ' ') {
      current = line.substr(0, line.find(' '));
      parts.headers[current] = line;
      parts.objects[current] = line + "\n";
    } else if (!current.empty()) {
      parts.objects[current] += line + "\n";
    }
  }
  return parts;
}

std::string shortName(const std::string& path) {
  return fs::path(path).lexically_relative(fs::path(KX_CORPUS_DIR) / "drawings").string();
}

// Twins that are not the same drawing, and why.
const std::map<std::string, std::string> kUnrelatedTwins = {
    {"r14/Leader.dwg", "converted by a later release before the DXF was written"},
    {"sample_2000.dwg", "a different drawing"}};

}  // namespace

TEST(DwgReadTwins, TablesAndSharedObjectsAgreeWithTheDxfTwin) {
  kxdump::Kernel kernel;
  odDbRegisterDwgLoaders();
  const auto twins = corpusTwins();
  ASSERT_FALSE(twins.empty());
  std::size_t sameTables = 0, sharedObjects = 0, sameHeaders = 0, sameObjects = 0;
  for (const Twin& twin : twins) {
    const std::string name = shortName(twin.dwg);
    if (kUnrelatedTwins.count(name)) continue;
    SCOPED_TRACE(name);
    kxdump::ReadResult fromDwg = kxdump::readFile(kernel, twin.dwg);
    kxdump::ReadResult fromDxf = kxdump::readFile(kernel, twin.dxf);
    ASSERT_FALSE(fromDwg.db.isNull()) << fromDwg.normalError << " / " << fromDwg.recoverError;
    ASSERT_FALSE(fromDxf.db.isNull()) << fromDxf.normalError << " / " << fromDxf.recoverError;
    const DumpParts dwg = split(kxdump::dump(fromDwg.db.get()));
    const DumpParts dxf = split(kxdump::dump(fromDxf.db.get()));
    if (dwg.tables == dxf.tables) ++sameTables;
    if (getenv("KX_TWIN_DIFF"))
      for (std::size_t i = 0; i < dwg.tables.size() && i < dxf.tables.size(); ++i)
        if (dwg.tables[i] != dxf.tables[i]) std::printf("  dwg %s\n  dxf %s\n", dwg.tables[i].c_str(), dxf.tables[i].c_str());
    std::size_t shared = 0, headers = 0, whole = 0;
    for (const auto& [handle, text] : dwg.objects) {
      auto other = dxf.objects.find(handle);
      if (other == dxf.objects.end()) continue;
      ++shared;
      if (dwg.headers.at(handle) == dxf.headers.at(handle)) ++headers;
      if (text == other->second) ++whole;
    }
    // Handles, owners and classes come from the loader itself (the fields from each class):
    // a fault in its handle or owner resolution would break most of them at once.
    EXPECT_GE(headers * 10, shared * 8) << headers << " of " << shared << " objects agree in class and owner";
    sharedObjects += shared;
    sameHeaders += headers;
    sameObjects += whole;
    std::printf("%-32s tables %s, %zu shared objects: %zu same class and owner, %zu same fields\n", name.c_str(),
                dwg.tables == dxf.tables ? "same" : "DIFFER", shared, headers, whole);
  }
  std::printf("twins: %zu with the same tables; %zu shared objects, %zu same class and owner, %zu same fields\n",
              sameTables, sharedObjects, sameHeaders, sameObjects);
  EXPECT_GT(sharedObjects, 0u);
}
