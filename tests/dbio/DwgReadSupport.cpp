/*
 * Starts and stops the kernel around each test of the fixture and gathers the drawings that the
 * corpus tests loop over. Both DWG lists come from one directory walk that sorts files by the
 * layout their first bytes identify, not by folder name. The names are relative to the drawings
 * folder, so tests pass them back through the corpus lookup before loading bytes.
 */
#include "DwgReadSupport.h"
#include <algorithm>
#include <fstream>
#include <iterator>
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/dwg/DwgVersion.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {
const OdStaticModuleEntry kDwgReadModules[] = {
    {kOdDbModuleName, &odDbCreateDatabaseModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

// Without a corpus the list is empty. With modern false it holds every .dwg whose layout is not
// one of the three tested below, an unidentified one included.
std::vector<std::string> corpusDwg(bool modern) {
  std::vector<std::string> files;
  const fs::path root = kxtest::corpusDrawingsDir();
  if (!kxtest::haveCorpus()) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".dwg") continue;
    const std::vector<OdUInt8> head = [&] {
      std::ifstream in(entry.path(), std::ios::binary);
      // The bytes start at zero, so a file shorter than six still gives a full-length head.
      std::vector<OdUInt8> bytes(6);
      in.read(reinterpret_cast<char*>(bytes.data()), 6);
      return bytes;
    }();
    const DwgLayout layout = dwgIdentify(head.data(), head.size()).layout;
    const bool isModern =
        layout == DwgLayout::kR13 || layout == DwgLayout::kR2004 || layout == DwgLayout::kR2007;
    if (isModern == modern) files.push_back(entry.path().lexically_relative(root).string());
  }
  // Directory iteration has no specified order; sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

void DwgReadTest::SetUp() {
  odInitialize(&m_services);
  odrxInitStaticModuleMap(kDwgReadModules);
  // A fatal failure here makes gtest skip the test body, but TearDown still runs.
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}

void DwgReadTest::TearDown() {
  // Reverse of SetUp: the module goes while the kernel is still up.
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdDbDatabasePtr DwgReadTest::emptyDatabase() { return m_host.newDatabase(false); }

std::vector<std::string> dwgCorpusR13AndLater() { return corpusDwg(true); }
std::vector<std::string> dwgCorpusPreR13() { return corpusDwg(false); }

std::vector<std::string> dwgR13AndLaterThenDxfCorpus() {
  std::vector<std::string> files = dwgCorpusR13AndLater();
  const std::vector<std::string> dxf = dxfread::corpusDxfFiles();
  files.insert(files.end(), dxf.begin(), dxf.end());
  return files;
}

// A file that can't be opened gives an empty vector, not an error; callers can test for that.
std::vector<OdUInt8> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}
