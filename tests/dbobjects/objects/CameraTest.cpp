// The camera entity: its defaults and file forms, the glyph's size and frame, the frustum of a
// highlighted camera, and the settings that keep the glyph out of a picture.
#include <string>
#include <vector>
#include "../entities/EntityDrawTestSupport.h"
#include "db/objects/views/OdDbCamera.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/RecordingGeometry.h"

namespace {

class CameraTest : public DbDrawContextTest {
 protected:
  // A camera in model space at (0,0,-10) looking at the origin, its data as its view gives them.
  OdDbCameraPtr resident() {
    OdDbCameraPtr camera = OdDbCamera::createObject();
    m_db->addObjectWithOwner(camera.get(), m_db->idOfModelSpaceBlock());
    OdDbCameraImpl* s = OdDbCameraImpl::getImpl(camera.get());
    s->m_position.set(0, 0, -10);
    s->m_hasViewData = true;
    m_db->setCAMERADISPLAY(true);
    return camera;
  }
  std::vector<std::string> glyph(const OdDbCamera* camera, const std::vector<std::string>& names) {
    return drawnPrimitives(camera, names);
  }
};

TEST_F(CameraTest, DefaultsAndFileFormsCarryOnlyTheViewLink) {
  OdDbCameraPtr camera = OdDbCamera::createObject();
  const OdDbCameraImpl* s = OdDbCameraImpl::getImpl(camera.get());
  EXPECT_EQ(s->m_lensLength, 50.0);
  EXPECT_EQ(s->m_horizontalFieldOfView, 40.0);
  EXPECT_EQ(s->m_verticalFieldOfView, 30.0);
  EXPECT_TRUE(s->m_isPlottable);
  OdGeExtents3d extents;
  EXPECT_EQ(camera->computeGeometricExtents(extents), eInvalidExtents);

  OdDbCameraPtr linked = resident();
  OdDbCameraImpl::getImpl(linked.get())->m_viewId = m_db->idOfLayerTable();
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  linked->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbCameraPtr read = resident();
  EXPECT_EQ(read->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(read->viewId(), m_db->idOfLayerTable());

  // DXF holds the entity's common groups alone: no subclass of its own.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  linked->writeDxfFields(dxf.get());
  dxf->rewind();
  bool ownSubclass = false;
  while (!dxf->atEOF()) {
    const int code = dxf->nextItem();
    if (code == 100 && dxf->rdString() != OdString(u"AcDbEntity")) ownSubclass = true;
  }
  EXPECT_FALSE(ownSubclass);
}

TEST_F(CameraTest, GlyphIsTenPixelsInTheCamerasFrame) {
  OdDbCameraPtr camera = resident();
  const std::vector<std::string> lines = glyph(camera.get(), {"drawCircle", "drawPolyline"});
  ASSERT_EQ(lines.size(), 40u);  // two circles and 38 segments
  EXPECT_EQ(lines[0], "drawCircle (0,0,-10) 10 (0,0,1)");
  EXPECT_EQ(lines[1], "drawCircle (0,0,0) 10 (0,0,1)");
  // Looking along +z: up is +y, the side -x; segment 5 runs from -15 S + 13 U to 27 S + 13 U.
  EXPECT_EQ(lines[6], "drawPolyline 2 (15,13,-10) (-27,13,-10) n- m-1");
}

TEST_F(CameraTest, HighlightedCameraShowsItsFrustumAndClipping) {
  OdDbCameraPtr camera = resident();
  OdDbCameraImpl* s = OdDbCameraImpl::getImpl(camera.get());
  s->m_horizontalFieldOfView = s->m_verticalFieldOfView = 1.5707963267948966;  // 90 degrees
  const std::size_t body = glyph(camera.get(), {"drawPolyline"}).size();
  camera->highlight(true);
  // Line of sight, the target rectangle and four edges from the camera to its corners.
  std::vector<std::string> lines = glyph(camera.get(), {"drawPolyline"});
  ASSERT_EQ(lines.size(), body + 9);
  EXPECT_EQ(lines[body], "drawPolyline 2 (0,0,-10) (0,0,0) n- m-1");
  EXPECT_EQ(lines[body + 5], "drawPolyline 2 (0,0,-10) (10,-10,0) n- m-1");
  // Front clipping at the target: the edges collapse and the front rectangle lies on the target.
  s->m_frontClipOn = true;
  lines = glyph(camera.get(), {"drawPolyline"});
  EXPECT_EQ(lines.size(), body + 9);
  // A front plane behind the camera is dropped.
  s->m_frontClipDistance = 20.0;
  EXPECT_EQ(glyph(camera.get(), {"drawPolyline"}).size(), body + 9);
}

TEST_F(CameraTest, ExtentsTakeThePositionOnlyOnceTheViewGaveIt) {
  OdDbCameraPtr camera = resident();
  for (bool viewData : {true, false}) {
    OdDbCameraImpl::getImpl(camera.get())->m_hasViewData = viewData;
    KxDrawLog log;
    KxRecordingWorldDraw world(log);
    world.setRegenType(kOdGiForExtents);
    EXPECT_TRUE(camera->drawInWorld(&world));
    EXPECT_EQ(log.only({"drawPolyline"}).size(), viewData ? 1u : 0u) << viewData;
  }
}

TEST_F(CameraTest, SettingsThatKeepTheGlyphOut) {
  struct Case {
    bool display, plottable, plotting, viewData;
    OdGePoint3d position;
    bool drawn;
  };
  for (const Case& c : {Case{true, true, false, true, {0, 0, -10}, true},
                        Case{false, true, false, true, {0, 0, -10}, false},
                        Case{true, false, true, true, {0, 0, -10}, false},
                        Case{true, false, false, true, {0, 0, -10}, true},
                        Case{true, true, false, false, {0, 0, -10}, false},
                        Case{true, true, false, true, {0, 0, 1}, false},  // the view's own eye
                        Case{true, true, false, true, {0, 0, 0}, false},  // on its target
                        Case{true, true, false, true, {NAN, 0, 0}, false}}) {
    OdDbCameraPtr camera = resident();
    OdDbCameraImpl* s = OdDbCameraImpl::getImpl(camera.get());
    m_db->setCAMERADISPLAY(c.display);
    s->m_isPlottable = c.plottable;
    s->m_hasViewData = c.viewData;
    s->m_position = c.position;
    m_context.plotting = c.plotting;
    EXPECT_EQ(!glyph(camera.get(), {"drawCircle"}).empty(), c.drawn)
        << c.display << c.plottable << c.plotting << c.viewData << c.position.x << c.position.z;
  }
}

}  // namespace
