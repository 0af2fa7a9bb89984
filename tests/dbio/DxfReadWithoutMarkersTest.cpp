// Entities of files from R13 on written without subclass markers (other programs write them so):
// each reads as the same record with its markers reads, and the read tells its host so. A record
// whose markers are present, in whatever order, is read as the markers say.
#include <algorithm>
#include <cmath>
#include <iterator>
#include "DxfReadTestSupport.h"
#include "db/annotation/text/OdDbText.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "platform/ge/OdGe.h"

using namespace dxfread;

namespace {

// smallDrawing with a block "B" (its record 50, BLOCK 51, ENDBLK 52, a LINE 53 inside) and the
// given records at the start of ENTITIES.
Groups drawingWithBlockAnd(const Groups& entities) {
  Groups groups = smallDrawing();
  const auto insertAfter = [&](const std::pair<int, std::string>& anchor, const Groups& extra) {
    auto at = std::find(groups.begin(), groups.end(), anchor);
    groups.insert(at + 1, extra.begin(), extra.end());
  };
  const auto before = [&](const std::pair<int, std::string>& anchor, std::size_t nth,
                          const Groups& extra) {
    auto at = groups.begin();
    for (std::size_t i = 0; i <= nth; ++i) at = std::find(i ? at + 1 : at, groups.end(), anchor);
    groups.insert(at, extra.begin(), extra.end());
  };
  // The block record before the block table's ENDTAB (the second table), the block after the
  // spaces' blocks.
  before({0, "ENDTAB"}, 1,
         {{0, "BLOCK_RECORD"},
          {5, "50"},
          {330, "1"},
          {100, "AcDbSymbolTableRecord"},
          {100, "AcDbBlockTableRecord"},
          {2, "B"}});
  before({0, "ENDSEC"}, 2,
         {{0, "BLOCK"},
          {5, "51"},
          {330, "50"},
          {100, "AcDbEntity"},
          {8, "0"},
          {100, "AcDbBlockBegin"},
          {2, "B"},
          {70, "0"},
          {10, "1.0"},
          {20, "2.0"},
          {30, "0.0"},
          {3, "B"},
          {1, ""},
          {0, "LINE"},
          {5, "53"},
          {330, "50"},
          {100, "AcDbEntity"},
          {8, "0"},
          {100, "AcDbLine"},
          {10, "1.0"},
          {20, "2.0"},
          {30, "0.0"},
          {11, "3.0"},
          {21, "2.0"},
          {31, "0.0"},
          {0, "ENDBLK"},
          {5, "52"},
          {330, "50"},
          {100, "AcDbEntity"},
          {8, "0"},
          {100, "AcDbBlockEnd"}});
  insertAfter({2, "ENTITIES"}, entities);
  return groups;
}

// The same drawing with every group 100 of its BLOCKS and ENTITIES records left out.
Groups withoutMarkers(const Groups& groups) {
  Groups out;
  std::string section;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& [code, value] = groups[i];
    if (code == 2 && i > 0 && groups[i - 1] == std::make_pair(0, std::string("SECTION")))
      section = value;
    if (code == 100 && (section == "BLOCKS" || section == "ENTITIES")) continue;
    out.push_back(groups[i]);
  }
  return out;
}

struct UnmarkedCase {
  const char* name;
  Groups records;
};

// Records with their markers, one class each (handles from 40), with the groups that matter to
// each class's form without markers: separate coordinates, normals, angles, second markers.
const UnmarkedCase kUnmarkedCases[] = {
    {"line",
     {{0, "LINE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {62, "3"},
      {100, "AcDbLine"},
      {39, "2.5"},
      {10, "1.0"},
      {20, "2.0"},
      {30, "3.0"},
      {11, "4.0"},
      {21, "6.0"},
      {31, "3.0"}}},
    {"point",
     {{0, "POINT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbPoint"},
      {10, "7.0"},
      {20, "8.0"},
      {30, "1.0"},
      {50, "15.0"}}},
    {"circle",
     {{0, "CIRCLE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbCircle"},
      {10, "1.0"},
      {20, "2.0"},
      {30, "0.5"},
      {40, "3.0"},
      {210, "0.0"},
      {220, "0.0"},
      {230, "-1.0"}}},
    {"arc",
     {{0, "ARC"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbCircle"},
      {10, "4.0"},
      {20, "5.0"},
      {30, "0.0"},
      {40, "2.0"},
      {100, "AcDbArc"},
      {50, "30.0"},
      {51, "200.0"}}},
    {"ellipse",
     {{0, "ELLIPSE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {100, "AcDbEllipse"},
      {10, "5.0"},
      {20, "5.0"},
      {30, "0.0"},
      {11, "3.0"},
      {21, "1.0"},
      {31, "0.0"},
      {210, "0.0"},
      {220, "0.0"},
      {230, "1.0"},
      {40, "0.5"},
      {41, "0.3"},
      {42, "2.5"}}},
    {"text",
     {{0, "TEXT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbText"},
      {10, "2.0"},
      {20, "3.0"},
      {30, "0.0"},
      {40, "1.5"},
      {1, "Hello"},
      {50, "30.0"},
      {41, "0.8"},
      {72, "1"},
      {11, "4.0"},
      {21, "3.0"},
      {31, "0.0"},
      {100, "AcDbText"},
      {73, "2"}}},
    {"multiline text",
     {{0, "MTEXT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbMText"},
      {10, "1.0"},
      {20, "9.0"},
      {30, "0.0"},
      {40, "0.5"},
      {41, "6.0"},
      {71, "5"},
      {1, "Two\\Plines"},
      {50, "10.0"}}},
    {"lightweight polyline",
     {{0, "LWPOLYLINE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbPolyline"},
      {90, "3"},
      {70, "1"},
      {43, "0.25"},
      {38, "1.5"},
      {10, "0.0"},
      {20, "0.0"},
      {10, "5.0"},
      {20, "0.0"},
      {42, "0.5"},
      {10, "5.0"},
      {20, "4.0"}}},
    {"block reference",
     {{0, "INSERT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockReference"},
      {2, "B"},
      {10, "10.0"},
      {20, "1.0"},
      {30, "0.0"},
      {41, "2.0"},
      {42, "2.0"},
      {43, "1.0"},
      {50, "45.0"}}},
    {"solid",
     {{0, "SOLID"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbTrace"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {11, "2.0"},
      {21, "0.0"},
      {31, "0.0"},
      {12, "0.0"},
      {22, "2.0"},
      {32, "0.0"},
      {13, "2.0"},
      {23, "2.0"},
      {33, "0.0"}}},
    {"3D face",
     {{0, "3DFACE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbFace"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "1.0"},
      {11, "2.0"},
      {21, "0.0"},
      {31, "1.0"},
      {12, "2.0"},
      {22, "2.0"},
      {32, "2.0"},
      {13, "0.0"},
      {23, "2.0"},
      {33, "2.0"},
      {70, "1"}}},
    {"old-style polyline",
     {{0, "POLYLINE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDb2dPolyline"},
      {66, "1"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {70, "1"},
      {0, "VERTEX"},
      {5, "41"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbVertex"},
      {100, "AcDb2dVertex"},
      {10, "1.0"},
      {20, "1.0"},
      {30, "0.0"},
      {42, "0.3"},
      {0, "VERTEX"},
      {5, "42"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbVertex"},
      {100, "AcDb2dVertex"},
      {10, "6.0"},
      {20, "1.0"},
      {30, "0.0"},
      {0, "SEQEND"},
      {5, "43"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"}}},
    {"attribute",
     {{0, "INSERT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockReference"},
      {66, "1"},
      {2, "B"},
      {10, "3.0"},
      {20, "3.0"},
      {30, "0.0"},
      {0, "ATTRIB"},
      {5, "41"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbText"},
      {10, "3.0"},
      {20, "4.0"},
      {30, "0.0"},
      {40, "0.5"},
      {1, "A-1"},
      {100, "AcDbAttribute"},
      {2, "TAG"},
      {70, "0"},
      {0, "SEQEND"},
      {5, "42"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"}}},
};

using DxfReadWithoutMarkers = DxfReadTest;

// The dump of a read, less the drawing's fingerprint (new for every read of a file without one).
std::string dumpOf(const kxdump::ReadResult& r) {
  std::string text = kxdump::dump(r.db.get());
  const std::size_t at = text.find("$FINGERPRINTGUID ");
  if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  return text;
}

TEST_F(DxfReadWithoutMarkers, EveryClassReadsAsItsRecordWithMarkers) {
  for (const UnmarkedCase& c : kUnmarkedCases) {
    SCOPED_TRACE(c.name);
    const Groups marked = drawingWithBlockAnd(c.records);
    kxdump::ReadResult withMarkers = read(dxfText(marked));
    ASSERT_TRUE(withMarkers.db) << withMarkers.normalError;
    ASSERT_FALSE(withMarkers.recovered) << withMarkers.normalError;
    kxdump::ReadResult without = read(dxfText(withoutMarkers(marked)));
    ASSERT_TRUE(without.db) << without.normalError;
    ASSERT_FALSE(without.recovered) << without.normalError;
    EXPECT_EQ(dumpOf(without), dumpOf(withMarkers));
  }
  // Every read without markers said so, none with them.
  EXPECT_EQ(
      kernel().host().m_readsRecovered,
      std::vector<std::string>(std::size(kUnmarkedCases), "records without subclass markers"));
}

// A class that reads no groups of its own without markers (a spline) would keep nothing of the
// record: it is left out, and the host is told why.
TEST_F(DxfReadWithoutMarkers, AClassWithoutThatFormIsLeftOutAndSaidSo) {
  const Groups records = {{0, "SPLINE"}, {5, "40"}, {8, "0"},  {70, "8"}, {71, "3"}, {72, "8"},
                          {73, "4"},     {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"},
                          {40, "1"},     {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                          {10, "1"},     {20, "1"}, {30, "0"}, {10, "2"}, {20, "0"}, {30, "0"},
                          {10, "3"},     {20, "1"}, {30, "0"}};
  kxdump::ReadResult r = read(dxfText(drawingWithBlockAnd(records)));
  ASSERT_TRUE(r.db) << r.normalError;
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbObjectPtr spline = r.db->getOdDbObjectId(0x40).openObject(OdDb::kForRead, true);
  EXPECT_TRUE(spline.isNull() || spline->isMarkedErased());
  const std::vector<std::string>& warnings = kernel().host().m_warnings;
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("SPLINE") != std::string::npos &&
           w.find("its class reads no groups without subclass markers") != std::string::npos;
  })) << ::testing::PrintToString(warnings);
}

// The loss the marked form made of such records: a text with no string, an ellipse a unit
// circle at the origin. Read without markers they keep their values, and the read says so.
TEST_F(DxfReadWithoutMarkers, TextAndEllipseKeepTheirValuesAndTheReadSaysSo) {
  const Groups records = {{0, "TEXT"}, {5, "40"},   {8, "0"},     {10, "2.0"},  {20, "3.0"},
                          {30, "0.0"}, {40, "1.5"}, {1, "Hello"}, {50, "30.0"}, {0, "ELLIPSE"},
                          {5, "41"},   {8, "0"},    {10, "5.0"},  {20, "6.0"},  {30, "0.0"},
                          {11, "3.0"}, {21, "0.0"}, {31, "0.0"},  {40, "-0.5"}, {41, "0.25"},
                          {42, "3.0"}};
  kxdump::ReadResult r = read(dxfText(drawingWithBlockAnd(records)));
  ASSERT_TRUE(r.db) << r.normalError;
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbObjectPtr textObject = r.db->getOdDbObjectId(0x40).openObject();
  const auto* text = dynamic_cast<const OdDbText*>(textObject.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->fetchTextString().toUtf8(), "Hello");
  EXPECT_EQ(text->fetchPosition(), OdGePoint3d(2.0, 3.0, 0.0));
  EXPECT_DOUBLE_EQ(text->fetchHeight(), 1.5);
  EXPECT_NEAR(text->fetchRotation(), OdaPI / 6.0, 1e-12);

  OdDbObjectPtr ellipseObject = r.db->getOdDbObjectId(0x41).openObject();
  const auto* ellipse = dynamic_cast<const OdDbEllipse*>(ellipseObject.get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->centerPoint(), OdGePoint3d(5.0, 6.0, 0.0));
  EXPECT_EQ(ellipse->majorAxisVector(), OdGeVector3d(3.0, 0.0, 0.0));
  // A negative ratio is the ellipse seen from below.
  EXPECT_DOUBLE_EQ(ellipse->radiusRatioValue(), 0.5);
  EXPECT_EQ(ellipse->normalVector(), OdGeVector3d(0.0, 0.0, -1.0));
  double start = 0.0, end = 0.0;
  ASSERT_EQ(ellipse->startParameter(start), eOk);
  ASSERT_EQ(ellipse->endParameter(end), eOk);
  EXPECT_DOUBLE_EQ(start, 0.25);
  EXPECT_DOUBLE_EQ(end, 3.0);

  EXPECT_EQ(kernel().host().m_readsRecovered,
            (std::vector<std::string>{"records without subclass markers"}));
}

// Markers present but out of order, or some of them missing, keep the marked form: the part
// whose marker is where its reader looks is read (with every group after it, the entity's too),
// the others keep their defaults, and the read does not call the record one without markers.
TEST_F(DxfReadWithoutMarkers, RecordsWithMarkersKeepTheMarkedForm) {
  const Groups records = {
      // The class's marker before the entity's: the ellipse reads its groups after it.
      {0, "ELLIPSE"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEllipse"},
      {10, "5.0"},
      {20, "6.0"},
      {30, "0.0"},
      {11, "3.0"},
      {21, "0.0"},
      {31, "0.0"},
      {40, "0.5"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      // The entity's marker alone: the text part is not there.
      {0, "TEXT"},
      {5, "41"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {10, "2.0"},
      {20, "3.0"},
      {30, "0.0"},
      {40, "1.5"},
      {1, "Hello"}};
  kxdump::ReadResult r = read(dxfText(drawingWithBlockAnd(records)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr ellipseObject = r.db->getOdDbObjectId(0x40).openObject();
  const auto* ellipse = dynamic_cast<const OdDbEllipse*>(ellipseObject.get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->centerPoint(), OdGePoint3d(5.0, 6.0, 0.0));
  EXPECT_EQ(ellipse->layerName().toUtf8(), "Walls");
  OdDbObjectPtr textObject = r.db->getOdDbObjectId(0x41).openObject();
  const auto* text = dynamic_cast<const OdDbText*>(textObject.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->layerName().toUtf8(), "Walls");
  EXPECT_EQ(text->fetchTextString().toUtf8(), "");
  EXPECT_TRUE(kernel().host().m_readsRecovered.empty());
}

}  // namespace
