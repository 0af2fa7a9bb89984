// Names an old file version had to shorten come back on every read: a layer saved as "WALLS"
// with its round-trip data is "Walls" again after a DXF read, and malformed data only warns.
#include <algorithm>

#include "DxfReadTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"

using namespace dxfread;

namespace {

// The small drawing with layer 11 stored as "WALLS", its extension dictionary 50 holding the
// round-trip xrecord 51 with `data`.
Groups drawingWithRoundTripData(const Groups& data) {
  Groups groups = smallDrawing();
  auto layer = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("11")));
  groups.insert(layer + 1, {{102, "{ACAD_XDICTIONARY"}, {360, "50"}, {102, "}"}});
  std::replace(groups.begin(), groups.end(), std::make_pair(2, std::string("Walls")), std::make_pair(2, std::string("WALLS")));
  Groups objects = {
      {0, "DICTIONARY"}, {5, "50"}, {330, "11"}, {100, "AcDbDictionary"}, {281, "1"},
      {3, "ACAD_XREC_ROUNDTRIP"}, {360, "51"},
      {0, "XRECORD"}, {5, "51"}, {330, "50"}, {100, "AcDbXrecord"}, {280, "1"},
  };
  objects.insert(objects.end(), data.begin(), data.end());
  auto end = std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end.base() - 1, objects.begin(), objects.end());
  return groups;
}

std::string layerName(OdDbDatabase* db) {
  OdDbObjectPtr layer = db->getOdDbObjectId(0x11).openObject();
  auto* record = dynamic_cast<OdDbSymbolTableRecord*>(layer.get());
  return record ? record->getName().toUtf8() : std::string();
}

}  // namespace

using OldNamesRead = DxfReadTest;

TEST_F(OldNamesRead, LongNameComesBackAndItsXrecordGoes) {
  kxdump::ReadResult r = read(dxfText(drawingWithRoundTripData({{102, "EXTNAMES"}, {1, "WALLS"}, {2, "Walls"}})));
  ASSERT_FALSE(r.recovered) << r.normalError;
  EXPECT_EQ(layerName(r.db.get()), "Walls");
  OdDbObjectPtr layer = r.db->getOdDbObjectId(0x11).openObject();
  EXPECT_TRUE(layer->xdictionaryId().isNull());
  EXPECT_TRUE(r.db->getOdDbObjectId(0x51).isErased());
  EXPECT_EQ(kxdump::tableRecordNames(r.db.get(), "LAYER"), (std::vector<std::string>{"0", "Walls"}));
}

TEST_F(OldNamesRead, MalformedRoundTripDataWarnsAndTheReadGoesOn) {
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(drawingWithRoundTripData({{102, "EXTNAMES"}, {2, "Walls"}, {1, "other"}})));
  ASSERT_FALSE(r.recovered) << r.normalError;
  EXPECT_EQ(layerName(r.db.get()), "WALLS");
  const auto& warnings = kernel().host().m_warnings;
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("Invalid ResBuf") != std::string::npos; }));
}

// The restore step over the objects as a DXF read leaves them (the round-trip data is put into
// the xrecord after the read, which is what a reader with xrecord fields hands over).
TEST_F(OldNamesRead, RestoreStepOverAReadDrawing) {
  kxdump::ReadResult r = read(dxfText(drawingWithRoundTripData({})));
  ASSERT_FALSE(r.recovered) << r.normalError;
  {
    OdDbObjectPtr object = r.db->getOdDbObjectId(0x51).openObject(OdDb::kForWrite);
    auto* xrecord = dynamic_cast<OdDbXrecord*>(object.get());
    ASSERT_NE(xrecord, nullptr);
    OdResBufPtr data = OdResBuf::newRb(102, OdString(u"EXTNAMES"));
    data->setNext(OdResBuf::newRb(1, OdString(u"WALLS")).get())->setNext(OdResBuf::newRb(2, OdString(u"Walls")).get());
    xrecord->setFromRbChain(data.get());
  }
  OdDbOldNames::restoreDatabaseAfterLoad(r.db.get(), 23, nullptr);
  EXPECT_EQ(layerName(r.db.get()), "Walls");
  EXPECT_TRUE(r.db->getOdDbObjectId(0x51).isErased());
  EXPECT_TRUE(r.db->getOdDbObjectId(0x50).isErased());
  EXPECT_EQ(kxdump::tableRecordNames(r.db.get(), "LAYER"), (std::vector<std::string>{"0", "Walls"}));
}
