// A VPORT record's grid, snap and UCS icon settings through a DXF read, the write of kxdump
// --again and the read back: every one of them comes back as the file gave it.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include "DxfReadTestSupport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"

using namespace dxfread;

namespace {

// The small drawing in AC1032 with one "*Active" record whose every grid, snap and icon
// setting differs from the default.
Groups drawingWithViewportRecord() {
  Groups groups = smallDrawing();
  std::replace(groups.begin(), groups.end(), std::make_pair(1, std::string("AC1015")),
               std::make_pair(1, std::string("AC1032")));
  const Groups vport = {{0, "TABLE"},
                        {2, "VPORT"},
                        {5, "8"},
                        {330, "0"},
                        {100, "AcDbSymbolTable"},
                        {70, "1"},
                        {0, "VPORT"},
                        {5, "60"},
                        {330, "8"},
                        {100, "AcDbSymbolTableRecord"},
                        {100, "AcDbViewportTableRecord"},
                        {2, "*Active"},
                        {70, "0"},
                        {10, "0.0"},
                        {20, "0.0"},
                        {11, "1.0"},
                        {21, "1.0"},
                        {12, "5.0"},
                        {22, "4.0"},
                        {13, "0.25"},  // snap base
                        {23, "0.75"},
                        {14, "0.125"},  // snap spacing
                        {24, "0.375"},
                        {15, "2.5"},  // grid spacing
                        {25, "1.5"},
                        {16, "0.0"},
                        {26, "0.0"},
                        {36, "1.0"},
                        {17, "0.0"},
                        {27, "0.0"},
                        {37, "0.0"},
                        {40, "8.0"},
                        {41, "1.5"},
                        {42, "50.0"},
                        {43, "0.0"},
                        {44, "0.0"},
                        {50, "30.0"},  // snap angle, in degrees as every angle group
                        {51, "0.0"},
                        {71, "0"},
                        {72, "1000"},
                        {73, "0"},  // fast zoom off
                        {74, "3"},  // UCS icon on and at its origin
                        {75, "1"},  // snap on
                        {76, "1"},  // grid on
                        {77, "1"},  // isometric snap
                        {78, "2"},  // the right isoplane
                        {281, "0"},
                        {65, "1"},
                        {110, "0.0"},
                        {120, "0.0"},
                        {130, "0.0"},
                        {111, "1.0"},
                        {121, "0.0"},
                        {131, "0.0"},
                        {112, "0.0"},
                        {122, "1.0"},
                        {132, "0.0"},
                        {79, "0"},
                        {146, "0.0"},
                        {60, "14"},  // adaptive, subdividing, following, bound to the limits
                        {61, "7"},   // a major line every 7
                        {0, "ENDTAB"}};
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("TABLES")));
  groups.insert(at + 1, vport.begin(), vport.end());
  return groups;
}

// The lines of one object in a dump: its heading (starting with `heading`) and its groups.
std::string recordDump(const std::string& dump, const std::string& heading) {
  std::istringstream lines(dump);
  std::string line, record;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.rfind("  ", 0) != 0) inside = line.rfind(heading, 0) == 0;
    if (inside) record += line + "\n";
  }
  return record;
}

}  // namespace

using DxfViewportRecordRoundTrip = DxfReadTest;

TEST_F(DxfViewportRecordRoundTrip, GridSnapAndIconSettingsSurviveAWriteAndReadBack) {
  kxdump::ReadResult first = read(dxfText(drawingWithViewportRecord()));
  ASSERT_FALSE(first.recovered) << first.normalError;
  kxdump::ReadResult again = read(kxdump::writeDxf(first.db.get()));
  ASSERT_FALSE(again.recovered) << again.normalError;
  for (OdDbDatabase* db : {first.db.get(), again.db.get()}) {
    SCOPED_TRACE(db == first.db.get() ? "read" : "read back");
    OdDbViewportTableRecordPtr record(db->getOdDbObjectId(0x60).openObject(OdDb::kForRead));
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(record->snapBaseValue(), OdGePoint2d(0.25, 0.75));
    EXPECT_EQ(record->snapSpacingValue(), OdGeVector2d(0.125, 0.375));
    EXPECT_EQ(record->gridSpacingValue(), OdGeVector2d(2.5, 1.5));
    EXPECT_NEAR(record->snapAngleValue(), M_PI / 6.0, 1e-12);
    EXPECT_FALSE(record->fastZoomValue());
    EXPECT_TRUE(record->ucsIconOnValue());
    EXPECT_TRUE(record->ucsIconAtOriginValue());
    EXPECT_TRUE(record->snapOnValue());
    EXPECT_TRUE(record->gridOnValue());
    EXPECT_TRUE(record->isometricSnapValue());
    EXPECT_EQ(record->snapIsoPairValue(), 2);
    EXPECT_TRUE(record->gridBoundToLimitsValue());
    EXPECT_TRUE(record->adaptiveGridValue());
    EXPECT_FALSE(record->gridSubdivisionRestrictedValue());
    EXPECT_TRUE(record->gridFollowValue());
    EXPECT_EQ(record->gridMajorValue(), 7);
  }
  // Nothing else of the record changes either: its groups are the same after the round trip.
  const std::string read = recordDump(kxdump::dump(first.db.get()), "60 ");
  EXPECT_NE(read.find("\n  61 7\n"), std::string::npos) << read;
  EXPECT_EQ(recordDump(kxdump::dump(again.db.get()), "60 "), read);
}
