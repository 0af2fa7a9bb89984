// The geographic location pin: where and how large it draws, how it finds and follows the
// drawing's geographic data, how a zoom of several views invalidates it, and how the model
// layout helper shows it in its views by GEOMARKERVISIBILITY.
#include <algorithm>
#include <cmath>
#include <vector>
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbGeoDataMarker.h"
#include "db/graphics/OdGsLayoutHelperImpl.h"
#include "db/objects/OdDbGeoData.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gs/OdGsCache.h"
#include "gs/OdGsModel.h"
#include "platform/kernel/OdError.h"
#include "tests/support/RecordingGeometry.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {

// A model that counts what it is told about the marker.
class MarkerModel : public OdStaticRxObject<OdGsModel> {
 public:
  void onAdded(OdGiDrawable*, OdGiDrawable*) override {}
  void onModified(OdGiDrawable* drawable, OdGiDrawable* parent) override {
    ++modified;
    lastParent = parent;
    lastDrawable = drawable;
  }
  void onErased(OdGiDrawable*, OdGiDrawable*) override {}
  void invalidate() override {}
  int modified = 0;
  OdGiDrawable* lastDrawable = nullptr;
  OdGiDrawable* lastParent = reinterpret_cast<OdGiDrawable*>(1);
};

class MarkerNode : public OdGsCache {
 public:
  explicit MarkerNode(OdGsModel* model) : m_model(model) {}
  void setDrawableNull() override {}
  OdGsModel* model() const override { return m_model; }

 private:
  OdGsModel* m_model;
};

// A view with a density a test sets, as a zoom would change it.
class ZoomedView : public RecordingViewBase {
 public:
  void pixelDensityAt(const OdGePoint3d&, OdGePoint2d& out, bool perspective) const override {
    out = density;
    askedWithPerspective = askedWithPerspective || perspective;
  }
  bool erase(OdGiDrawable* drawable) override {
    std::erase(roots, drawable);
    return true;
  }
  OdGePoint2d density{2.0, 2.0};
  mutable bool askedWithPerspective = false;
};

class GeoDataMarkerTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    context.bindDatabase(db.get(), false);
    draw.setContext(&context);
  }
  void TearDown() override {
    context.bindDatabase(nullptr, false);
    db.release();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId addGeoData(const OdGePoint3d& designPoint) {
    OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    space->createExtensionDictionary();
    OdDbDictionaryPtr xdict =
        OdDbDictionary::cast(space->xdictionaryId().openObject(OdDb::kForWrite).get());
    OdDbGeoDataPtr data = OdDbGeoData::createObject();
    data->setDesignPoint(designPoint);
    return xdict->setAt(u"ACAD_GEOGRAPHICDATA", data.get());
  }
  // The world points of every mesh drawn, in order, one list a mesh.
  std::vector<std::vector<OdGePoint3d>> drawMeshes(const OdGiDrawable* marker) {
    std::vector<std::vector<OdGePoint3d>> meshes;
    auto& geometry = draw.geometry();
    geometry.onMesh = [&](OdInt32 rows, OdInt32 columns, const OdGePoint3d* points,
                          const OdGiEdgeData*, const OdGiFaceData*) {
      std::vector<OdGePoint3d> world;
      for (OdInt32 i = 0; i < rows * columns; ++i)
        world.push_back(geometry.modelToWorldMatrix() * points[i]);
      meshes.push_back(world);
    };
    marker->drawInViewport(&draw);
    geometry.onMesh = nullptr;
    return meshes;
  }
  static double topOf(const std::vector<OdGePoint3d>& points) {
    double top = -1e300;
    for (const OdGePoint3d& p : points) top = std::max(top, p.z);
    return top;
  }

  OdDbDatabasePtr db;
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  KxDrawLog log;
  KxRecordingTraits traits{log};
  KxRecordingViewportDraw draw{log, traits};
};

TEST_F(GeoDataMarkerTest, WithoutGeographicDataDrawsNothingAndLooksAgainNextTime) {
  OdDbGeoDataMarkerPtr marker = OdDbGeoDataMarker::createObject();
  draw.setRegenType(kOdGiHideOrShadeCommand);
  EXPECT_TRUE(drawMeshes(marker.get()).empty());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(marker->geoDataId().isNull());

  const OdDbObjectId id = addGeoData(OdGePoint3d(5, 6, 0));
  EXPECT_EQ(drawMeshes(marker.get()).size(), 3u);
  EXPECT_EQ(marker->geoDataId(), id);
  EXPECT_EQ(marker->designPoint(), OdGePoint3d(5, 6, 0));

  // A context over something that is not a drawing database is refused.
  KxRecordingViewportDraw stranger(log, traits);
  OdDbGeoDataMarkerPtr other = OdDbGeoDataMarker::createObject();
  EXPECT_THROW(other->drawInViewport(&stranger), OdError);
}

TEST_F(GeoDataMarkerTest, PinKeepsItsScreenSizeAtTheDesignPoint) {
  addGeoData(OdGePoint3d(100, 200, 0));
  OdDbGeoDataMarkerPtr marker = OdDbGeoDataMarker::createObject();
  draw.setRegenType(kOdGiHideOrShadeCommand);
  struct Case {
    OdGePoint2d upperRight;  // the device rectangle from (0, 0)
    double pixelsPerUnit;
    double headTop;  // in drawing units above the design point
  };
  const Case cases[] = {
      {{787.5, 1000.0}, 1.0, 63.0},    // the smaller side at 787.5 pixels: scale 1
      {{2000.0, 787.5}, 1.0, 63.0},    // whichever side is the smaller
      {{1575.0, 1575.0}, 1.0, 126.0},  // twice the picture, twice the pin
      {{787.5, 787.5}, 4.0, 15.75},    // zoomed in four times: a quarter in drawing units
  };
  for (const Case& c : cases) {
    draw.viewport().dcUpperRight = c.upperRight;
    draw.viewport().pixelsPerUnit.set(c.pixelsPerUnit, c.pixelsPerUnit);
    const auto meshes = drawMeshes(marker.get());
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_NEAR(topOf(meshes[0]), c.headTop, 1e-9) << c.upperRight.x;
    EXPECT_EQ(meshes[2].back(), OdGePoint3d(100, 200, 0));  // the point of the pin
  }
  // Head red, neck and point grey; left out of the extents and the flags put back.
  log.lines.clear();
  drawMeshes(marker.get());
  EXPECT_EQ(log.only({"assignTrueColor", "assignDrawFlags", "drawMesh"}),
            (std::vector<std::string>{"assignDrawFlags 0x200000", "assignTrueColor 0xC2FF0000",
                                      "drawMesh 21 4", "assignTrueColor 0xC2C8C8C8",
                                      "drawMesh 21 2", "drawMesh 21 3", "assignDrawFlags 0x0"}));

  // Wireframe display: a red needle and a cone.
  draw.setRegenType(kOdGiStandardDisplay);
  draw.viewport().dcUpperRight.set(787.5, 787.5);
  draw.viewport().pixelsPerUnit.set(1.0, 1.0);
  log.lines.clear();
  const auto meshes = drawMeshes(marker.get());
  EXPECT_EQ(
      log.only({"drawPolyline", "drawMesh"}),
      (std::vector<std::string>{"drawPolyline 2 (0,0,0) (0,0,94.5) n- m-1", "drawMesh 13 2"}));
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_NEAR(meshes[0][0].x, 109.45, 1e-9);
  EXPECT_NEAR(meshes[0][0].z, 18.9, 1e-9);
}

TEST_F(GeoDataMarkerTest, MovingTheDesignPointMovesThePin) {
  const OdDbObjectId id = addGeoData(OdGePoint3d(1, 2, 0));
  OdDbGeoDataMarkerPtr marker = OdDbGeoDataMarker::createObject();
  MarkerModel model;
  MarkerNode node(&model);
  marker->attachGsNode(&node);
  draw.setRegenType(kOdGiHideOrShadeCommand);
  ASSERT_EQ(drawMeshes(marker.get()).at(2).back(), OdGePoint3d(1, 2, 0));
  {
    OdDbGeoDataPtr data = OdDbGeoData::cast(id.openObject(OdDb::kForWrite).get());
    data->setDesignPoint(OdGePoint3d(-7, 3, 0));
  }
  EXPECT_EQ(marker->designPoint(), OdGePoint3d(-7, 3, 0));
  EXPECT_EQ(model.modified, 1);
  EXPECT_EQ(model.lastDrawable, marker.get());
  EXPECT_EQ(model.lastParent, nullptr);
  EXPECT_EQ(drawMeshes(marker.get()).at(2).back(), OdGePoint3d(-7, 3, 0));
  {
    OdDbGeoDataPtr data = OdDbGeoData::cast(id.openObject(OdDb::kForWrite).get());
    data->setDesignPoint(OdGePoint3d(std::nan(""), 0, 0));  // as a damaged file may give it
  }
  EXPECT_TRUE(drawMeshes(marker.get()).empty());

  // Once it stops watching, changes no longer reach it.
  marker->detachFromGeoData();
  {
    OdDbGeoDataPtr data = OdDbGeoData::cast(id.openObject(OdDb::kForWrite).get());
    data->setDesignPoint(OdGePoint3d(0, 0, 0));
  }
  EXPECT_EQ(model.modified, 2);
  marker->attachGsNode(nullptr);
}

TEST_F(GeoDataMarkerTest, ZoomOfSeveralViewsInvalidatesOnce) {
  OdDbGeoDataMarkerPtr marker = OdDbGeoDataMarker::createObject();
  OdStaticRxObject<ZoomedView> first, second;
  MarkerModel model;
  marker->addToView(&first, &model);
  marker->addToView(&second, &model);
  EXPECT_EQ(first.roots, std::vector<OdGiDrawable*>{marker.get()});
  EXPECT_FALSE(first.askedWithPerspective);
  first.density.set(4, 4);
  second.density.set(8, 8);
  marker->refreshViews();  // no graphics yet: nothing to invalidate, nothing taken
  EXPECT_EQ(model.modified, 0);

  MarkerNode node(&model);
  marker->attachGsNode(&node);
  marker->refreshViews();
  EXPECT_EQ(model.modified, 1);
  marker->refreshViews();  // the new densities were kept
  EXPECT_EQ(model.modified, 1);
  second.density.set(8, 8 + 1e-12);  // within the tolerance
  marker->refreshViews();
  EXPECT_EQ(model.modified, 1);

  marker->removeFromView(&first);
  EXPECT_TRUE(first.roots.empty());
  EXPECT_EQ(marker->viewCount(), 1u);
  marker->removeFromAllViews();
  EXPECT_TRUE(second.roots.empty());
  EXPECT_EQ(marker->viewCount(), 0u);
  marker->attachGsNode(nullptr);
}

TEST_F(GeoDataMarkerTest, ModelLayoutShowsThePinByGeoMarkerVisibility) {
  RecordingDevice device;
  OdGsLayoutHelperPtr result = odSetupModelLayoutViews(&device, &context);
  auto* helper = dynamic_cast<OdGsModelLayoutHelperImpl*>(result.get());
  ASSERT_NE(helper, nullptr);
  helper->update();
  EXPECT_EQ(helper->geoDataMarker(), nullptr);  // no geographic data

  addGeoData(OdGePoint3d(0, 0, 0));
  helper->update();
  OdDbGeoDataMarker* marker = helper->geoDataMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->viewCount(), std::size_t(device.numViews()));
  const auto& roots = device.recordingView(0)->roots;
  EXPECT_NE(std::find(roots.begin(), roots.end(), marker), roots.end());
  helper->update();
  EXPECT_EQ(helper->geoDataMarker(), marker);  // kept while it stays visible

  // Geographic data filed anew: the pin lets the old object go and finds the new one.
  draw.setRegenType(kOdGiHideOrShadeCommand);
  drawMeshes(marker);
  addGeoData(OdGePoint3d(9, 9, 0));  // the old object is erased and let go
  EXPECT_TRUE(marker->geoDataId().isNull());
  helper->update();
  EXPECT_EQ(helper->geoDataMarker(), marker);
  EXPECT_EQ(drawMeshes(marker).at(2).back(), OdGePoint3d(9, 9, 0));

  // A view added later shows it too.
  OdGsViewPtr extra = device.createView();
  helper->addView(extra.get());
  EXPECT_EQ(marker->viewCount(), std::size_t(device.numViews()));

  db->setGEOMARKERVISIBILITY(0);
  EXPECT_EQ(helper->geoDataMarker(), nullptr);
  helper->update();
  EXPECT_EQ(helper->geoDataMarker(), nullptr);
  db->setGEOMARKERVISIBILITY(1);
  helper->update();
  EXPECT_NE(helper->geoDataMarker(), nullptr);
}

}  // namespace
