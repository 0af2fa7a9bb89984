// Where the DXF read puts entities of files other writers made: the ENTITIES section decides
// between model and paper space whatever block record an entity's group 330 names, an entity
// that joins another container than the file said names that container as its owner, and a
// linetype name in a file without LTYPE table keeps the entity and its geometry. ASCII and
// binary files alike.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include "DxfReadTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"

using namespace dxfread;

namespace {

struct Encoding {
  const char* name;
  std::string (*encode)(const Groups&);
};
const Encoding kEncodings[] = {
    {"ASCII", [](const Groups& g) { return dxfText(g); }},
    {"binary", [](const Groups& g) { return dxfBinary(g); }},
    {"binary, one-byte codes", [](const Groups& g) { return dxfBinary(g, true); }},
};

OdUInt64 ownerHandleOf(OdDbDatabase* db, OdUInt64 handle) {
  const OdDbObjectId id = db->getOdDbObjectId(handle);
  return id.isNull() ? 0 : id.stub()->owner().handle();
}

std::vector<OdUInt64> listed(const OdDbObjectId& block) {
  std::vector<OdUInt64> handles;
  OdDbObjectPtr object = block.openObject();
  auto* record = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!record) return handles;
  for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step())
    handles.push_back(it->objectId().handle());
  return handles;
}

OdDbObjectId blockNamed(OdDbDatabase* db, const char* name) {
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  const OdDbRecordTable* table = odDbRecordTable(tableObject.get());
  return table ? table->recordId(OdString(name)) : OdDbObjectId();
}

// Every entity a block lists names that block as its owner.
void expectListsNameTheirOwners(OdDbDatabase* db) {
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
  ASSERT_NE(table, nullptr);
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    for (OdUInt64 entity : listed(it->getRecordId()))
      EXPECT_EQ(ownerHandleOf(db, entity), it->getRecordId().handle()) << "entity " << std::hex << entity;
  }
}

Groups replacedAll(Groups groups, int code, const std::string& from, const std::string& to) {
  for (auto& g : groups)
    if (g.first == code && g.second == from) g.second = to;
  return groups;
}

// The drawing's groups with one table left out.
Groups withoutTable(Groups groups, const std::string& name) {
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(2, name));
  auto table = at - 1;
  auto end = std::find(at, groups.end(), std::make_pair(0, std::string("ENDTAB")));
  groups.erase(table, end + 1);
  return groups;
}

Groups insertedAfter(Groups groups, const std::pair<int, std::string>& anchor,
                     const Groups& extra) {
  auto at = std::find(groups.begin(), groups.end(), anchor);
  groups.insert(at + 1, extra.begin(), extra.end());
  return groups;
}

// The small drawing with a paper-space line (32) in ENTITIES and a block "DOOR" (record 40)
// whose line (43) names a block record the file does not have.
Groups drawingWithPaperLineAndBlock() {
  Groups groups = smallDrawing();
  // clang-format off
  groups = insertedAfter(groups, {2, "ENTITIES"}, {
      {0, "LINE"}, {5, "32"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"},
      {100, "AcDbLine"}, {10, "0.0"}, {20, "0.0"}, {11, "4.0"}, {21, "4.0"}});
  groups = insertedAfter(groups, {2, "BLOCKS"}, {
      {0, "BLOCK"}, {5, "41"}, {330, "40"}, {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbBlockBegin"}, {2, "DOOR"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {3, "DOOR"}, {1, ""},
      {0, "LINE"}, {5, "43"}, {330, "77"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
      {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "0.0"},
      {0, "ENDBLK"}, {5, "42"}, {330, "40"}, {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbBlockEnd"}});
  groups = insertedAfter(groups, {2, "*Paper_Space"}, {
      {0, "BLOCK_RECORD"}, {5, "40"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"}, {2, "DOOR"}});
  // clang-format on
  return groups;
}

}  // namespace

using DxfReadPlacement = DxfReadTest;

TEST_F(DxfReadPlacement, SectionDecidesTheSpaceAndTheContainerIsTheOwner) {
  struct Case {
    const char* what;
    Groups groups;
  };
  const Groups base = drawingWithPaperLineAndBlock();
  // A writer that named the model-space record "*U" and kept its real name in extended data.
  Groups misnamed = replacedAll(base, 2, "*Model_Space", "*U");
  misnamed = replacedAll(misnamed, 3, "*Model_Space", "*U");
  misnamed = insertedAfter(misnamed, {2, "*U"}, {{1001, "ACAD"}, {1000, "*MODEL_SPACE"}});
  const Case cases[] = {
      {"as written", base},
      {"model-space record named otherwise", misnamed},
      {"no block record table: spaces made anew", withoutTable(base, "BLOCK_RECORD")},
  };
  for (const Case& c : cases) {
    for (const Encoding& e : kEncodings) {
      SCOPED_TRACE(std::string(c.what) + ", " + e.name);
      kxdump::ReadResult r = read(e.encode(c.groups));
      ASSERT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
      EXPECT_FALSE(r.recovered) << r.normalError;
      OdDbDatabase* db = r.db.get();
      const OdDbObjectId model = db->idOfModelSpaceBlock();
      const OdDbObjectId paper = db->idOfPaperSpaceBlock();
      EXPECT_EQ(listed(model), (std::vector<OdUInt64>{0x30, 0x31}));
      EXPECT_EQ(listed(paper), (std::vector<OdUInt64>{0x32}));
      EXPECT_EQ(listed(blockNamed(db, "DOOR")), (std::vector<OdUInt64>{0x43}));
      expectListsNameTheirOwners(db);
      // The line kept its geometry.
      OdDbObjectPtr line = db->getOdDbObjectId(0x30).openObject();
      ASSERT_TRUE(dynamic_cast<OdDbLine*>(line.get()));
      EXPECT_EQ(static_cast<OdDbLine*>(line.get())->endPointValue(), OdGePoint3d(10, 5, 0));
    }
  }
}

// Generators write files of ENTITIES alone. A linetype name there finds no table: the entity
// keeps its geometry, and the name resolves once the load has made the standard linetypes.
TEST_F(DxfReadPlacement, LinetypeNameWithoutLinetypeTableKeepsTheEntity) {
  const auto line = [](const char* handle, const char* linetype, bool markers) {
    Groups g = {{0, "LINE"}};
    if (markers) g.insert(g.end(), {{5, handle}, {100, "AcDbEntity"}});
    g.insert(g.end(), {{8, "0"}, {6, linetype}});
    if (markers) g.push_back({100, "AcDbLine"});
    g.insert(g.end(),
             {{10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {11, "3.0"}, {21, "4.0"}, {31, "0.0"}});
    return g;
  };
  for (const bool markers : {false, true}) {
    Groups groups;
    if (markers)
      groups = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}};
    groups.insert(groups.end(), {{0, "SECTION"}, {2, "ENTITIES"}});
    for (const Groups& g : {line("30", "DASHED", markers), line("31", "CONTINUOUS", markers),
                            line("32", "BYBLOCK", markers)})
      groups.insert(groups.end(), g.begin(), g.end());
    groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    for (const Encoding& e : kEncodings) {
      SCOPED_TRACE(std::string(markers ? "R2000" : "R12") + ", " + e.name);
      kxdump::ReadResult r = read(e.encode(groups));
      ASSERT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
      EXPECT_FALSE(r.recovered) << r.normalError;
      OdDbDatabase* db = r.db.get();
      std::vector<OdDbObjectId> linetypes;
      for (OdUInt64 handle : listed(db->idOfModelSpaceBlock())) {
        OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
        auto* entity = dynamic_cast<OdDbLine*>(object.get());
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->startPointValue(), OdGePoint3d(1, 2, 0));
        EXPECT_EQ(entity->endPointValue(), OdGePoint3d(3, 4, 0));
        linetypes.push_back(entity->linetypeId());
      }
      EXPECT_EQ(linetypes,
                (std::vector<OdDbObjectId>{db->idOfByLayerLinetype(), db->idOfContinuousLinetype(),
                                           db->idOfByBlockLinetype()}));
    }
  }
}

namespace {
// Block record handle -> entity handles, as the sections of an ASCII file with handles place
// them: a BLOCK's entities in the record its group 330 names, ENTITIES by group 67.
std::map<OdUInt64, std::set<OdUInt64>> placedByFile(const std::string& bytes, OdUInt64 model,
                                                    OdUInt64 paper) {
  std::map<OdUInt64, std::set<OdUInt64>> placed;
  std::istringstream in(bytes);
  std::string codeLine, value, section, type;
  bool sectionName = false;
  OdUInt64 block = 0, handle = 0, owner = 0;
  bool paperFlag = false, inBraces = false;  // 330 inside "{ACAD_REACTORS" is no owner
  const auto finish = [&] {
    const bool sub = type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
    if (handle == 0 || sub || type.empty() || type == "BLOCK" || type == "ENDBLK") return;
    if (section == "BLOCKS" && block) placed[block].insert(handle);
    if (section == "ENTITIES") placed[paperFlag ? paper : model].insert(handle);
  };
  const auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(" \t\r"));
    s.erase(s.find_last_not_of(" \t\r") + 1);
    return s;
  };
  while (std::getline(in, codeLine) && std::getline(in, value)) {
    const int code = std::atoi(codeLine.c_str());
    value = trim(value);
    if (code == 0) {
      finish();
      if (type == "BLOCK") block = owner;
      type = value;
      handle = owner = 0;
      paperFlag = inBraces = false;
      sectionName = value == "SECTION";
      if (value == "ENDSEC" || value == "ENDBLK") block = 0;
      continue;
    }
    if (code == 2 && sectionName) section = value, sectionName = false;
    if (code == 5 && handle == 0) handle = std::strtoull(value.c_str(), nullptr, 16);
    if (code == 102) inBraces = value.rfind("{", 0) == 0;
    if (code == 330 && owner == 0 && !inBraces) owner = std::strtoull(value.c_str(), nullptr, 16);
    if (code == 67) paperFlag = std::atoi(value.c_str()) != 0;
  }
  return placed;
}
}  // namespace

// Every entity of every block of the corpus's ASCII DXF drawings with handles (R13 and later)
// is listed in the block its section puts it in, and names that block as its owner.
TEST_F(DxfReadPlacement, CorpusEntitiesLandInTheirBlocks) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << "corpus not available";
  std::size_t checked = 0;
  for (const std::string& relative : corpusDxfFiles()) {
    const std::string bytes = fileBytes(corpusPath(relative));
    if (bytes.rfind("AutoCAD Binary DXF", 0) == 0) continue;
    kxdump::ReadResult r = read(bytes);
    if (r.db.isNull()) continue;  // the format before group codes: refused by the read tests
    SCOPED_TRACE(relative);
    OdDbDatabase* db = r.db.get();
    const auto placed =
        placedByFile(bytes, db->idOfModelSpaceBlock().handle(), db->idOfPaperSpaceBlock().handle());
    for (const auto& [block, handles] : placed) {
      const std::vector<OdUInt64> list = listed(db->getOdDbObjectId(block));
      const std::set<OdUInt64> inList(list.begin(), list.end());
      for (OdUInt64 handle : handles) {
        // Records that made no object (classes this reader does not know) have no place.
        if (db->getOdDbObjectId(handle).openObject().isNull()) continue;
        EXPECT_TRUE(inList.count(handle))
            << "entity " << std::hex << handle << " not in block " << block;
        ++checked;
      }
    }
    expectListsNameTheirOwners(db);
  }
  EXPECT_GT(checked, 0u);
}
