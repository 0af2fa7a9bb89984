// 2D polylines of files up to R14 become lightweight polylines after the read, as the host's
// PLINETYPE says; what a lightweight polyline cannot hold stays a 2D polyline.
#include <gtest/gtest.h>
#include <string>
#include "DbDump.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {

// One POLYLINE with two vertices (the first with a bulge) in a file of the given version; files
// from R13 on mark their classes.
std::string drawingWithPolyline(const char* version, int flags) {
  const bool marked = std::string(version) > "AC1009";
  const std::string polyline = marked ? "100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n" : "8\n0\n";
  const std::string vertex =
      marked ? "100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n" : "8\n0\n";
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(version) +
                     "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  text += "0\nPOLYLINE\n" + polyline + "66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n" +
          std::to_string(flags) + "\n";
  text += "0\nVERTEX\n" + vertex + "10\n1.0\n20\n2.0\n30\n0.0\n42\n0.5\n";
  text += "0\nVERTEX\n" + vertex + "10\n4.0\n20\n2.0\n30\n0.0\n";
  text +=
      "0\nSEQEND\n" + std::string(marked ? "100\nAcDbEntity\n" : "") + "8\n0\n0\nENDSEC\n0\nEOF\n";
  return text;
}

OdDbEntityPtr onlyModelSpaceEntity(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdDbBlockEntityIteratorPtr it = model->newIterator();
  if (it->done()) return OdDbEntityPtr();
  OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
  it->step();
  EXPECT_TRUE(it->done()) << "one entity only";
  return entity;
}

TEST(OldPolylineRead, OldFilesGiveLightweightPolylinesWhereTheyCanHoldThem) {
  struct Case {
    const char* version;
    int flags;
    int plinetype;
    bool lightweight;
  } cases[] = {
      {"AC1009", 1, 2, true},   // R12, closed
      {"AC1014", 0, 2, true},   // R14
      {"AC1009", 4, 2, false},  // spline fit: a lightweight polyline cannot hold it
      {"AC1015", 0, 2, false},  // R2000 files keep what they hold
      {"AC1009", 0, 0, false},  // PLINETYPE 0 keeps old polylines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " flags " + std::to_string(c.flags) + " PLINETYPE " +
                 std::to_string(c.plinetype));
    kxdump::Kernel kernel;
    kernel.host().setPLINETYPE(OdInt16(c.plinetype));
    kxdump::ReadResult r = kxdump::readBytes(kernel, drawingWithPolyline(c.version, c.flags));
    ASSERT_TRUE(r.db) << r.normalError << r.recoverError;
    OdDbEntityPtr entity = onlyModelSpaceEntity(r.db.get());
    ASSERT_TRUE(entity);
    if (!c.lightweight) {
      EXPECT_TRUE(OdDb2dPolyline::cast(entity.get())) << entity->isA()->name().toUtf8();
      continue;
    }
    OdDbPolylinePtr polyline = OdDbPolyline::cast(entity.get());
    ASSERT_TRUE(polyline) << entity->isA()->name().toUtf8();
    ASSERT_EQ(polyline->numVerts(), 2u);
    EXPECT_EQ(polyline->isClosed(), (c.flags & 1) != 0);
    EXPECT_DOUBLE_EQ(polyline->bulgeAt(0), 0.5);
  }
}

}  // namespace
