// A position marker read from a DXF file: its label comes from the groups embedded in its record
// and the entity after it is read as its own.
#include "DxfReadTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbGeoPositionMarker.h"

using namespace dxfread;

namespace {

// Builds DXF text holding a position marker followed by a line, reads it through the fixture
// inherited from DxfReadTest, and looks both objects up by handle. drawingWithMarker supplies the
// groups and the test turns them into text, so handles 40 and 41 written there are the ones opened
// as 0x40 and 0x41. The marker and its embedded label share group codes but carry different
// values, so a value that lands in the wrong object fails a comparison.
class GeoPositionMarkerRead : public DxfReadTest {};

Groups drawingWithMarker() {
  Groups groups = smallDrawing();
  // The base drawing declares AC1015; its version string is raised so that the marker record is
  // read under AC1032.
  for (auto& group : groups)
    if (group.second == "AC1015") group.second = "AC1032";
  // Codes 10, 40 and 1 occur on both sides of group 101. Before it the x position is 1.0 and the
  // text "kept"; after it, in the label, they are 9.0 and "Tower".
  const Groups entities = {{0, "POSITIONMARKER"},
                           {5, "40"},
                           {330, "1F"},
                           {100, "AcDbEntity"},
                           {8, "0"},
                           {62, "1"},
                           {100, "AcDbGeoPositionMarker"},
                           {90, "0"},
                           {10, "1.0"},
                           {20, "2.0"},
                           {30, "0.0"},
                           {40, "3.0"},
                           {1, "kept"},
                           {40, "0.5"},
                           {290, "1"},
                           {280, "0"},
                           {290, "1"},
                           {101, "Embedded Object"},
                           {100, "AcDbEntity"},
                           {8, "0"},
                           {100, "AcDbMText"},
                           {10, "9.0"},
                           {20, "2.0"},
                           {30, "0.0"},
                           {40, "2.5"},
                           {71, "4"},
                           {1, "Tower"},
                           {0, "LINE"},
                           {5, "41"},
                           {330, "1F"},
                           {100, "AcDbEntity"},
                           {8, "0"},
                           {100, "AcDbLine"},
                           {10, "0.0"},
                           {20, "0.0"},
                           {30, "0.0"},
                           {11, "1.0"},
                           {21, "0.0"},
                           {31, "0.0"}};
  // ENDSEC closes other sections as well, so the search for it starts at the ENTITIES name.
  auto at = std::find(groups.begin(), groups.end(), std::pair<int, std::string>{2, "ENTITIES"});
  groups.insert(std::find(at, groups.end(), std::pair<int, std::string>{0, "ENDSEC"}),
                entities.begin(), entities.end());
  return groups;
}

TEST_F(GeoPositionMarkerRead, LabelComesFromTheEmbeddedGroups) {
  kxdump::ReadResult r = read(dxfText(drawingWithMarker()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbGeoPositionMarkerPtr marker =
      OdDbGeoPositionMarker::cast(db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(marker.isNull());
  EXPECT_EQ(marker->position(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(marker->radius(), 3.0);
  EXPECT_EQ(marker->text(), OdString(u"kept"));
  EXPECT_TRUE(marker->enableFrameText());
  OdDbMTextPtr label = marker->mtext();
  ASSERT_FALSE(label.isNull());
  EXPECT_EQ(label->contents(), OdString(u"Tower"));
  EXPECT_EQ(label->location(), OdGePoint3d(9, 2, 0));
  EXPECT_EQ(label->layerId(), db->idOfLayerZero());
  EXPECT_EQ(OdDbGeoPositionMarkerImpl::getImpl(marker.get())->m_labelAttachment, 3);
  // The line opening under its own handle shows that the embedded groups stopped at its group 0.
  EXPECT_FALSE(OdDbLine::cast(db->getOdDbObjectId(0x41).openObject().get()).isNull());
}

}  // namespace
