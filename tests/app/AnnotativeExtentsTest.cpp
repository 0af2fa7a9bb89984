// Zoom to extents measures a drawing before anything of it was drawn: annotative objects must
// stand there where their record of the current annotation scale puts them, filed records or
// not (tests/app/data/annotative_objects.dxf, annotative_leaders.dxf and
// annotative_attribute.dxf, current scale 1:2).
#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include "app/KestrixApp.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

TEST(AnnotativeExtents, ObjectsAsReadStandWhereTheCurrentScalePutsThem) {
  std::ostringstream out, err;
  CKestrixApp app{out, err};
  app.InitInstance({"/?"});
  {
    const std::string path =
        (std::filesystem::path(KX_TEST_DATA_DIR) / "annotative_objects.dxf").string();
    OdStreamBufPtr stream = odrxSystemServices()->createFile(
        OdString::fromUtf8(path), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db = app.converter.services.readDrawingStream(stream.get());
    ASSERT_FALSE(db.isNull());
    auto extentsOf = [&](OdUInt64 handle) {
      OdGeExtents3d extents = OdGeExtents3d::kInvalid;
      OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForRead);
      EXPECT_TRUE(odEntityFastExtents(OdDbEntity::cast(object.get()).get(), extents)) << handle;
      return extents;
    };
    // The text stands 2.5 high above (0, 0) on its own, 5 high below (0, 10) at 1:2; the flag
    // is 10 wide at (30, 0) on its own, twice as large at (30, 10).
    const OdGeExtents3d text = extentsOf(0x100);
    EXPECT_GE(text.minPoint().y, 4.9) << "multiline text";
    EXPECT_GE(text.maxPoint().y, 9.9) << "multiline text";
    EXPECT_GE(extentsOf(0x110).maxPoint().x, 49.9) << "block reference";
    // Its extents as its block's entities report them (what a zoom to the drawing's extents
    // measures) too.
    OdGeExtents3d reference;
    OdDbObjectPtr flag = db->getOdDbObjectId(OdDbHandle(0x110)).openObject(OdDb::kForRead);
    ASSERT_EQ(OdDbEntity::cast(flag.get())->geometricExtents(reference), eOk);
    EXPECT_GE(reference.maxPoint().x, 49.9) << "block reference";
  }
  app.ExitInstance();
}

}  // namespace
// The attribute of an annotative block's reference stands where its own record of the current
// scale puts it (tests/app/data/annotative_attribute.dxf, current scale 1:2): 5 high at
// (0, 24), above the post the reference's record makes 10 to 22 high.
TEST(AnnotativeExtents, AnAttributeStandsWhereItsRecordOfTheCurrentScalePutsIt) {
  std::ostringstream out, err;
  CKestrixApp app{out, err};
  app.InitInstance({"/?"});
  {
    const std::string path =
        (std::filesystem::path(KX_TEST_DATA_DIR) / "annotative_attribute.dxf").string();
    OdStreamBufPtr stream = odrxSystemServices()->createFile(
        OdString::fromUtf8(path), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db = app.converter.services.readDrawingStream(stream.get());
    ASSERT_FALSE(db.isNull());
    OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(0x100)).openObject(OdDb::kForRead);
    OdGeExtents3d extents;
    ASSERT_EQ(OdDbEntity::cast(object.get())->geometricExtents(extents), eOk);
    EXPECT_NEAR(extents.minPoint().y, 10.0, 1e-6) << "the post's foot at 1:2";
    EXPECT_GT(extents.maxPoint().y, 25.0) << "the attribute above the post at 1:2";
  }
  app.ExitInstance();
}

namespace {

// The multileader, tolerance frame and leader of tests/app/data/annotative_leaders.dxf (current
// scale 1:2) stand where their 1:2 records put them: the multileader's text up at (10, 15), the
// frame at (30, 15) twice its own size (its box corners too), the leader's path through
// (80, 20).
TEST(AnnotativeExtents, LeadersAndFramesStandWhereTheCurrentScalePutsThem) {
  std::ostringstream out, err;
  CKestrixApp app{out, err};
  app.InitInstance({"/?"});
  {
    const std::string path =
        (std::filesystem::path(KX_TEST_DATA_DIR) / "annotative_leaders.dxf").string();
    OdStreamBufPtr stream = odrxSystemServices()->createFile(
        OdString::fromUtf8(path), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db = app.converter.services.readDrawingStream(stream.get());
    ASSERT_FALSE(db.isNull());
    auto open = [&](OdUInt64 handle) {
      return OdDbEntity::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject().get());
    };
    auto fastExtents = [&](OdUInt64 handle) {
      OdGeExtents3d extents = OdGeExtents3d::kInvalid;
      EXPECT_TRUE(odEntityFastExtents(open(handle).get(), extents)) << handle;
      return extents;
    };
    EXPECT_GE(fastExtents(0x100).maxPoint().y, 15.0) << "multileader";
    const OdGeExtents3d frame = fastExtents(0x110);
    EXPECT_NEAR(frame.minPoint().y, 10.0, 1e-6) << "tolerance frame";
    EXPECT_NEAR(frame.maxPoint().y, 20.0, 1e-6) << "tolerance frame";
    std::vector<OdGePoint3d> corners;
    OdDbFcf::cast(open(0x110).get())->boxCorners(nullptr, corners);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].y - corners[3].y, 10.0, 1e-6) << "twice the frame's 5 high row";
    EXPECT_NEAR(corners[0].y, 20.0, 1e-6);
    OdGeExtents3d leader;
    ASSERT_EQ(open(0x120)->geometricExtents(leader), eOk);
    EXPECT_EQ(leader.maxPoint(), OdGePoint3d(90, 20, 0)) << "leader";
    EXPECT_EQ(fastExtents(0x120).maxPoint().y, 20.0) << "leader";
  }
  app.ExitInstance();
}

}  // namespace
