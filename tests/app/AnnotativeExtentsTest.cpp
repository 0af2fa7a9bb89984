// Zoom to extents measures a drawing before anything of it was drawn: annotative objects must
// stand there where their record of the current annotation scale puts them, filed records or
// not (tests/app/data/annotative_objects.dxf, current scale 1:2).
#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include "app/KestrixApp.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityExplode.h"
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
  }
  app.ExitInstance();
}

}  // namespace
