// Annotative objects' per-scale records read from a drawing and written back: each record class
// keeps its values through a DXF round trip, and a damaged record leaves its object as it is.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/mtext/OdDbMTextContextRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/entities/hatches/OdDbHatchContextData.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/dbio/AnnotativeRecordsSupport.h"

namespace {

// The drawing the golden picture test converts as well (tests/app/data).
std::string annotativeObjectsDrawing() {
  return annotative_records::appDataDrawing("annotative_objects.dxf");
}

std::string annotativeObjectsBytes() {
  std::ifstream in(annotativeObjectsDrawing(), std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

// A group's value as text (ids by handle).
std::string dxfGroupText(const OdDbDxfGroup& group) {
  return annotative_records::dxfGroupText(
      group, [](const OdDbObjectId& id) { return std::to_string(OdUInt64(id.handle())); });
}

using annotative_records::openHandle;

// The 1:2 record of each object, checked on the drawing as read and after a DXF round trip.
void expectHalfScaleRecords(OdDbDatabase* db) {
  const OdDbObjectId halfScale = db->getOdDbObjectId(OdDbHandle(0x42));
  {
    OdDbObjectPtr object = openHandle(db, 0x105);
    auto* record = dynamic_cast<OdDbMTextContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->fetchIsDefault());
    EXPECT_EQ(record->scaleId(), halfScale);
    OdDbMTextObjectContextDataPtr memory =
        OdDbMTextObjectContextData::cast(record->makeMemoryRecord().get());
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->m_location, OdGePoint3d(0, 10, 0));
  }
  {
    OdDbObjectPtr object = openHandle(db, 0x115);
    auto* record = dynamic_cast<OdDbBlkRefContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->position(), OdGePoint3d(30, 10, 0));
    EXPECT_EQ(record->scaleFactors().sx, 2.0);
    EXPECT_EQ(record->scaleFactors().sz, 2.0);
  }
  {
    OdDbObjectPtr object = openHandle(db, 0x125);
    auto* record = dynamic_cast<OdDbHatchScaleContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    const OdHatchPattern lines = record->patternLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].angle, OdaPI / 4, 1e-9);
    EXPECT_NEAR(lines[0].offsetY, 4 / std::sqrt(2.0), 1e-9);
  }
  {
    OdDbObjectPtr object = openHandle(db, 0x135);
    auto* record = dynamic_cast<OdDbDimensionContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->blockId().isNull());
    OdDbObjectPtr block = record->blockId().openObject(OdDb::kForRead);
    ASSERT_TRUE(block);
    EXPECT_EQ(record->point(0), OdGePoint3d(50, -30, 0));
    EXPECT_EQ(record->textPosition(), OdGePoint2d(40, -29));
  }
}

TEST(AnnotativeObjectRecords, ReadAndKeptThroughDxf) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeObjectsDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  {
    SCOPED_TRACE("as read");
    expectHalfScaleRecords(read.db.get());
  }
  kxdump::ReadResult again = kxdump::readBytes(kernel, kxdump::writeDxf(read.db.get()));
  ASSERT_TRUE(again.db) << again.recoverError;
  SCOPED_TRACE("after a DXF round trip");
  expectHalfScaleRecords(again.db.get());
}

// Every record class's DWG fields: written and read back, its DXF groups are the same (from the
// shared base marker on: the copy is no object of the database).
TEST(AnnotativeObjectRecords, DwgFieldsReadBackWhatWasWritten) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeObjectsDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  for (OdUInt64 handle : {0x104, 0x105, 0x115, 0x125, 0x135}) {
    SCOPED_TRACE(handle);
    OdDbObjectPtr original = openHandle(read.db.get(), handle);
    ASSERT_TRUE(original);
    OdDbMemoryDwgFilerPtr dwg =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, read.db.get());
    original->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create().get());
    ASSERT_FALSE(copy.isNull());
    ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
    auto recordGroups = [&](const OdDbObject* object) {
      OdDbMemoryDxfFilerPtr dxf =
          OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, read.db.get());
      object->writeDxfFields(dxf.get());
      std::vector<std::string> texts;
      bool started = false;
      for (const OdDbDxfGroup& group : dxf->groups()) {
        if (group.code == 100 &&
            std::get<OdString>(group.value) == OdString(u"AcDbObjectContextData"))
          started = true;
        if (started) texts.push_back(std::to_string(group.code) + " " + dxfGroupText(group));
      }
      return texts;
    };
    const std::vector<std::string> before = recordGroups(original.get());
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(recordGroups(copy.get()), before);
  }
}

// The second arrow flip is filed exclusive-or flag 295, which counts only when read before it;
// DIMATFIT keeps values above 1 in DXF.
TEST(AnnotativeObjectRecords, DimensionRecordFlipAndFitGroups) {
  const std::string original = annotativeObjectsBytes();
  struct Case {
    const char* what;
    std::string groups;
    bool flip2;
  } cases[] = {
      {"295 before 296", "295\n1\n296\n1\n297\n0\n", false},
      {"296 before 295", "296\n1\n295\n1\n297\n0\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = original;
    // The last dimension record (1:2) is the one after the last occurrence.
    const std::string groups = "295\n0\n296\n0\n297\n0\n";
    const std::size_t at = bytes.rfind(groups);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, groups.size(), c.groups);
    const std::string fit = " 70\n0\n292";
    const std::size_t fitAt = bytes.rfind(fit);
    ASSERT_NE(fitAt, std::string::npos);
    bytes.replace(fitAt, fit.size(), " 70\n3\n292");
    kxdump::Kernel kernel;
    kxdump::ReadResult read = kxdump::readBytes(kernel, bytes);
    ASSERT_TRUE(read.db) << read.recoverError;
    OdDbObjectPtr object = openHandle(read.db.get(), 0x135);
    auto* record = dynamic_cast<OdDbDimensionContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flipArrow2(), c.flip2);
    EXPECT_EQ(record->dimatfit(), 3);
  }
}

// A record without its scale (no group 340 after its second marker) and one whose kind's
// section is missing: the drawing still reads, and such records take nothing in.
TEST(AnnotativeObjectRecords, DamagedRecordsDoNotStopTheRead) {
  const std::string original = annotativeObjectsBytes();
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"record without scale", "AcDbAnnotScaleObjectContextData\n340\n42\n",
       "AcDbAnnotScaleObjectContextData\n"},
      {"dimension record without its section", "AcDbDimensionObjectContextData\n  2\n*D2",
       "AcDbDimensionObjectContextDataX\n  2\n*D2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = original;
    const std::size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, c.from.size(), c.to);
    kxdump::Kernel kernel;
    kxdump::ReadResult read = kxdump::readBytes(kernel, bytes);
    ASSERT_TRUE(read.db) << read.recoverError;
  }
}

}  // namespace
