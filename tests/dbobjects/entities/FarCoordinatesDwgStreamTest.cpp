// Coordinates of survey drawings, 1e5 to 1e10 from the origin, through the DWG file streams: a
// line's end and a lightweight polyline's later vertices are kept relative to the point before
// them (patched bytes of it), so neighbours that share high bytes, that share none and that are
// equal must each come back bit for bit, as must widths and bulges beside them.
#include <cstring>
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbcore/DwgRecordReading.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class FarCoordinatesDwgStream : public DbNewDatabaseTest {
 protected:
  template <class Ptr>
  Ptr inModelSpace(Ptr entity) {
    m_db->addObjectWithOwner(entity.get(), m_db->idOfModelSpaceBlock());
    return entity;
  }
  // `entity` written to the file streams of `version` and read into `copy`.
  void roundTrip(const OdDbObject* entity, OdDbObject* copy, int version) {
    OdStaticRxObject<OdDwgFileStreamWriter> w(version);
    w.setDatabase(m_db.get());
    entity->writeDwgFields(&w);
    OdDbHandleIds ids(m_db.get());
    OdStaticRxObject<OdDwgFileStream> r;
    readWrittenRecord(r, w, m_db.get(), ids);
    ASSERT_EQ(copy->readDwgFields(&r), eOk);
    EXPECT_LT(r.main().bitsLeft(), 8u);
  }
};

const int kVersions[] = {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC24, OdDb::vAC32};

}  // namespace

TEST_F(FarCoordinatesDwgStream, LineEndsComeBackBitForBit) {
  struct Ends {
    OdGePoint3d start, end;
  };
  const Ends cases[] = {
      {{6543210.123456789, 1234567.987654321, 0}, {6543210.123456788, 1234599.5, 12.25}},
      {{-9.87654321e9, 3.3e9, 0}, {9.87654321e9, -3.3e9, 0}},  // nothing shared
      {{1e8, 1e8, 0}, {1e8, 1e8 + 0.001, 0}},
      {{4.5e6, 5.9e6, 7.0}, {4.5e6, 5.9e6, 7.0}},  // equal ends
  };
  for (const int version : kVersions) {
    for (const Ends& c : cases) {
      SCOPED_TRACE(testing::Message() << version << " " << c.start.x << " " << c.end.y);
      OdDbLinePtr line = inModelSpace(OdDbLine::createObject());
      line->setStartPointValue(c.start);
      line->setEndPointValue(c.end);
      OdDbLinePtr copy = inModelSpace(OdDbLine::createObject());
      roundTrip(line.get(), copy.get(), version);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sameBits(copy->startPointValue()[i], c.start[i])) << i;
        EXPECT_TRUE(sameBits(copy->endPointValue()[i], c.end[i])) << i;
      }
    }
  }
}

TEST_F(FarCoordinatesDwgStream, PolylineVerticesWidthsAndBulgesComeBackBitForBit) {
  const OdGePoint2d points[] = {{6543210.5, 7.6543210987e6},
                                {6543210.5000001, 7.6543210987e6},  // low bytes differ
                                {6543290.25, 7.6543310987e6},       // middle bytes too
                                {-2.5e9, 8.75e9},                   // nothing shared
                                {-2.5e9, 8.75e9}};                  // the same point again
  for (const int version : kVersions) {
    SCOPED_TRACE(version);
    OdDbPolylinePtr polyline = inModelSpace(OdDbPolyline::createObject());
    for (unsigned i = 0; i < std::size(points); ++i)
      polyline->insertVertex(i, points[i], i % 2 ? -0.41421356 : 0.0, 0.5 * i, 0.25 * i);
    polyline->setElevation(123.456);
    OdDbPolylinePtr copy = inModelSpace(OdDbPolyline::createObject());
    roundTrip(polyline.get(), copy.get(), version);
    ASSERT_EQ(copy->vertexCount(), std::size(points));
    EXPECT_TRUE(sameBits(copy->elevation(), 123.456));
    for (unsigned i = 0; i < std::size(points); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(sameBits(copy->point2dAt(i).x, points[i].x));
      EXPECT_TRUE(sameBits(copy->point2dAt(i).y, points[i].y));
      EXPECT_TRUE(sameBits(copy->bulgeAt(i), polyline->bulgeAt(i)));
      double start = 0, end = 0;
      copy->widthsAt(i, start, end);
      EXPECT_TRUE(sameBits(start, 0.5 * i));
      EXPECT_TRUE(sameBits(end, 0.25 * i));
    }
  }
}
