// A polyline whose file ends its vertices without a SEQEND has one once the drawing is read.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"

using namespace dxfread;

class OwnedListRead : public DxfReadTest {};

// Polyline 40 gets vertices 41 and 42, and the next group after them is the section's ENDSEC, so
// the end marker checked below cannot come from the text.
TEST_F(OwnedListRead, APolylineWithoutSeqEndGetsOne) {
  Groups groups = smallDrawing();
  const Groups entities = {
      {0, "POLYLINE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {100, "AcDb2dPolyline"},
      {66, "1"},
      {70, "0"},
      {0, "VERTEX"},
      {5, "41"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {100, "AcDbVertex"},
      {100, "AcDb2dVertex"},
      {10, "1.0"},
      {20, "2.0"},
      {30, "0.0"},
      {0, "VERTEX"},
      {5, "42"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {100, "AcDbVertex"},
      {100, "AcDb2dVertex"},
      {10, "3.0"},
      {20, "4.0"},
      {30, "0.0"},
  };
  // Finds the section by name first, because each section closes with the same ENDSEC group and a
  // search from the start could stop at an earlier one. The insert may invalidate both iterators.
  auto section =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  auto end = std::find(section, groups.end(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end, entities.begin(), entities.end());
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;
  // Handles are hexadecimal in DXF text, so group 5 "40" is 0x40 here.
  OdDbObjectPtr polyline = r.db->getOdDbObjectId(0x40).openObject();
  ASSERT_FALSE(polyline.isNull());
  // The count covers the two vertices only; the end marker is reached through seqEndId.
  EXPECT_EQ(odDbPolylineOwnedIds(polyline.get()).size(), 2u);
  const OdDbObjectId seqEnd = odDbPolylineOwnedList(polyline.get())->seqEndId();
  OdDbObjectPtr marker = seqEnd.openObject();
  ASSERT_FALSE(marker.isNull());
  EXPECT_TRUE(marker->isKindOf(OdDbSequenceEnd::desc()));
  // The marker has to belong to the polyline itself, as the vertices do through their group 330.
  EXPECT_EQ(marker->owningObjectId(), polyline->selfId());
}
