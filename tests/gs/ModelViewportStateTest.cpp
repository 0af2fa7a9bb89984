// What a graphics model keeps of the viewports that show it (a snapshot per viewport, compared
// at each regeneration), its changed layers, and its companion's database mode.
#include <gtest/gtest.h>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

class ModelViewportStateTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_model->setCountRecordings(true);
    m_view = &makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink);
    m_view->add(&m_list, m_model.get());
    m_layer = &m_drawing.layer(m_log, "walls", 3);
    m_entity.layer = m_layer->id;
    m_entity.draw = [](OdGiWorldDraw& wd) {
      const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
    m_list.children = {&m_entity};
  }
  void TearDown() override {
    m_device.release();
    m_model.release();
    GsVectorizerEnvironment::TearDown();
  }
  void update() {
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
  }
  int viewportId() const { return m_view->localViewIdIn(m_model.get()); }
  int records() const { return m_model->recordCountOf(*static_cast<OdGsNode*>(m_entity.node)); }

  OdStaticRxObject<KxTestEntityList> m_list;
  OdStaticRxObject<KxLinkedDrawable<KxTestEntity>> m_entity;
  KxTestLayer* m_layer = nullptr;
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  OdGsViewImpl* m_view = nullptr;
};

// The first snapshot reports every property; later ones report only changes that reach shared
// content (a camera move does not, frozen layers do); a changed layer marks every record until
// the view's update ends; a record dropped with the view's whole invalidation starts over.
TEST_F(ModelViewportStateTest, ViewportRecordsReportWhatChanged) {
  EXPECT_FALSE(m_model->isViewportPropsValid(0));
  update();
  const int id = viewportId();
  ASSERT_TRUE(m_model->isViewportPropsValid(id));
  EXPECT_EQ(m_model->viewportChanges(id), OdGsNode::kAwareAll);

  m_device->invalidate();
  update();
  EXPECT_EQ(m_model->viewportChanges(id), 0u) << "nothing changed";

  m_view->setView(OdGePoint3d(5, 0, 10), OdGePoint3d(5, 0, 0), OdGeVector3d(0, 1, 0), 20, 20);
  update();
  EXPECT_EQ(m_model->viewportChanges(id), 0u) << "a camera move reaches no shared content";

  m_view->freezeLayer(m_layer->id);
  update();
  EXPECT_NE(m_model->viewportChanges(id) & ViewportPropsRecord::kFrozenLayers, 0u);

  m_model->onModified(m_layer, nullptr);
  EXPECT_NE(m_model->viewportChanges(id) & ViewportPropsRecord::kLayerChanged, 0u);
  update();
  EXPECT_EQ(m_model->viewportChanges(id) & ViewportPropsRecord::kLayerChanged, 0u);

  m_model->invalidateView(m_view, OdGsNode::kAwareAll);
  EXPECT_FALSE(m_model->isViewportPropsValid(id));
  update();
  EXPECT_EQ(m_model->viewportChanges(id), OdGsNode::kAwareAll);
}

// Processing the changed layers drops what was drawn on them without asking what changed;
// comparing them first keeps recordings a change of nothing drawn does not touch.
TEST_F(ModelViewportStateTest, ProcessedLayersRecordAgainComparedOnesOnlyWhenDrawingChanged) {
  update();
  ASSERT_EQ(records(), 1);
  m_model->onModified(m_layer, nullptr);
  update();
  EXPECT_EQ(records(), 1) << "compared: nothing drawn changed";

  m_model->onModified(m_layer, nullptr);
  EXPECT_TRUE(m_model->hasChangedLayers());
  m_model->processChangedLayers();
  EXPECT_FALSE(m_model->hasChangedLayers());
  update();
  EXPECT_EQ(records(), 2);
}

// The database's multithreaded mode is switched once each way; off gives 0 threads again.
TEST_F(ModelViewportStateTest, CompanionSwitchesTheDatabaseModeOnceEachWay) {
  ModelCompanion& companion = m_model->companion();
  companion.setDatabaseMtMode(true, nullptr, 4);
  EXPECT_NE(companion.auxFlags() & ModelCompanion::kAuxDbMtMode, 0u);
  EXPECT_EQ(companion.mtThreadCount(), 4u);
  companion.setDatabaseMtMode(true, nullptr, 8);
  EXPECT_EQ(companion.mtThreadCount(), 4u) << "already on";
  companion.setDatabaseMtMode(false, nullptr, 8);
  EXPECT_EQ(companion.auxFlags() & ModelCompanion::kAuxDbMtMode, 0u);
  EXPECT_EQ(companion.mtThreadCount(), 0u);
  EXPECT_EQ(companion.xrefUnloadReactor(), nullptr) << "nothing watched yet";
}

}  // namespace
