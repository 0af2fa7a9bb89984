// The corpus drawings with leaders, multileaders and tolerance frames (every version, DWG and
// DXF): written as DXF the way the dump writes it and read back, each of them comes back whole,
// as many of each kind in model space and every one with the same fields.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>
#include "DbDump.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// A real as text to nine significant digits: DXF text keeps reals to what they print as.
std::string leaderTripReal(double value) {
  // The longest results, such as "-1.23456789e-308", fit well within the 32 characters.
  char text[32];
  // Values closer to zero than 1e-9 become plain 0, so rounding noise and a negative zero both
  // print as "0". Other values are rounded: 1234.56789012 gives "1234.56789".
  std::snprintf(text, sizeof text, "%.9g", std::fabs(value) < 1e-9 ? 0.0 : value);
  return text;
}

// The object's DXF groups as text lines (ids by handle).
std::vector<std::string> leaderTripGroups(const OdDbObject* object, OdDbDatabase* db) {
  // Both sides of a comparison are written through the same kind of filer at the same version, so
  // a difference in the lists comes from the objects and not from the way they were written.
  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db);
  object->writeDxfFields(dxf.get());
  std::vector<std::string> lines;
  for (const OdDbDxfGroup& group : dxf->groups()) {
    // A value of a type without a branch of its own gives an empty text, so such a group is
    // compared by its code and its place in the list alone.
    const std::string value = std::visit(
        [](const auto& v) -> std::string {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, OdString>)
            return v.toUtf8();
          else if constexpr (std::is_same_v<T, double>)
            return leaderTripReal(v);
          else if constexpr (std::is_same_v<T, OdGePoint3d>)
            return leaderTripReal(v.x) + "," + leaderTripReal(v.y) + "," + leaderTripReal(v.z);
          else if constexpr (std::is_same_v<T, OdDbObjectId>)
            return std::to_string(OdUInt64(v.handle()));
          else if constexpr (std::is_same_v<T, OdDbHandle>)
            return std::to_string(v.value());
          else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, OdInt64>)
            return std::to_string(v);
          else
            return "";
        },
        group.value);
    // Code and value share one line: code 40 with the real 0.18 gives "40 0.18". Groups keep the
    // order they were written in, so a changed order shows as a difference too.
    lines.push_back(std::to_string(group.code) + " " + value);
  }
  return lines;
}

// The leaders, multileaders and tolerance frames of model space by handle.
std::map<OdUInt64, OdDbObjectPtr> leaderTripEntities(OdDbDatabase* db) {
  std::map<OdUInt64, OdDbObjectPtr> found;
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
  // The raw pointer outlives the cast's temporary because space keeps the block record open
  // through the loop.
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(space.get());
  if (!block) return found;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->objectId().openObject(OdDb::kForRead);
    if (entity.isNull() || !entity->isA()) continue;
    // Entities are chosen by the name of their DXF record, which must match exactly; whatever else
    // stands in model space is left out of the comparison.
    const OdString kind = entity->isA()->dxfName();
    if (kind == u"LEADER" || kind == u"MULTILEADER" || kind == u"TOLERANCE")
      found[OdUInt64(it->objectId().handle())] = entity;
  }
  return found;
}

class LeaderCorpusRoundTrip : public dxfread::DxfReadTest {
 protected:
  void SetUp() override {
    // The skip covers a corpus that is missing altogether; single missing drawings are passed over
    // inside the test.
    KX_SKIP_WITHOUT_CORPUS();
    DxfReadTest::SetUp();
  }
};

// Each drawing is read, its leaders are noted by handle, and the DXF written from it is read into
// a second database. Both databases stay alive together, so that the same entity can be written
// out from each and the two lists compared.
TEST_F(LeaderCorpusRoundTrip, DumpedDxfKeepsEveryLeaderWhole) {
  const char* const drawings[] = {"r14/Leader.dwg",  "r14/Leader.dxf",  "2000/Leader.dwg",
                                  "2000/Leader.dxf", "2004/Leader.dwg", "2004/Leader.dxf",
                                  "2007/Leader.dwg", "2007/Leader.dxf", "2010/Leader.dwg",
                                  "2010/Leader.dxf", "2013/Leader.dwg", "2013/Leader.dxf",
                                  "2018/Leader.dwg", "2018/Leader.dxf", "2000/TS1.dwg",
                                  "2000/TS1.dxf",    "2018/TS1.dxf",    "2013/gh44-error.dwg"};
  int drawingsWithLeaders = 0;
  for (const char* drawing : drawings) {
    const std::string path = dxfread::corpusPath(drawing);
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(drawing);
    kxdump::ReadResult first = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(first.db) << first.recoverError;
    // The map's pointers hold the entities of the first database. Being declared after the read
    // result, the map is destroyed before it, and the same goes for the second pair below.
    const std::map<OdUInt64, OdDbObjectPtr> before = leaderTripEntities(first.db.get());
    // A drawing without any of the three kinds is neither round-tripped nor counted.
    if (before.empty()) continue;
    ++drawingsWithLeaders;
    kxdump::ReadResult second = kxdump::readBytes(kernel(), kxdump::writeDxf(first.db.get()));
    ASSERT_TRUE(second.db) << second.recoverError;
    EXPECT_FALSE(second.recovered) << second.normalError;
    const std::map<OdUInt64, OdDbObjectPtr> after = leaderTripEntities(second.db.get());
    // Equal sizes, together with finding every handle of the first map in the second, show that
    // nothing was lost and nothing was added.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [handle, entity] : before) {
      SCOPED_TRACE(handle);
      auto again = after.find(handle);
      // The search must have succeeded before its result is used below, so a missing handle ends
      // the test here.
      ASSERT_NE(again, after.end());
      // Each entity is written with the database it belongs to. Ids come out as handles, so
      // references can agree across the two databases.
      EXPECT_EQ(leaderTripGroups(again->second.get(), second.db.get()),
                leaderTripGroups(entity.get(), first.db.get()));
    }
  }
  // If the corpus is there but none of the listed drawings gave a leader, the test fails, as it
  // would otherwise pass without comparing anything.
  EXPECT_GT(drawingsWithLeaders, 0);
}

}  // namespace
