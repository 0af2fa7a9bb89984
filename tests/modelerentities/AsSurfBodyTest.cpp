// The surfacing application's bodies (ASSURFACE): their kind records and NURBS block in DWG,
// their DXF groups, what makes them proxies, and the trimming curves they draw.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "modeler/entities/surfaces/OdAsSurfBody.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using Surfacing = std::function<void(OdDbDwgFiler*)>;

// The NURBS block of the plane P(u, v) = (10u, 20v, 5), degree 1 both ways, with weights 2
// (points stored multiplied by their weights).
void writePlaneBlock(OdDbDwgFiler* filer) {
  filer->wrInt16(1);                                              // rational
  filer->wrInt16(7);                                              // word 1
  filer->wrInt16(8);                                              // word 2
  for (int count : {2, 2, 4, 4}) filer->wrInt16(OdInt16(count));  // nu, nv, ku, kv
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      filer->wrPoint3d(OdGePoint3d(20.0 * i, 40.0 * j, 10.0));
      filer->wrDouble(2.0);
    }
  for (double knot : {0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0}) filer->wrDouble(knot);
}

// A straight trimming curve of degree 1 from `from` to `to`.
void writeLine(OdDbDwgFiler* filer, OdInt16 tag, OdGePoint2d from, OdGePoint2d to) {
  for (int value : {int(tag), 2, 0, 2, 4}) filer->wrInt16(OdInt16(value));
  filer->wrPoint2d(from);
  filer->wrPoint2d(to);
  for (double knot : {0.0, 0.0, 1.0, 1.0}) filer->wrDouble(knot);
}

// Two loops of two curves each.
void writeTrimBlock(OdDbDwgFiler* filer) {
  filer->wrInt16(3);
  filer->wrDouble(0.25);
  filer->wrInt16(2);
  for (int loop = 0; loop < 2; ++loop) {
    filer->wrInt16(2);
    const double v = loop * 0.5;
    writeLine(filer, 11, OdGePoint2d(0, v), OdGePoint2d(1, v));
    writeLine(filer, 12, OdGePoint2d(1, v), OdGePoint2d(1, v + 0.5));
  }
}

// The surfacing part after the body up to the NURBS flag: block version, the three values and
// a cylinder record.
void writeCylinderHead(OdDbDwgFiler* filer) {
  filer->wrInt16(2);
  filer->wrDouble(0.5);
  filer->wrInt16(4);
  filer->wrInt16(6);
  filer->wrInt16(1);
  filer->wrPoint3d(OdGePoint3d(1, 2, 3));
  filer->wrVector3d(OdGeVector3d(0, 0, 1));
  filer->wrVector3d(OdGeVector3d(1, 0, 0));
  for (double value : {0.1, 0.2, 3.0, 4.0}) filer->wrDouble(value);
}

// The same with the NURBS flag and, when set, the NURBS and trimming blocks.
void writeCylinder(OdDbDwgFiler* filer, bool withNurbs) {
  writeCylinderHead(filer);
  filer->wrBool(withNurbs);
  if (!withNurbs) return;
  writePlaneBlock(filer);
  writeTrimBlock(filer);
}

class AsSurfBodyTest : public ModelerTest {
 protected:
  void SetUp() override {
    ModelerTest::SetUp();
    OdAsSurfBody::rxInitClass();
    db = m_host.newDatabase(true);
  }
  void TearDown() override {
    db.release();
    OdAsSurfBody::rxUninitClass();
    ModelerTest::TearDown();
  }
  // An entity read from a file's bits: the body part of a new entity followed by `surfacing`.
  OdAsSurfBodyPtr readDwg(const Surfacing& surfacing, OdResult& result, int version = OdDb::vAC32) {
    OdAsSurfBodyPtr source = OdAsSurfBody::createObject();
    // (A file up to AC1500 is refused before its body part: that part is written as a
    // current file's, since an empty body cannot be written in older formats.)
    OdStaticRxObject<OdDwgFileStreamWriter> writer(version <= OdDb::vAC14 ? OdDb::vAC32 : version);
    writer.setDatabase(db.get());
    writer.setInline(true, true);
    source->OdDbBody::writeDwgFields(&writer);
    surfacing(&writer);
    const std::vector<OdUInt8>& data = writer.main().bytes();
    OdStaticRxObject<OdDwgFileStream> reader;
    reader.setVersion(version);
    reader.setDatabase(db.get());
    reader.setIdsInline(true);
    reader.setStreams(DwgBitReader(data.data(), data.size(), version), std::nullopt, std::nullopt);
    OdAsSurfBodyPtr copy = OdAsSurfBody::createObject();
    result = copy->readDwgFields(&reader);
    return copy;
  }
  // The entity of a DXF file whose ASSURFACE record carries `groups` after its entity part;
  // null when the record was left out (a DXF record that cannot be itself is not kept).
  OdAsSurfBodyPtr readDxf(const std::string& groups) {
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n"
        "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nASSURFACE\n2\nAcAsSurfBody\n3\nAutoSurfServices\n"
        "90\n0\n280\n0\n281\n1\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nASSURFACE\n5\n2A\n100\nAcDbEntity\n8\n0\n" +
        groups + "0\nENDSEC\n0\nEOF\n";
    auto stream = OdMemoryStream::createNew();
    stream->putBytes(text.data(), OdUInt32(text.size()));
    stream->rewind();
    db = m_host.readDrawingStream(stream.get());
    if (db.isNull()) return OdAsSurfBodyPtr();
    OdDbObjectPtr object = db->getOdDbObjectId(0x2A).openObject();
    return OdAsSurfBodyPtr(dynamic_cast<OdAsSurfBody*>(object.get()));
  }
  OdDbDatabasePtr db;
};

TEST_F(AsSurfBodyTest, DwgKindRecordAndNurbsBlockReadAndComeBack) {
  OdResult result = eOk;
  OdAsSurfBodyPtr body = readDwg([](OdDbDwgFiler* f) { writeCylinder(f, true); }, result);
  ASSERT_EQ(result, eOk);
  const auto check = [](const OdAsSurfBody& entity) {
    EXPECT_EQ(entity.value40(), 0.5);
    EXPECT_EQ(entity.value71(), 4);
    EXPECT_EQ(entity.value72(), 6);
    const auto* cylinder = dynamic_cast<const OdAsAnalytic*>(entity.surfaceKind());
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(cylinder->kindCode(), OdAsSurface::kCylinder);
    EXPECT_EQ(cylinder->point, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(cylinder->reals, (std::vector<double>{0.1, 0.2, 3.0, 4.0}));
    OdGeNurbSurface surface;
    ASSERT_TRUE(entity.getNurbSurface(surface));
    EXPECT_EQ(surface.degreeInU(), 1);
    // The stored points were multiplied by their weights.
    EXPECT_EQ(surface.controlPointAt(1, 1), OdGePoint3d(10, 20, 5));
    EXPECT_EQ(surface.weightAt(0, 1), 2.0);
    std::vector<OdAsSurfBody::TrimLoop> loops;
    ASSERT_TRUE(entity.getTrimLoops(loops));
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(loops[1].size(), 2u);
    EXPECT_EQ(loops[1][1].tag, 12);
    EXPECT_EQ(loops[1][1].curve.controlPointAt(1), OdGePoint2d(1, 1));
  };
  check(*body);

  // Written and read again, the entity is the same.
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db.get());
  body->writeDwgFields(filer.get());
  filer->rewind();
  OdAsSurfBodyPtr copy = OdAsSurfBody::createObject();
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  check(*copy);
}

TEST_F(AsSurfBodyTest, TheTrimmingCurvesDrawOnTheSurfaceAndNothingElse) {
  OdResult result = eOk;
  OdAsSurfBodyPtr body = readDwg([](OdDbDwgFiler* f) { writeCylinder(f, true); }, result);
  ASSERT_EQ(result, eOk);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_TRUE(body->drawInWorld(&draw));
  const std::vector<std::string> lines = log.only({"drawPolyline"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(log.only({"drawShell", "drawPolygon", "drawNurbs"}).size(), 0u);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("drawPolyline 40 ", 0), 0u) << line;
  // The second loop's first curve runs along v = 0.5: from (0, 10, 5) to (10, 10, 5).
  EXPECT_NE(lines[2].find(KxDrawLog::point(OdGePoint3d(0, 10, 5))), std::string::npos);
  EXPECT_NE(lines[2].find(KxDrawLog::point(OdGePoint3d(10, 10, 5))), std::string::npos);
}

TEST_F(AsSurfBodyTest, WhatADwgRecordCannotHoldMakesItAProxy) {
  const struct {
    const char* what;
    Surfacing surfacing;
    int version;
    OdResult expected;
  } cases[] = {
      {"a file up to AC1500", [](OdDbDwgFiler* f) { writeCylinder(f, false); }, OdDb::vAC14,
       eMakeMeProxy},
      {"a kind record without NURBS data", [](OdDbDwgFiler* f) { writeCylinder(f, false); },
       OdDb::vAC27, eOk},
      {"block version 1",
       [](OdDbDwgFiler* f) {
         f->wrInt16(1);
         f->wrDouble(0);
         f->wrInt16(0);
         f->wrInt16(0);
         f->wrInt16(0);
       },
       OdDb::vAC32, eMakeMeProxy},
      {"kind code 6",
       [](OdDbDwgFiler* f) {
         f->wrInt16(2);
         f->wrDouble(0);
         f->wrInt16(0);
         f->wrInt16(0);
         f->wrInt16(6);
       },
       OdDb::vAC32, eMakeMeProxy},
      {"a control net far larger than the record",
       [](OdDbDwgFiler* f) {
         writeCylinderHead(f);
         f->wrBool(true);
         for (int value : {0, 0, 0, 30000, 30000, 30002, 30002}) f->wrInt16(OdInt16(value));
       },
       OdDb::vAC32, eMakeMeProxy},
      {"a weight of 0",
       [](OdDbDwgFiler* f) {
         writeCylinderHead(f);
         f->wrBool(true);
         for (int value : {1, 0, 0, 2, 2, 4, 4}) f->wrInt16(OdInt16(value));
         for (int i = 0; i < 4; ++i) {
           f->wrPoint3d(OdGePoint3d(i, i, 0));
           f->wrDouble(0.0);
         }
       },
       OdDb::vAC32, eMakeMeProxy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdResult result = eOk;
    readDwg(c.surfacing, result, c.version);
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(AsSurfBodyTest, ARevolveReadsItsListsInDwgAndDxf) {
  OdResult result = eOk;
  OdAsSurfBodyPtr body = readDwg(
      [](OdDbDwgFiler* f) {
        f->wrInt16(2);
        f->wrDouble(0);
        f->wrInt16(0);
        f->wrInt16(0);
        f->wrInt16(5);
        f->wrPoint3d(OdGePoint3d(0, 0, 0));
        f->wrVector3d(OdGeVector3d(0, 0, 1));
        f->wrDouble(0);
        f->wrDouble(3.0);
        f->wrInt16(2);
        f->wrBool(false);  // not rational: no weights
        f->wrInt16(2);
        f->wrDouble(0);
        f->wrDouble(1);
        f->wrInt16(1);
        f->wrPoint3d(OdGePoint3d(4, 5, 6));
        f->wrBool(false);
      },
      result);
  ASSERT_EQ(result, eOk);
  const auto* revolve = dynamic_cast<const OdAsRevolve*>(body->surfaceKind());
  ASSERT_NE(revolve, nullptr);
  EXPECT_EQ(revolve->knots, (std::vector<double>{0, 1}));
  EXPECT_EQ(revolve->controlPoints, std::vector<OdGePoint3d>{OdGePoint3d(4, 5, 6)});
  EXPECT_TRUE(revolve->weights.empty());

  std::string groups = "100\nAcAsSurfBody\n70\n0\n40\n0\n71\n0\n72\n0\n72\n5\n78\n3\n";
  for (int i = 0; i < 5; ++i) groups += "13\n" + std::to_string(i) + "\n23\n0\n33\n0\n";
  OdAsSurfBodyPtr fromDxf = readDxf(groups);
  ASSERT_FALSE(fromDxf.isNull());
  revolve = dynamic_cast<const OdAsRevolve*>(fromDxf->surfaceKind());
  ASSERT_NE(revolve, nullptr);
  EXPECT_EQ(
      revolve->controlPoints,
      (std::vector<OdGePoint3d>{OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)}));
}

TEST_F(AsSurfBodyTest, DxfGroupsGiveTheKindOrLeaveTheRecordOut) {
  const std::string body = "100\nAcAsSurfBody\n";
  const struct {
    const char* what;
    std::string groups;
    bool readsAsItself;
    int kind;  // -1: none
  } cases[] = {
      {"a cylinder",
       body + "70\n0\n40\n0.5\n71\n4\n72\n6\n72\n1\n10\n1\n20\n2\n30\n3\n"
              "50\n0.1\n51\n0.2\n42\n3\n44\n4\n",
       true, OdAsSurface::kCylinder},
      {"an undefined kind", body + "70\n0\n40\n0\n71\n0\n72\n0\n73\n0\n74\n7\n75\n8\n41\n9.5\n",
       true, OdAsSurface::kUndefined},
      {"no kind record", body + "70\n0\n40\n0\n71\n0\n72\n0\n", true, -1},
      {"kind code 6", body + "70\n0\n40\n0\n71\n0\n72\n0\n72\n6\n", false, -1},
      {"group 70 not 0", body + "70\n1\n40\n0\n71\n0\n72\n0\n72\n1\n", false, -1},
      {"an unexpected group", body + "70\n0\n45\n1\n71\n0\n72\n0\n72\n1\n", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdAsSurfBodyPtr entity = readDxf(c.groups);
    ASSERT_EQ(!entity.isNull(), c.readsAsItself);
    if (!c.readsAsItself) continue;
    const OdAsSurface* kind = entity->surfaceKind();
    EXPECT_EQ(kind ? kind->kindCode() : -1, c.kind);
    // The DXF form carries no NURBS block.
    OdGeNurbSurface surface;
    EXPECT_FALSE(entity->getNurbSurface(surface));
  }
  OdAsSurfBodyPtr cylinder = readDxf(cases[0].groups);
  ASSERT_FALSE(cylinder.isNull());
  EXPECT_EQ(cylinder->value71(), 4);
  EXPECT_EQ(cylinder->value72(), 6);
  const auto* record = dynamic_cast<const OdAsAnalytic*>(cylinder->surfaceKind());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->reals, (std::vector<double>{0.1, 0.2, 3.0, 4.0}));
}

}  // namespace
