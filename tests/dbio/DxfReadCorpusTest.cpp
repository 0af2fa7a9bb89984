// Every DXF drawing of the corpus through the database: it loads (normally or in recover mode)
// without a crash, and the records each read skipped, the problems it repaired and whether it
// needed recover mode equal the committed list data/dxf-read-counts.txt (regenerate it with
// KESTRIX_WRITE_EXPECTED=1; see ExpectedReadCounts.h); the layer, linetype, text style and block
// names equal the file's own table records (generated block names numbered by their position, as
// every read renumbers them); model space holds as many entities of each built kind as the ENTITIES
// section has records of it; a round trip DXF -> database -> DXF -> database keeps every field the
// classes hold (their dumps are equal).
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include "DxfReadTestSupport.h"
#include "ExpectedReadCounts.h"
#include "OldPolylineRule.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/io/OdDbDxfLoaderContext.h"
#include "db/io/OdDbDxfR1Loader.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"

using namespace dxfread;

namespace {

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

// Whether the drawing's "AcDbVariableDictionary" holds an entry of that name.
bool hasVariableEntry(OdDbDatabase* db, const OdChar* name) {
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(root.get());
  if (!entries) return false;
  OdDbObjectPtr variables =
      entries->findIdByName(OdString(u"AcDbVariableDictionary")).openObject(OdDb::kForRead);
  const OdDbEntryDictionary* vars = odDbEntryDictionary(variables.get());
  return vars && !vars->findIdByName(OdString(name)).isNullOrErased();
}

// A save brackets the write with each table style's conversions: the cell styles that the
// row-based DXF form cannot hold are parked for the next read, and taken back once written. The
// recompose list the parking makes belongs to the written file only.
std::string writeDxfAsASaveDoes(OdDbDatabase* db) {
  std::vector<OdDbObjectId> styles;
  {
    OdDbObjectPtr object = db->idOfTableStyleDictionary(false).openObject(OdDb::kForRead);
    if (const OdDbEntryDictionary* dictionary = odDbEntryDictionary(object.get()))
      for (const auto& entry : dictionary->entries()) styles.push_back(entry.second);
  }
  auto convert = [&](bool save) {
    for (const OdDbObjectId& id : styles) {
      OdDbObjectPtr style = id.openObject(OdDb::kForWrite);
      if (style.isNull() || !style->isKindOf(OdDbTableStyle::desc())) continue;
      OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style.get());
      if (save)
        impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDxf, 33);
      else
        impl->restoreFromRoundTrip(style.get(), OdDbRoundTrip::kDxf, 33);
    }
  };
  convert(true);
  const std::string written = kxdump::writeDxf(db);
  convert(false);
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  if (const OdDbEntryDictionary* entries = odDbEntryDictionary(root.get()))
    if (OdDbObjectPtr list =
            entries->findIdByName(OdString(u"ACDB_RECOMPOSE_DATA")).openObject(OdDb::kForWrite))
      list->setErasedState(true);
  return written;
}

// The first releases' interchange format ("EXTENTS,1" lines) is not a group file: it has its own
// loader, and the checks that scan groups pass it by.
bool isInterchangeFormat(const std::string& file) { return file.rfind("r1.4/", 0) == 0; }

// Whether the drawing holds 3D solids, regions or bodies: the solid model's entities are made
// above the database (modeler/entities, whose tests carry them through DXF and DWG), so these
// tests read them as proxies, which the DXF writer here does not write back.
bool holdsModelerProxies(const std::string& dump) {
  for (const char* name : {"  1 \"AcDb3dSolid\"", "  1 \"AcDbRegion\"", "  1 \"AcDbBody\""})
    if (dump.find(name) != std::string::npos) return true;
  return false;
}

// Reactors that point at objects the database holds no longer, or never held (records of
// classes the read skips), are left out of a file: the writer keeps the "{ACAD_REACTORS" "}"
// brackets with nothing inside, and the read back has no reactor list at all. That empty pair is
// the trace of the skipped records, not a lost field: both dumps drop it.
// `dropped` counts the pairs, which the test checks against the objects whose reactors all name
// objects that cannot be opened.
std::string withoutEmptyReactorLists(std::string dump, std::size_t& dropped) {
  const std::string empty = "  102 \"{ACAD_REACTORS\"\n  102 \"}\"\n";
  dropped = 0;
  for (std::size_t at; (at = dump.find(empty)) != std::string::npos; ++dropped)
    dump.erase(at, empty.size());
  return dump;
}

// A DXF file holds no VX table: each read makes its own, at the first free handle of that
// read, and the file written in between (of a version that keeps none) does not carry it over.
std::string withoutVXTable(std::string dump) {
  const std::size_t at = dump.find(" AcDbVXTable owner ");
  if (at == std::string::npos) return dump;
  const std::size_t from = dump.rfind('\n', at) + 1;
  std::size_t to = dump.find('\n', at);
  while (to != std::string::npos && dump.compare(to + 1, 2, "  ") == 0)
    to = dump.find('\n', to + 1);
  dump.erase(from, to == std::string::npos ? std::string::npos : to + 1 - from);
  return dump;
}

std::size_t objectsWithOnlyLostReactors(OdDbDatabase* db) {
  std::size_t count = 0;
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(db)->m_idMap->stubsInHandleOrder()) {
    OdDbObjectPtr object = OdDbObjectId(stub).openObject(OdDb::kForRead);
    if (object.isNull()) continue;
    const OdDbObjectIdArray reactors = object->persistentReactorIds();
    bool lost = !reactors.isEmpty();
    for (const OdDbObjectId& id : reactors) lost = lost && id.openObject(OdDb::kForRead).isNull();
    if (lost) ++count;
  }
  return count;
}

std::string normalisedBlock(const std::string& name) {
  const std::string u = upper(name);
  if (u == "$MODEL_SPACE" || u == "*MODEL_SPACE") return "*MODEL_SPACE";
  if (u == "$PAPER_SPACE" || u == "*PAPER_SPACE") return "*PAPER_SPACE";
  return u;
}

// The names the file's blocks have once read: a generated name keeps its prefix ("*U",
// "*Paper_Space") and takes its position among the table's ordinary records as its number, so
// "*U3" read as the second ordinary block becomes "*U1".
std::vector<std::string> namesAfterRenumbering(const std::vector<OdString>& fileNames) {
  std::vector<std::string> names;
  int position = 0;
  for (const OdString& n : fileNames) {
    std::string name = normalisedBlock(n.toUtf8());
    if (name == "*MODEL_SPACE" || name == "*PAPER_SPACE") {
      names.push_back(name);
      continue;
    }
    const int k = position++;
    if (name.size() < 2 || name[0] != '*') {
      names.push_back(name);
      continue;
    }
    std::string prefix =
        name.rfind("*PAPER_SPACE", 0) == 0 ? std::string("*PAPER_SPACE") : name.substr(0, 2);
    names.push_back(prefix + std::to_string(k));
  }
  return names;
}

// Records the loader adds when a file lacks them.
// Counts the problems a recover read repaired; the lines themselves are the audit tests' concern.
class CountingAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString&, const OdString&, const OdString&) override {}
  void printInfo(const OdString&) override {}
};

// What the loader left out of one drawing: the records no class reads, and (recover mode only,
// as a normal read stops at the first) the problems it repaired. Empty when neither mode loads.
std::optional<kxtest::DrawingReadCounts> loaderCounts(kxdump::Kernel& kernel,
                                                      const std::string& bytes, bool interchange) {
  for (const bool recover : {false, true}) {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
    stream->rewind();
    OdDbDatabasePtr db = kernel.host().newDatabase(false);
    // The first releases' exchange files have a loader of their own.
    std::unique_ptr<OdDbFileLoader> loader;
    if (interchange)
      loader = std::make_unique<OdDbDxfR1Loader>(stream.get());
    else
      loader = std::make_unique<OdDbDxfLoader>(stream.get());
    CountingAudit audit;
    if (recover) loader->setAuditInfo(&audit);
    db->setBeingLoaded(true);
    try {
      loader->readDatabase(db.get(), nullptr);
    } catch (const OdError&) {
      continue;
    }
    db->setBeingLoaded(false);
    kxtest::DrawingReadCounts counts;
    if (const auto* dxf = dynamic_cast<const OdDbDxfLoader*>(loader.get()))
      for (const auto& [name, count] : dxf->skippedRecords()) counts.skipped += count;
    counts.partly = std::size_t(audit.numErrors());
    counts.needsRecover = recover;
    return counts;
  }
  return std::nullopt;
}

const std::set<std::string>& standardNames() {
  static const std::set<std::string> names = {
      "0", "BYBLOCK", "BYLAYER", "CONTINUOUS", "STANDARD", "*MODEL_SPACE", "*PAPER_SPACE"};
  return names;
}

// One test per check, each over every file (a failure names the file): the checks do not depend
// on which files the corpus holds, so a run never loses them when the corpus comes or goes.
class DxfReadCorpus : public DxfReadTest {
 public:
  void loadsNormallyOrInRecoverMode();
  void tableRecordNamesEqualTheFile();
  void modelSpaceHoldsEveryEntityOfTheFile();
  void roundTripKeepsEveryField();

 protected:
  void SetUp() override {
    KX_SKIP_WITHOUT_CORPUS();
    DxfReadTest::SetUp();
  }
  void forEveryFile(void (DxfReadCorpus::*check)()) {
    const std::vector<std::string> files = corpusDxfFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      m_file = file;
      (this->*check)();
    }
  }
  const std::string& file() const { return m_file; }
  kxtest::ReadCountsByDrawing m_measured;
  std::string path() const { return corpusPath(m_file); }

 private:
  std::string m_file;
};

void DxfReadCorpus::loadsNormallyOrInRecoverMode() {
  kxdump::ReadResult r = kxdump::readFile(kernel(), path());
  ASSERT_FALSE(r.db.isNull()) << "normal: " << r.normalError << "\nrecover: " << r.recoverError;
  EXPECT_FALSE(r.db->isBeingLoaded());
  const std::optional<kxtest::DrawingReadCounts> counts =
      loaderCounts(kernel(), fileBytes(path()), isInterchangeFormat(file()));
  ASSERT_TRUE(counts) << "the read path loads what the loader alone cannot";
  // The steps after the loader must not turn a normal load into a recover one, nor the reverse.
  EXPECT_EQ(r.recovered, counts->needsRecover) << r.normalError;
  m_measured[file()] = *counts;
}

void DxfReadCorpus::tableRecordNamesEqualTheFile() {
  if (isInterchangeFormat(file())) return;  // not a group file
  const std::string bytes = fileBytes(path());
  OdDxfScanOptions options;
  options.recover = true;
  const OdDxfFileContents contents = odDxfScanMemory(bytes.data(), bytes.size(), options);
  kxdump::ReadResult r = kxdump::readBytes(kernel(), bytes);
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;

  for (const char* table : {"LAYER", "LTYPE", "STYLE", "BLOCK_RECORD"}) {
    SCOPED_TRACE(table);
    std::multiset<std::string> fromFile, read;
    const bool blocks = std::string(table) == "BLOCK_RECORD";
    // R12 files have no block records: their blocks are named by the BLOCKS section.
    const std::vector<OdString> names = blocks && contents.isR12OrOlder()
                                            ? contents.blockNames()
                                            : contents.tableRecordNames(OdString(table));
    if (blocks) {
      for (const std::string& n : namesAfterRenumbering(names)) fromFile.insert(n);
    } else {
      for (const OdString& n : names) fromFile.insert(upper(n.toUtf8()));
    }
    for (const std::string& n : kxdump::tableRecordNames(r.db.get(), table))
      read.insert(blocks ? normalisedBlock(n) : upper(n));
    // Text styles of shape files may have no name; they are no table names to compare.
    fromFile.erase("");
    read.erase("");
    for (const std::string& n : fromFile)
      EXPECT_EQ(read.count(n), fromFile.count(n)) << "record " << n;
    for (const std::string& n : read) {
      if (!fromFile.count(n)) {
        EXPECT_TRUE(standardNames().count(n)) << "record not in the file: " << n;
      }
    }
  }
}

void DxfReadCorpus::modelSpaceHoldsEveryEntityOfTheFile() {
  if (isInterchangeFormat(file())) return;  // not a group file
  const std::string bytes = fileBytes(path());
  OdDxfScanOptions options;
  options.recover = true;
  const OdDxfFileContents contents = odDxfScanMemory(bytes.data(), bytes.size(), options);
  kxdump::ReadResult r = kxdump::readBytes(kernel(), bytes);
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;

  // The model-space block's handle in the file, when the file has block records.
  OdUInt64 modelHandle = 0;
  for (const OdDxfRecord& rec : contents.tables) {
    if (rec.type() == OdString(u"BLOCK_RECORD") &&
        odDxfBlockSpace(rec.name()) == OdDxfBlockSpace::kModelSpace) {
      if (const OdDxfGroup* h = rec.find(5))
        if (const auto* v = std::get_if<OdDbHandle>(&h->value)) {
          modelHandle = v->value();
        }
    }
  }
  std::map<std::string, std::size_t> expected;
  std::map<std::string, bool> builtKinds;
  auto isBuilt = [&](const std::string& type) {
    auto known = builtKinds.find(type);
    if (known == builtKinds.end()) {
      bool built = false;
      for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator();
           !it->done() && !built; it->next()) {
        OdRxClassPtr cls = OdRxClassPtr(it->object());
        built = !cls.isNull() && cls->constructor() && cls->dxfName().toUtf8() == type;
      }
      known = builtKinds.emplace(type, built).first;
    }
    return known->second;
  };
  const bool oldPolylines = kxtest::dxfConvertsOldPolylines(bytes);
  for (const OdDxfRecord& rec : contents.entities) {
    // "3DLINE" records of releases before R10 read as lines.
    std::string type = rec.type() == u"3DLINE" ? std::string("LINE") : rec.type().toUtf8();
    // A proxy of a class this program builds is read as that class.
    if (type == "ACAD_PROXY_ENTITY")
      if (const OdDxfGroup* number = rec.find(91))
        if (const auto* n = std::get_if<OdInt64>(&number->value))
          if (*n >= 500 && OdUInt64(*n - 500) < contents.classes.size()) {
            const std::string name = contents.classes[std::size_t(*n - 500)].dxfName.toUtf8();
            if (isBuilt(name)) type = name;
          }
    if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB") continue;
    // The owner is the first 330 outside the 102 groups (hatches refer to boundary objects by 330
    // further on).
    const OdUInt64 owner = OdDbDxfLoad::recordOwnerHandle(rec);
    const OdDxfGroup* space = rec.find(67);
    const bool paper =
        space && std::get_if<OdInt64>(&space->value) && *std::get_if<OdInt64>(&space->value) != 0;
    if (owner && modelHandle ? owner != modelHandle : paper) continue;
    // Only kinds a class is built for count.
    if (!isBuilt(type)) continue;
    const OdDxfGroup* flags = rec.find(70);
    const auto* flagValue = flags ? std::get_if<OdInt64>(&flags->value) : nullptr;
    if (type == "POLYLINE" && oldPolylines &&
        kxtest::becomesLightweight(flagValue ? int(*flagValue) : 0))
      ++expected["LWPOLYLINE"];
    else
      ++expected[type];
  }
  std::map<std::string, std::size_t> read;
  for (const auto& [name, count] : kxdump::modelSpaceCounts(r.db.get())) read[name] = count;
  for (const auto& [name, count] : expected) EXPECT_EQ(read[name], count) << name;
}

void DxfReadCorpus::roundTripKeepsEveryField() {
  if (isInterchangeFormat(file())) return;  // not a group file
  kxdump::ReadResult first = kxdump::readFile(kernel(), path());
  ASSERT_FALSE(first.db.isNull()) << first.recoverError;
  if (holdsModelerProxies(kxdump::dump(first.db.get()))) return;
  const std::string written = writeDxfAsASaveDoes(first.db.get());
  kxdump::ReadResult second = kxdump::readBytes(kernel(), written);
  ASSERT_FALSE(second.recovered) << second.normalError;
  // The first line names the file version, which the writer raises to the current one. A file
  // of the current version keeps MSLTSCALE in its variable dictionary only: the read clears the
  // variable for files before AC1021 (maintenance 15), and when the file gave it no entry, this
  // writer (which makes no entries of its own) cannot carry the cleared value over.
  const bool msltscaleHasEntry = hasVariableEntry(first.db.get(), u"MSLTSCALE");
  auto body = [msltscaleHasEntry](const std::string& dump) {
    std::string rest = dump.substr(dump.find('\n') + 1);
    const std::size_t at = rest.find("\n$MSLTSCALE ");
    if (!msltscaleHasEntry && at != std::string::npos) rest.erase(at, rest.find('\n', at + 1) - at);
    return rest;
  };
  std::size_t droppedA = 0, droppedB = 0;
  const std::string a =
      withoutEmptyReactorLists(withoutVXTable(body(kxdump::dump(first.db.get()))), droppedA);
  const std::string b =
      withoutEmptyReactorLists(withoutVXTable(body(kxdump::dump(second.db.get()))), droppedB);
  EXPECT_EQ(droppedA, objectsWithOnlyLostReactors(first.db.get()));
  EXPECT_EQ(droppedB, objectsWithOnlyLostReactors(second.db.get()));
  if (a != b) {
    // Show the first difference only: the dumps are long.
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at);
    ADD_FAILURE() << "dumps differ at\n"
                  << a.substr(from, 300) << "\n---- read back:\n"
                  << b.substr(from, 300);
  }
}

TEST_F(DxfReadCorpus, LoadsAndLeavesOutWhatTheListSays) {
  forEveryFile(&DxfReadCorpus::loadsNormallyOrInRecoverMode);
  kxtest::checkReadCountsAgainstList("dxf-read-counts.txt", m_measured);
}
TEST_F(DxfReadCorpus, TableRecordNamesEqualTheFile) {
  forEveryFile(&DxfReadCorpus::tableRecordNamesEqualTheFile);
}
TEST_F(DxfReadCorpus, ModelSpaceHoldsEveryEntityOfTheFile) {
  forEveryFile(&DxfReadCorpus::modelSpaceHoldsEveryEntityOfTheFile);
}
TEST_F(DxfReadCorpus, RoundTripKeepsEveryField) {
  forEveryFile(&DxfReadCorpus::roundTripKeepsEveryField);
}

}  // namespace
