// Named views and UCS records read from a DXF file, and the camera a perspective view gets when
// the drawing's views are set up.
#include "DxfReadTestSupport.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

using namespace dxfread;

namespace {

class ViewCameraRead : public DxfReadTest {};

// The small drawing as an AC1032 file with a UCS (50) and a perspective view (60) whose front
// clip is on and not at the eye (71 = 1 | 2 | 16: the file sets bit 16 for "not at the eye"), a
// lens of 35 and a twist of 30 degrees.
Groups drawingWithView() {
  Groups groups = smallDrawing();
  // Matches on the value alone, whatever the group code, so no other group of the small drawing
  // may hold this text.
  for (auto& group : groups)
    if (group.second == "AC1015") group.second = "AC1032";
  // Two whole tables, each with one record that names its table as owner (4F for the UCS, 5F for
  // the view). The test opens the records by the handles 50 and 60, so these must stay free in the
  // small drawing. The numbers differ from field to field where they can, so that a mixed-up group
  // shows: the UCS origin is (1,2,3), its elevation 4, and its origin for orthographic type 1 (71)
  // is (5,6,7).
  const Groups tables = {{0, "TABLE"},
                         {2, "UCS"},
                         {5, "4F"},
                         {330, "0"},
                         {100, "AcDbSymbolTable"},
                         {70, "1"},
                         {0, "UCS"},
                         {5, "50"},
                         {330, "4F"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbUCSTableRecord"},
                         {2, "Tilted"},
                         {70, "0"},
                         {10, "1.0"},
                         {20, "2.0"},
                         {30, "3.0"},
                         {11, "0.0"},
                         {21, "1.0"},
                         {31, "0.0"},
                         {12, "0.0"},
                         {22, "0.0"},
                         {32, "1.0"},
                         {79, "0"},
                         {146, "4.0"},
                         {71, "1"},
                         {13, "5.0"},
                         {23, "6.0"},
                         {33, "7.0"},
                         {0, "ENDTAB"},
                         {0, "TABLE"},
                         {2, "VIEW"},
                         {5, "5F"},
                         {330, "0"},
                         {100, "AcDbSymbolTable"},
                         {70, "1"},
                         {0, "VIEW"},
                         {5, "60"},
                         {330, "5F"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbViewTableRecord"},
                         {2, "Eye"},
                         {70, "0"},
                         {40, "8.0"},
                         {10, "0.0"},
                         {20, "0.0"},
                         {41, "12.0"},
                         {11, "0.0"},
                         {21, "-10.0"},
                         {31, "5.0"},
                         {12, "1.0"},
                         {22, "1.0"},
                         {32, "0.0"},
                         {42, "35.0"},
                         {43, "2.0"},
                         {44, "0.0"},
                         {50, "30.0"},
                         {71, "19"},
                         {281, "0"},
                         {72, "0"},
                         {73, "1"},
                         {0, "ENDTAB"}};
  // The search for ENDSEC starts at the name TABLES, since one from the beginning would stop at
  // the end of an earlier section. Inserting before that ENDSEC puts both tables last in their
  // section.
  auto tablesEnd =
      std::find(std::find(groups.begin(), groups.end(), std::pair<int, std::string>{2, "TABLES"}),
                groups.end(), std::pair<int, std::string>{0, "ENDSEC"});
  groups.insert(tablesEnd, tables.begin(), tables.end());
  return groups;
}

TEST_F(ViewCameraRead, PerspectiveViewIsReadAndGetsItsCamera) {
  kxdump::ReadResult r = read(dxfText(drawingWithView()));
  // The groups have to pass the normal read; a drawing that only came through recovery would not
  // show that the records are well formed.
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbUCSTableRecordPtr ucs =
      OdDbUCSTableRecord::cast(db->getOdDbObjectId(0x50).openObject().get());
  ASSERT_FALSE(ucs.isNull());
  EXPECT_EQ(ucs->origin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(ucs->elevation(), 4.0);
  EXPECT_EQ(ucs->orthoOriginFor(1), OdGePoint3d(5, 6, 7));
  ucs.release();

  // The smart pointer keeps the record open while the raw pointer taken from it is in use, so the
  // raw pointer must not be used after the release below.
  OdDbObjectPtr viewObject = db->getOdDbObjectId(0x60).openObject();
  OdDbViewTableRecord* view = OdDbViewTableRecord::cast(viewObject.get()).get();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->viewDirection(), OdGeVector3d(0, -10, 5));
  EXPECT_EQ(view->target(), OdGePoint3d(1, 1, 0));
  EXPECT_EQ(view->lensLength(), 35.0);
  // The file holds the twist in degrees and the record in radians: 30 degrees is pi / 6. The
  // tolerance covers the rounding of the conversion.
  EXPECT_NEAR(view->viewTwist(), OdaPI / 6, 1e-12);
  EXPECT_TRUE(view->perspectiveEnabled());
  EXPECT_TRUE(view->frontClipEnabled());
  // The getter has the opposite sense of the file's bit: 19 has bit 16 set, so the clip is not at
  // the eye.
  EXPECT_FALSE(view->frontClipAtEye());
  EXPECT_TRUE(view->isCameraPlottable());
  // The read itself makes no camera, so the one found further down comes from the synchronization.
  EXPECT_TRUE(view->camera().isNull());
  viewObject.release();

  // The view is released before this call, so the test does not hold it open while the cameras are
  // set up.
  odSyncViewCameras(db);
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject();
  int cameras = 0;
  // The camera is an entity of model space, so it is looked for among all the entities there; the
  // cast gives null for the others, which are passed over.
  for (auto it = OdDbBlockTableRecord::cast(space.get())->newIterator(); !it->done(); it->step()) {
    OdDbCameraPtr camera = OdDbCamera::cast(it->entity().get());
    if (camera.isNull()) continue;
    ++cameras;
    const OdDbCameraImpl* s = OdDbCameraImpl::getImpl(camera.get());
    // The eye is the target plus the view direction: (1,1,0) + (0,-10,5) = (1,-9,5). The direction
    // therefore runs from the target to the eye, and its length counts.
    EXPECT_EQ(s->m_position, OdGePoint3d(1, -9, 5));
    EXPECT_EQ(s->m_lensLength, 35.0);
    EXPECT_TRUE(s->m_frontClipOn);
    EXPECT_TRUE(s->m_isPlottable);
  }
  // Without this count the test would pass with no camera at all, as the checks in the loop would
  // never run. It also catches a second camera made for the same view.
  EXPECT_EQ(cameras, 1);
}

}  // namespace
