// Named views and UCS records: their checks, their DWG and DXF forms by version, and the cameras
// that perspective views of model space get.
#include <cmath>
#include <set>
#include "../entities/EntityDrawTestSupport.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/viewports/OdDbViewTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Takes view, UCS and camera records through their setters, the memory filers, an audit and the
// camera sync, and checks the outcome through getters and, where those do not reach, impl fields.
// The filing tests write to a memory filer, rewind it and read into a new record, so a value
// unlike the default must have come through the filer. The camera tests put a view in the view
// table, close it, run odSyncViewCameras and then look for cameras in model space. Closing matters
// throughout, because the sync and later write opens need the same objects.
constexpr const char16_t* kCameraLayer = u"*temporary_system_cameras_layer";

class ViewCameraTest : public DbDrawContextTest {
 protected:
  // A perspective view of model space, 10 units above its target at the origin.
  OdDbViewTableRecordPtr addView(const OdString& name, bool perspective = true) {
    // The view comes back still open, so a caller has to release it before the sync. Its target is
    // left at the origin; a direction of (0, 0, 10) therefore puts the eye at (0, 0, 10).
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(name);
    view->setViewDirection(OdGeVector3d(0, 0, 10));
    view->setPerspectiveEnabled(perspective);
    OdDbObjectPtr table = m_db->idOfViewTable().openObject(OdDb::kForWrite);
    OdDbViewTable::cast(table.get())->add(view.get());
    return view;
  }
  std::vector<OdDbCameraPtr> modelSpaceCameras() {
    std::vector<OdDbCameraPtr> cameras;
    OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject();
    // The cast gives null for an entity of another class, which passes over it. The cameras
    // returned stay open until the caller drops the pointers.
    for (auto it = OdDbBlockTableRecord::cast(space.get())->newIterator(); !it->done(); it->step())
      if (OdDbCameraPtr camera = OdDbCamera::cast(it->entity().get())) cameras.push_back(camera);
    return cameras;
  }
  OdDbObjectId cameraLayerId() {
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject();
    return OdDbLayerTable::cast(table.get())->getAt(kCameraLayer);
  }
};

TEST_F(ViewCameraTest, SettersCheckTheirValues) {
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  EXPECT_TRUE(view->frontClipAtEye());
  view->setRenderMode(9);
  // A render mode out of range is ignored without an error, unlike a negative height, which
  // throws. Either way the former value stays.
  EXPECT_EQ(view->renderMode(), 0);
  view->setHeight(2.0);
  EXPECT_THROW(view->setHeight(-0.5), OdError);
  EXPECT_EQ(view->height(), 2.0);
  // A view without a saved UCS has none.
  OdGePoint3d origin;
  OdGeVector3d x, y;
  EXPECT_THROW(view->getUcs(origin, x, y), OdError);
  // Axis lengths do not matter, since both are brought to unit length: (2, 0, 0) comes back as (1,
  // 0, 0) and (0, 3, 0) as (0, 1, 0). The angle does matter: (1, 0, 0) and (1, 1, 0) below have a
  // dot product of 1, not 0, and are refused.
  view->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0));
  EXPECT_TRUE(view->isUcsAssociatedToView());
  view->getUcs(origin, x, y);
  EXPECT_EQ(x, OdGeVector3d::kXAxis);
  EXPECT_EQ(y, OdGeVector3d::kYAxis);
  try {
    view->setUcs(origin, OdGeVector3d(1, 0, 0), OdGeVector3d(1, 1, 0));
    ADD_FAILURE() << "axes not at right angles";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidAxis);
  }
}

// What each version keeps of a view in DWG: the render mode and the UCS from AC1015, camera
// plottable, lighting and visual style from AC1021.
TEST_F(ViewCameraTest, DwgKeepsWhatEachVersionHolds) {
  struct Case {
    // Says which values the version brings back; where a flag is false, the read must still
    // succeed and leave the new record's default.
    OdDb::DwgVersion version;
    bool renderMode, ucs, newer;
  };
  for (const Case& c :
       {Case{OdDb::vAC14, false, false, false}, Case{OdDb::vAC18, true, true, false},
        Case{OdDb::vAC32, true, true, true}}) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(u"V");
    view->setTarget(OdGePoint3d(1, 2, 3));
    view->setViewDirection(OdGeVector3d(4, 5, 6));
    view->setViewTwist(0.5);
    view->setPerspectiveEnabled(true);
    // A new view has its front clip at the eye, so only false shows that the setting was really
    // filed.
    view->setFrontClipAtEye(false);
    view->setRenderMode(3);
    view->setIsPaperspaceView(true);
    view->setUcs(OdGePoint3d(7, 8, 9), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    view->setIsCameraPlottable(true);
    view->setBrightness(12.0);
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, c.version, m_db.get());
    view->writeDwgFields(filer.get());
    filer->rewind();
    OdDbViewTableRecordPtr read = OdDbViewTableRecord::createObject();
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    EXPECT_EQ(read->target(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(read->viewDirection(), OdGeVector3d(4, 5, 6));
    EXPECT_EQ(read->viewTwist(), 0.5);
    EXPECT_TRUE(read->perspectiveEnabled());
    EXPECT_FALSE(read->frontClipAtEye());
    EXPECT_TRUE(read->isPaperspaceView());
    // A version that does not hold the render mode gives 0 rather than the 3 set above.
    EXPECT_EQ(read->renderMode(), c.renderMode ? 3 : 0) << c.version;
    EXPECT_EQ(read->isUcsAssociatedToView(), c.ucs) << c.version;
    EXPECT_EQ(read->isCameraPlottable(), c.newer) << c.version;
    EXPECT_EQ(read->brightness(), c.newer ? 12.0 : 0.0) << c.version;
  }
}

TEST_F(ViewCameraTest, DxfGroupsOfAView) {
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setName(u"V");
  view->setCenterPoint(OdGePoint2d(3, 4));
  view->setViewTwist(OdaPI / 2);
  view->setPerspectiveEnabled(true);
  view->setIsCameraPlottable(true);
  view->setIsPaperspaceView(true);
  view->setLensLength(35.0);
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  view->writeDxfFields(filer.get());
  filer->rewind();
  // Twist in degrees, the front-clip-at-eye bit inverted, a paper-space lens of 50, no UCS.
  std::set<int> codes;
  double twist = -1.0, lens = -1.0;
  int mode = -1;
  // Each turn reads a value only for the three codes of interest, with the call that fits its
  // type; nextItem moves on past the others.
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    codes.insert(code);
    if (code == 50) twist = filer->rdDouble();
    if (code == 42) lens = filer->rdDouble();
    if (code == 71) mode = filer->rdInt16();
  }
  EXPECT_DOUBLE_EQ(twist, 90.0);
  // The 35 set above is not what gets written, so the read further down cannot bring it back
  // either.
  EXPECT_EQ(lens, 50.0);
  // Perspective gives 1. The bit worth 16 means the front clip is not at the eye, and here it is,
  // so the sum stays 1 instead of 17.
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(codes.count(73), 1u);
  // Groups 110 and 79 belong to a saved UCS, which this view never received.
  EXPECT_EQ(codes.count(110) + codes.count(79), 0u);

  // The loop has used up the groups, so the filer goes back to its start before the record reads
  // them.
  filer->rewind();
  OdDbViewTableRecordPtr read = OdDbViewTableRecord::createObject();
  ASSERT_EQ(read->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(read->centerPoint(), OdGePoint2d(3, 4));
  EXPECT_NEAR(read->viewTwist(), OdaPI / 2, 1e-12);
  EXPECT_TRUE(read->perspectiveEnabled());
  EXPECT_TRUE(read->frontClipAtEye());
  EXPECT_TRUE(read->isCameraPlottable());
  EXPECT_TRUE(read->isPaperspaceView());
  EXPECT_EQ(read->lensLength(), 50.0);
}

TEST_F(ViewCameraTest, UcsRecordKeepsOrthographicOrigins) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  filer->wrString(100, u"AcDbSymbolTableRecord");
  filer->wrString(100, u"AcDbUCSTableRecord");
  filer->wrString(2, u"U");
  filer->wrPoint3d(10, OdGePoint3d(9, 9, 9));
  // Group 71 names an orthographic type and the group 13 after it gives the origin for that type,
  // so the order of the pairs matters.
  filer->wrInt16(71, 3);
  filer->wrPoint3d(13, OdGePoint3d(1, 2, 3));
  filer->wrInt16(71, 5);
  filer->wrPoint3d(13, OdGePoint3d(4, 5, 6));
  filer->wrDouble(146, 2.5);
  filer->rewind();
  OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
  ASSERT_EQ(ucs->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(ucs->orthoOriginFor(3), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(ucs->orthoOriginFor(5), OdGePoint3d(4, 5, 6));
  // Type 4 had no pair of its own and falls back to the origin of the UCS itself.
  EXPECT_EQ(ucs->orthoOriginFor(4), OdGePoint3d(9, 9, 9));

  // AC1014 keeps origin and axes only.
  for (OdDb::DwgVersion version : {OdDb::vAC14, OdDb::vAC32}) {
    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    ucs->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbUCSTableRecordPtr read = OdDbUCSTableRecord::createObject();
    ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(read->origin(), OdGePoint3d(9, 9, 9));
    const bool newer = version == OdDb::vAC32;
    EXPECT_EQ(read->elevation(), newer ? 2.5 : 0.0);
    // For AC1014 the entry for type 5 is lost, so the same call answers with the fallback (9, 9,
    // 9) instead of (4, 5, 6).
    EXPECT_EQ(read->orthoOriginFor(5), newer ? OdGePoint3d(4, 5, 6) : OdGePoint3d(9, 9, 9));
  }

  // An origin before any type names no entry.
  auto bad = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  bad->wrString(100, u"AcDbSymbolTableRecord");
  bad->wrString(100, u"AcDbUCSTableRecord");
  bad->wrPoint3d(13, OdGePoint3d(1, 2, 3));
  bad->rewind();
  // The refusal is an exception, not a returned status, so comparing the result with an error code
  // would not catch it.
  EXPECT_THROW(OdDbUCSTableRecord::createObject()->readDxfFields(bad.get()), OdError);
}

// Collects the value text of each reported error, in order, so that a test can check what was
// found and not just how many.
class ValuesAudit : public OdDbAuditInfo {
 public:
  std::vector<OdString> values;
  void printError(const OdString&, const OdString& value, const OdString&,
                  const OdString&) override {
    values.push_back(value);
  }
};

// A file's out-of-range values are reported and, when fixing, replaced by their defaults.
TEST_F(ViewCameraTest, AuditRepairsViewData) {
  OdDbViewTableRecordPtr view = addView(u"V", false);
  // The bad values go straight into the impl, past the checks of the public setters, as a read
  // could leave them.
  OdDbViewTableRecordImpl* s = OdDbViewTableRecordImpl::getImpl(view.get());
  s->m_viewHeight = 0.0;
  // Not zero, but with a length of 0.0005 too short to count as a direction.
  s->m_viewDirection = OdGeVector3d(0, 0, 0.0005);
  // 0x31 is 1 + 16 + 32, reported as 49. The repair drops only the 32 and keeps 0x11, so the valid
  // bits survive.
  s->m_viewMode = 0x31;
  s->m_viewTwist = 1e200;
  s->setPaperspaceView(true);
  s->m_lensLength = 35.0;
  // The pass without fixing has to come first and change nothing: the second one must still find
  // the same five errors, which it then repairs.
  for (bool fix : {false, true}) {
    ValuesAudit audit;
    audit.setFixErrors(fix);
    view->auditObject(&audit);
    ASSERT_EQ(audit.values.size(), 5u) << fix;
    EXPECT_EQ(audit.values[0], OdString(u"View height 0"));
    EXPECT_EQ(audit.values[2], OdString(u"View mode 49"));
    EXPECT_EQ(audit.values[4], OdString(u"Lens length 35"));
    EXPECT_EQ(audit.errorsFixed(), fix ? 5 : 0);
  }
  EXPECT_EQ(s->m_viewHeight, 1.0);
  EXPECT_EQ(s->m_viewDirection, OdGeVector3d::kZAxis);
  EXPECT_EQ(s->m_viewMode, 0x11);
  EXPECT_EQ(s->m_viewTwist, 0.0);
  EXPECT_EQ(s->m_lensLength, 50.0);
}

TEST_F(ViewCameraTest, PerspectiveViewGetsOneCameraOnItsLayer) {
  OdDbViewTableRecordPtr view = addView(u"Eye");
  view->setLensLength(50.0);
  const OdDbObjectId viewId = view->selfId();
  // The view must be closed before the sync; the id is enough to find it again.
  view.release();
  odSyncViewCameras(m_db.get());
  // The second run must find the camera made by the first and add no other, hence the single
  // camera expected below.
  odSyncViewCameras(m_db.get());
  std::vector<OdDbCameraPtr> cameras = modelSpaceCameras();
  ASSERT_EQ(cameras.size(), 1u);
  const OdDbCameraImpl* s = OdDbCameraImpl::getImpl(cameras[0].get());
  EXPECT_EQ(cameras[0]->viewId(), viewId);
  EXPECT_EQ(cameras[0]->layerId(), cameraLayerId());
  // The eye is the target plus the view direction: (0, 0, 0) + (0, 0, 10).
  EXPECT_EQ(s->m_position, OdGePoint3d(0, 0, 10));
  EXPECT_EQ(s->m_target, OdGePoint3d(0, 0, 0));
  // Both angles follow from the lens length of 50 set above, about 38.6 degrees across and 27.0
  // degrees up. Another lens length would change both.
  EXPECT_DOUBLE_EQ(s->m_horizontalFieldOfView, 2 * std::atan(0.35));
  EXPECT_DOUBLE_EQ(s->m_verticalFieldOfView, 2 * std::atan(0.24));
  OdDbObjectPtr opened = viewId.openObject();
  // The view has to know its camera as well as the camera its view; the view uses this link when
  // it gives the camera up.
  EXPECT_EQ(OdDbViewTableRecord::cast(opened.get())->camera(), cameras[0]->selfId());
  // Drawn now that it has its view's data, not said as left out.
  m_db->setCAMERADISPLAY(true);
  EXPECT_EQ(drawnPrimitives(cameras[0].get(), {"drawCircle"}).size(), 2u);

  // A view no longer perspective loses its camera.
  const OdDbObjectId cameraId = cameras[0]->selfId();
  // Both the camera and the view are still open for reading here. They are closed first, since the
  // next step writes to the view and erases the camera.
  cameras.clear();
  opened.release();
  {
    // The inner scope closes the view again before the checks. No further sync is called:
    // switching perspective off is itself enough to erase the camera.
    OdDbObjectPtr writing = viewId.openObject(OdDb::kForWrite);
    OdDbViewTableRecord::cast(writing.get())->setPerspectiveEnabled(false);
  }
  EXPECT_TRUE(cameraId.isErased());
  opened = viewId.openObject();
  EXPECT_TRUE(OdDbViewTableRecord::cast(opened.get())->camera().isNull());
  EXPECT_FALSE(opened->isMarkedErased());
}

TEST_F(ViewCameraTest, CamerasReadFromAFileFindTheirViews) {
  // As a file leaves it: perspective, no camera known yet.
  OdDbViewTableRecordPtr view = addView(u"Eye", false);
  const OdDbObjectId viewId = view->selfId();
  view.release();
  OdDbObjectPtr reading = viewId.openObject();
  // Sets the perspective bit directly in the impl, so the public setter, which also looks after
  // the view's camera, does not run.
  OdDbViewTableRecordImpl::getImpl(reading.get())->m_viewMode |= 1;
  reading.release();
  // One camera names the view, another a layer table: the first is linked and drawn, the second
  // stays out, said as not drawn.
  OdDbCameraPtr linked = OdDbCamera::createObject();
  OdDbCameraPtr stray = OdDbCamera::createObject();
  OdDbCameraImpl::getImpl(linked.get())->m_viewId = viewId;
  // A live object of the wrong class, not a null id, so the sync has to look at what the id names
  // before it takes it for a view.
  OdDbCameraImpl::getImpl(stray.get())->m_viewId = m_db->idOfLayerTable();
  {
    // The scope closes model space before the sync, which works on the same block.
    OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    auto* block = OdDbBlockTableRecord::cast(space.get()).get();
    block->appendOdDbEntity(linked.get());
    block->appendOdDbEntity(stray.get());
  }
  odSyncViewCameras(m_db.get());
  // Still two: the view takes the camera that names it instead of getting a new one, and the stray
  // is not removed.
  EXPECT_EQ(modelSpaceCameras().size(), 2u);
  // The camera was created without a position; the sync copied it from the view.
  EXPECT_EQ(OdDbCameraImpl::getImpl(linked.get())->m_position, OdGePoint3d(0, 0, 10));
  // With the display on, the missing circles of the stray camera come from its lack of a view and
  // not from the drawing's switch.
  m_db->setCAMERADISPLAY(true);
  EXPECT_FALSE(drawnPrimitives(linked.get(), {"drawCircle"}).empty());
  EXPECT_TRUE(drawnPrimitives(stray.get(), {"drawCircle"}).empty());
}

}  // namespace
