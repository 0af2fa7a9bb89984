// Groups of real drawings keep their names and members through a DXF write and read, and the
// viewport entity headers of an old DWG name their viewports and on states in the dump.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "DbDump.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbGroup.h"
#include "db/symboltables/OdDbDictionary.h"

namespace {

// Each group's name with its member handles, in order.
std::map<std::string, std::vector<OdUInt64>> groupsOf(OdDbDatabase* db) {
  std::map<std::string, std::vector<OdUInt64>> groups;
  OdDbObjectPtr object = db->idOfGroupDictionary(false).openObject();
  // The raw pointer stays good because the smart pointer above holds the dictionary open until the
  // function returns.
  const OdDbDictionary* dictionary = OdDbDictionary::cast(object.get()).get();
  if (!dictionary) return groups;
  for (const auto& [key, id] : dictionary->entries()) {
    OdDbGroupPtr group = OdDbGroupPtr(id.openObject());
    if (group.isNull()) continue;
    // Indexing makes the map entry at once, so a group without members still appears, with an
    // empty list.
    std::vector<OdUInt64>& members = groups[group->name().toUtf8()];
    for (const OdDbObjectId& member : group->memberIds()) members.push_back(member.handle());
  }
  return groups;
}

class GroupRoundTripCorpus : public dxfread::DxfReadTest {
 protected:
  void SetUp() override {
    KX_SKIP_WITHOUT_CORPUS();
    DxfReadTest::SetUp();
  }
};

TEST_F(GroupRoundTripCorpus, GroupsKeepTheirNamesAndMembers) {
  for (const char* drawing : {"2000/TS1.dwg", "2018/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    const std::string path = dxfread::corpusPath(drawing);
    // Skipping returns from the whole test, so the drawings after a missing one are not looked at
    // either.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << drawing << " in the corpus";
    kxdump::ReadResult first = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(first.db) << first.recoverError;
    const auto groups = groupsOf(first.db.get());
    // The count is asserted first because at() throws on a missing key.
    ASSERT_EQ(groups.count("GROUPNAME"), 1u);
    EXPECT_EQ(groups.at("GROUPNAME"), (std::vector<OdUInt64>{0x249, 0x24A}));
    for (OdUInt64 member : groups.at("GROUPNAME")) {
      OdDbObjectPtr entity = first.db->getOdDbObjectId(member).openObject();
      ASSERT_FALSE(entity.isNull());
      EXPECT_TRUE(entity->hasPersistentReactor(first.db->getOdDbObjectId(0x24B)));
    }
    // The second database is read from the bytes written out of the first, and both stay alive for
    // the comparison below.
    kxdump::ReadResult again = kxdump::readBytes(kernel(), kxdump::writeDxf(first.db.get()));
    ASSERT_TRUE(again.db) << again.recoverError;
    EXPECT_FALSE(again.recovered) << again.normalError;
    // Comparing whole maps covers the other groups too: names, member handles and member order
    // must all survive.
    EXPECT_EQ(groupsOf(again.db.get()), groups);
  }
}

TEST_F(GroupRoundTripCorpus, ViewportHeadersNameTheirViewports) {
  const std::string path = dxfread::corpusPath("2000/PolyLine2D.dwg");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no 2000/PolyLine2D.dwg in the corpus";
  kxdump::ReadResult read = kxdump::readFile(kernel(), path);
  ASSERT_TRUE(read.db) << read.recoverError;
  const std::string dump = kxdump::dump(read.db.get());
  const std::size_t at = dump.find("36B AcDbVXTableRecord owner 369");
  ASSERT_NE(at, std::string::npos);
  // The record runs from its heading to the line that starts with handle 36C. The cut falls before
  // the newline, so one is put back to let the last line match a pattern ending in a newline.
  const std::string record = dump.substr(at, dump.find("\n36C ", at) - at) + "\n";
  // The closing newline in each pattern makes the value match in full: "#0" does not match a
  // longer handle that begins with 0.
  for (const char* line : {"  2 \"1\"\n", "  290 true\n", "  338 #20F\n", "  348 #0\n"})
    EXPECT_NE(record.find(line), std::string::npos) << line << " in\n" << record;
}

}  // namespace
