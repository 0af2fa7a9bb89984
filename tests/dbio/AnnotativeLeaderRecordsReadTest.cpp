// Per-scale records of annotative multileaders, tolerance frames and leaders: read from a
// drawing, kept through DXF and DWG, moved with their objects.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGePlane.h"

namespace {

// Made by tests/app/data/make_annotative_leaders_dxf.py; the golden picture test converts it.
std::string annotativeLeadersDrawing() {
  return (std::filesystem::path(KX_TEST_DATA_DIR) / ".." / ".." / "app" / "data" /
          "annotative_leaders.dxf")
      .string();
}

OdDbObjectPtr openLeaderRecordHandle(OdDbDatabase* db, OdUInt64 handle) {
  return db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForRead);
}

// The object's DXF groups from its first subclass marker on (a copy outside the database has
// no handle or owner).
std::vector<OdDbDxfGroup> leaderRecordDxfGroups(const OdDbObject* object, OdDbDatabase* db,
                                                int version = OdDb::kDHL_CURRENT) {
  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::DwgVersion(version), db);
  object->writeDxfFields(dxf.get());
  const std::vector<OdDbDxfGroup>& all = dxf->groups();
  auto marker =
      std::find_if(all.begin(), all.end(), [](const OdDbDxfGroup& g) { return g.code == 100; });
  return std::vector<OdDbDxfGroup>(marker, all.end());
}

// The copy read back writes the same DXF groups at that version as the original.
void expectSameLeaderRecordGroups(const OdDbObject* original, const OdDbObject* copy,
                                  OdDbDatabase* db, int version) {
  const std::vector<OdDbDxfGroup> want = leaderRecordDxfGroups(original, db, version);
  const std::vector<OdDbDxfGroup> got = leaderRecordDxfGroups(copy, db, version);
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(want[i].code == got[i].code && want[i].value == got[i].value) << "group at " << i;
}

bool hasStringGroup(const std::vector<OdDbDxfGroup>& groups, int code, const char16_t* text) {
  return std::any_of(groups.begin(), groups.end(), [&](const OdDbDxfGroup& group) {
    return group.code == code && std::holds_alternative<OdString>(group.value) &&
           std::get<OdString>(group.value) == OdString(text);
  });
}

// The 1:2 records as the drawing gives them, as read and after a DXF round trip.
void expectHalfScaleLeaderRecords(OdDbDatabase* db) {
  const OdDbObjectId halfScale = db->getOdDbObjectId(OdDbHandle(0x42));
  {
    OdDbObjectPtr object = openLeaderRecordHandle(db, 0x105);
    auto* record = dynamic_cast<OdDbMLeaderContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->fetchIsDefault());
    EXPECT_EQ(record->scaleId(), halfScale);
    const OdMLeaderContext& context = record->context();
    EXPECT_EQ(context.scale, 2.0);
    EXPECT_EQ(context.textHeight, 5.0);
    EXPECT_EQ(context.arrowSize, 5.0);
    ASSERT_EQ(context.roots.size(), 1u);
    EXPECT_EQ(context.roots[0].connection, OdGePoint3d(10, 15, 0));
    ASSERT_EQ(context.roots[0].lines.size(), 1u);
    EXPECT_EQ(context.roots[0].lines[0].vertices, std::vector<OdGePoint3d>{OdGePoint3d::kOrigin});
    ASSERT_TRUE(context.hasText && context.text);
    EXPECT_EQ(context.text->contents, OdString(u"ML"));
    EXPECT_EQ(context.text->location, OdGePoint3d(17.5, 17.5, 0));
  }
  {
    OdDbObjectPtr object = openLeaderRecordHandle(db, 0x115);
    auto* record = dynamic_cast<OdDbFcfContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->location(), OdGePoint3d(30, 15, 0));
    EXPECT_EQ(record->direction(), OdGeVector3d::kXAxis);
  }
  {
    OdDbObjectPtr object = openLeaderRecordHandle(db, 0x125);
    auto* record = dynamic_cast<OdDbLeaderContextRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    const std::vector<OdGePoint3d> path = {{75, 10, 0}, {80, 20, 0}, {90, 20, 0}};
    EXPECT_EQ(record->vertices(), path);
  }
}

TEST(AnnotativeLeaderRecords, ReadAndKeptThroughDxf) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeLeadersDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  {
    SCOPED_TRACE("as read");
    expectHalfScaleLeaderRecords(read.db.get());
  }
  kxdump::ReadResult again = kxdump::readBytes(kernel, kxdump::writeDxf(read.db.get()));
  ASSERT_TRUE(again.db) << again.recoverError;
  SCOPED_TRACE("after a DXF round trip");
  expectHalfScaleLeaderRecords(again.db.get());
}

// A multileader's record files the context's groups without the wrapper the entity writes
// around its own: the "LEADER{" blocks are the same.
TEST(AnnotativeLeaderRecords, MultileaderRecordHasNoContextWrapper) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeLeadersDrawing());
  ASSERT_TRUE(read.db);
  OdDbObjectPtr record = openLeaderRecordHandle(read.db.get(), 0x104);
  OdDbObjectPtr entity = openLeaderRecordHandle(read.db.get(), 0x100);
  ASSERT_TRUE(record && entity);
  const std::vector<OdDbDxfGroup> own = leaderRecordDxfGroups(record.get(), read.db.get());
  const std::vector<OdDbDxfGroup> entityGroups = leaderRecordDxfGroups(entity.get(), read.db.get());
  EXPECT_FALSE(hasStringGroup(own, 300, u"CONTEXT_DATA{"));
  EXPECT_TRUE(hasStringGroup(own, 302, u"LEADER{"));
  EXPECT_TRUE(hasStringGroup(own, 304, u"LEADER_LINE{"));
  EXPECT_TRUE(hasStringGroup(entityGroups, 300, u"CONTEXT_DATA{"));
}

// Each record's DWG fields, at the newest version and at 2007 (before the leader lines'
// overrides and the attachment fields): written and read back, its DXF groups at that version
// are the same.
TEST(AnnotativeLeaderRecords, DwgFieldsReadBackWhatWasWritten) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeLeadersDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  for (int version : {int(OdDb::vAC32), int(OdDb::vAC21)}) {
    for (OdUInt64 handle : {0x105, 0x115, 0x125}) {
      SCOPED_TRACE(std::to_string(handle) + " at version " + std::to_string(version));
      OdDbObjectPtr original = openLeaderRecordHandle(read.db.get(), handle);
      ASSERT_TRUE(original);
      OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(
          OdDb::kFileFiler, OdDb::DwgVersion(version), read.db.get());
      original->writeDwgFields(dwg.get());
      dwg->rewind();
      OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create().get());
      ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
      expectSameLeaderRecordGroups(original.get(), copy.get(), read.db.get(), version);
    }
  }
}

// A tolerance record under a mirroring matrix has its direction negated (not mirrored); under a
// scaling by 2 its direction doubles in length, its location moves with the matrix.
TEST(AnnotativeLeaderRecords, ToleranceRecordTransform) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeLeadersDrawing());
  ASSERT_TRUE(read.db);
  OdDbObjectPtr object = read.db->getOdDbObjectId(OdDbHandle(0x115)).openObject(OdDb::kForWrite);
  auto* record = dynamic_cast<OdDbFcfContextRecord*>(object.get());
  ASSERT_NE(record, nullptr);
  record->setDirection(OdGeVector3d(1, 1, 0));
  record->transformBy(
      OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)));
  EXPECT_EQ(record->direction(), OdGeVector3d(-1, -1, 0));
  EXPECT_EQ(record->location(), OdGePoint3d(-30, 15, 0));
  record->transformBy(OdGeMatrix3d::scaling(2.0));
  EXPECT_EQ(record->direction(), OdGeVector3d(-2, -2, 0));
  EXPECT_EQ(record->location(), OdGePoint3d(-60, 30, 0));
}

// Moving an annotative multileader moves every scale's context with it; scaling it by 2
// doubles the sizes of each and marks the scale as the entity's own.
TEST(AnnotativeLeaderRecords, MultileaderTransformMovesEveryScale) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeLeadersDrawing());
  ASSERT_TRUE(read.db);
  OdDbObjectPtr object = read.db->getOdDbObjectId(OdDbHandle(0x100)).openObject(OdDb::kForWrite);
  auto* mleader = dynamic_cast<OdDbMLeader*>(object.get());
  ASSERT_NE(mleader, nullptr);
  ASSERT_EQ(mleader->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  const OdDbMLeaderImpl& impl = *OdDbMLeaderImpl::getImpl(mleader);
  EXPECT_EQ(impl.m_context.textHeight, 5.0);
  EXPECT_EQ(impl.m_context.roots[0].connection, OdGePoint3d(20, 10, 0));
  EXPECT_EQ(impl.m_context.roots[0].doglegLength, 5.0);
  EXPECT_NE(impl.m_overrideFlags & OdDbMLeaderImpl::kOverrideScaleFactor, 0u);
  const OdDbContextDataSet::Contexts* records = impl.annotationScaleRecords();
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->size(), 2u);
  const auto* half = dynamic_cast<const OdDbMLeaderObjectContextData*>((*records)[1].get());
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->context.textHeight, 10.0);
  EXPECT_EQ(half->context.roots[0].connection, OdGePoint3d(20, 30, 0));
}

// Ids of the drawing by handle.
class LeaderRecordIds : public DwgIdResolver {
 public:
  explicit LeaderRecordIds(OdDbDatabase* db) : m_db(db) {}
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType) override {
    return m_db->getOdDbObjectId(OdDbHandle(handle));
  }

 private:
  OdDbDatabase* m_db;
};

// The records in the file's bit stream (texts and ids inline, as the DWG fuzzer's record mode
// reads them), at 2007, 2010 and 2018: read back, each writes the same DXF groups. With
// KESTRIX_WRITE_FUZZ_SEEDS set to a folder, each stream is also saved there as a seed of that
// mode ('M', the version's place, the kind, the bits).
TEST(AnnotativeLeaderRecords, BitStreamFormReadsBack) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeLeadersDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS");
  const int versions[] = {OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};
  for (int place = 0; place < 3; ++place) {
    const int version = versions[place];
    for (const auto& [handle, kind] :
         {std::pair<OdUInt64, int>{0x105, 1}, {0x115, 3}, {0x125, 2}}) {
      SCOPED_TRACE(std::to_string(handle) + " at version " + std::to_string(version));
      OdDbObjectPtr original = openLeaderRecordHandle(read.db.get(), handle);
      ASSERT_TRUE(original);
      OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
      writer.setInline(true, true);
      original->writeDwgFields(&writer);
      const std::vector<OdUInt8>& bytes = writer.main().bytes();
      LeaderRecordIds ids(read.db.get());
      OdStaticRxObject<OdDwgFileStream> reader;
      DwgBitReader main(bytes.data(), bytes.size(), version, "record");
      main.setBitLimit(writer.main().bitSize());
      reader.setStreams(main, std::nullopt, std::nullopt);
      reader.setVersion(version);
      reader.setResolver(&ids);
      reader.setIdsInline(true);
      OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create().get());
      ASSERT_EQ(copy->readDwgFields(&reader), eOk);
      expectSameLeaderRecordGroups(original.get(), copy.get(), read.db.get(), version);
      if (seeds) {
        std::ofstream out(std::filesystem::path(seeds) / ("record_" + std::to_string(handle) + "_" +
                                                          std::to_string(version) + ".bin"),
                          std::ios::binary);
        const char head[3] = {'M', char(place), char(kind)};
        out.write(head, 3);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
    }
  }
}

}  // namespace
