// The members of a group read from DXF: an entity named twice is a member once, in the place it
// was first named.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/objects/OdDbGroup.h"

using namespace dxfread;

using DxfReadGroupMembers = DxfReadTest;

TEST_F(DxfReadGroupMembers, AnEntityNamedTwiceIsAMemberOnce) {
  Groups groups = smallDrawing();
  // The group dictionary names the group, which names the line and the circle twice each.
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("D")));
  ASSERT_NE(at, groups.end());
  at = std::find(at, groups.end(), std::make_pair(281, std::string("1")));
  ASSERT_NE(at, groups.end());
  const Groups entry = {{3, "Pair"}, {350, "E0"}};
  at = groups.insert(at + 1, entry.begin(), entry.end()) + Groups::difference_type(entry.size());
  const Groups group = {{0, "GROUP"}, {5, "E0"},   {330, "D"},  {100, "AcDbGroup"},
                        {300, "two"}, {70, "0"},   {71, "1"},   {340, "31"},
                        {340, "30"},  {340, "31"}, {340, "30"}, {340, "31"}};
  groups.insert(at, group.begin(), group.end());
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbObjectPtr object = db->getOdDbObjectId(0xE0).openObject(OdDb::kForRead);
  auto* read = dynamic_cast<OdDbGroup*>(object.get());
  ASSERT_NE(read, nullptr);
  const OdDbObjectIdArray members = read->memberIds();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0], db->getOdDbObjectId(0x31));
  EXPECT_EQ(members[1], db->getOdDbObjectId(0x30));
}

// An unnamed group without members selects nothing: the read erases it, and keeps a named one.
TEST_F(DxfReadGroupMembers, AnUnnamedEmptyGroupGoesAfterTheRead) {
  Groups groups = smallDrawing();
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("D")));
  ASSERT_NE(at, groups.end());
  at = std::find(at, groups.end(), std::make_pair(281, std::string("1")));
  ASSERT_NE(at, groups.end());
  const Groups entries = {{3, "*A1"}, {350, "E0"}, {3, "Kept"}, {350, "E1"}};
  at = groups.insert(at + 1, entries.begin(), entries.end()) +
       Groups::difference_type(entries.size());
  const Groups records = {
      {0, "GROUP"}, {5, "E0"}, {330, "D"}, {100, "AcDbGroup"}, {300, ""}, {70, "1"}, {71, "1"},
      {0, "GROUP"}, {5, "E1"}, {330, "D"}, {100, "AcDbGroup"}, {300, ""}, {70, "0"}, {71, "1"}};
  groups.insert(at, records.begin(), records.end());
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.recovered) << r.normalError;
  EXPECT_TRUE(r.db->getOdDbObjectId(0xE0).isErased());
  EXPECT_FALSE(r.db->getOdDbObjectId(0xE1).isErased());
}
