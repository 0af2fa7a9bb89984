// Break data read from DXF: the record under "ACAD_BREAKDATA" of an object's extension
// dictionary with its fixed-point and object references, and the same record in the DWG bit
// stream. With KESTRIX_WRITE_FUZZ_SEEDS set to a folder the drawing is also saved there as a seed
// of the DXF fuzzers (fuzz/seeds/fuzz_dxf_load/), and the bit streams as seeds of the DWG
// fuzzer's record mode (fuzz/seeds/fuzz_dwg_reader/).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include "DwgStreamTestSupport.h"
#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "platform/kernel/OdError.h"

using namespace dxfread;

namespace {

// The small drawing's line (30) carries break data (71) with a reference of two fixed points and
// one to the circle (31); the reference count says 3, one more than the record holds.
Groups drawingWithBreakData() {
  Groups groups = smallDrawing();
  auto line = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("30")));
  const Groups xdictionary = {{102, "{ACAD_XDICTIONARY"}, {360, "70"}, {102, "}"}};
  groups.insert(line + 1, xdictionary.begin(), xdictionary.end());
  auto objectsEnd =
      std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  const Groups objects = {
      {0, "DICTIONARY"},
      {5, "70"},
      {330, "30"},
      {100, "AcDbDictionary"},
      {280, "1"},
      {3, "ACAD_BREAKDATA"},
      {360, "71"},
      {0, "BREAKDATA"},
      {5, "71"},
      {330, "70"},
      {100, "AcDbBreakData"},
      {70, "0"},
      {330, "30"},
      {90, "3"},
      {100, "AcDbBreakPointRef"},
      {71, "1"},
      {72, "0"},
      {91, "0"},
      {10, "2.0"},
      {20, "1.0"},
      {30, "0.0"},
      {11, "4.0"},
      {21, "2.0"},
      {31, "0.0"},
      {100, "AcDbBreakPointRef"},
      {71, "0"},
      {72, "0"},
      {91, "0"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {11, "0.0"},
      {21, "0.0"},
      {31, "0.0"},
      {331, "31"},
      {73, "1"},
      {92, "7"},
  };
  groups.insert(objectsEnd.base() - 1, objects.begin(), objects.end());
  return groups;
}

class BreakDataRead : public DxfReadTest {};

}  // namespace

TEST_F(BreakDataRead, ReferencesComeBackAndTheCountIsOnlyAHint) {
  const std::string text = dxfText(drawingWithBreakData());
  if (const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS"))
    std::ofstream(std::string(seeds) + "/break_data.dxf", std::ios::binary) << text;
  kxdump::ReadResult r = read(text);
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr line = r.db->getOdDbObjectId(0x30).openObject();
  OdDbBreakDataPtr data = odDbBreakDataOf(line.get());
  ASSERT_FALSE(data.isNull());
  EXPECT_EQ(data->fetchDimensionId(), line->selfId());
  const std::vector<OdDbBreakPointRefPtr> refs = data->fetchPointArray();
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0]->point2(), OdGePoint3d(4, 2, 0));
  EXPECT_EQ(refs[1]->referencedObject(), r.db->getOdDbObjectId(0x31));
}

// The record in the bit stream of 2007, 2010 and 2018 reads back whole; cut short it fails
// cleanly. The seeds are the fuzzer's record mode: 'M', the version's place, kind 4, the bits.
TEST_F(BreakDataRead, BitStreamFormReadsBackAndACutOneFails) {
  kxdump::ReadResult r = read(dxfText(drawingWithBreakData()));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr line = r.db->getOdDbObjectId(0x30).openObject();
  OdDbBreakDataPtr original = odDbBreakDataOf(line.get());
  ASSERT_FALSE(original.isNull());
  const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS");
  const int versions[] = {OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};
  for (int place = 0; place < 3; ++place) {
    const int version = versions[place];
    SCOPED_TRACE(version);
    const auto [bytes, bits] = dwgstream::writeRecordBits(*original, version);

    OdDbBreakDataPtr copy;
    ASSERT_EQ(dwgstream::readRecordBits(bytes, bits, version, r.db.get(), copy), eOk);
    EXPECT_EQ(copy->fetchDimensionId(), line->selfId());
    const std::vector<OdDbBreakPointRefPtr> refs = copy->fetchPointArray();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->point1(), OdGePoint3d(2, 1, 0));
    EXPECT_EQ(refs[0]->point2(), OdGePoint3d(4, 2, 0));
    EXPECT_EQ(refs[1]->referencedObject(), r.db->getOdDbObjectId(0x31));

    dwgstream::expectCutRecordsFail<OdDbBreakData>(bytes, bits, version, r.db.get());
    if (seeds)
      dwgstream::writeRecordSeed(
          std::string(seeds) + "/break_data_" + std::to_string(version) + ".bin", place, 4, bytes);
  }
}
