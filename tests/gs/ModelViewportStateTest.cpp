// What a graphics model keeps of the viewports that show it (a snapshot per viewport, compared
// at each regeneration), its changed layers, and its companion's database mode.
#include <gtest/gtest.h>
#include <functional>
#include "GsLayoutExtensionDoubles.h"
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

class ModelViewportStateTest : public GsVectorizerEnvironment {
 public:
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

// A model space and a layout of one drawing, as the model reaches them through the database's
// extensions; the extensions are attached only while the fixture lives.
class LayoutCacheTest : public ModelViewportStateTest {
 public:
  void SetUp() override {
    ModelViewportStateTest::SetUp();
    odgsRegisterDatabasePEClasses();
    OdGsDbProtocolExtensions::release();
    OdGsDbProtocolExtensions::fill();
    OdGiDrawable::desc()->addX(OdDbBaseDatabasePE::desc(), &m_databasePE);
    OdGiDrawable::desc()->addX(OdDbBaseLayoutPE::desc(), &m_layoutPE);
    m_list.id = m_drawing.newId();
    m_paperList.id = m_drawing.newId();
    m_modelLayoutId = m_drawing.newId();
    m_paperLayoutId = m_drawing.newId();
    m_drawing.context.drawables[m_list.id] = &m_list;
    m_drawing.context.drawables[m_paperList.id] = &m_paperList;
    m_drawing.context.drawables[m_modelLayoutId] = &m_modelLayout;
    m_drawing.context.drawables[m_paperLayoutId] = &m_paperLayout;
    m_drawing.context.database = &m_database;
    m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
    m_databasePE.modelSpace = m_layoutPE.modelSpace = m_list.id;
    m_layoutPE.paperSpace = m_paperList.id;
    m_layoutPE.modelLayout = &m_modelLayout;
  }
  void TearDown() override {
    OdGiDrawable::desc()->delX(OdDbBaseLayoutPE::desc());
    OdGiDrawable::desc()->delX(OdDbBaseDatabasePE::desc());
    OdGsDbProtocolExtensions::release();
    odgsUnregisterDatabasePEClasses();
    ModelViewportStateTest::TearDown();
  }
  OdGsContainerNode& modelSpace() { return *static_cast<OdGsContainerNode*>(m_list.node); }
  // The camera of another layout, then the camera of model space again.
  void switchAwayAndBack() {
    m_view->setView(OdGePoint3d(50, 0, 10), OdGePoint3d(50, 0, 0), OdGeVector3d(0, 1, 0), 5, 5);
    update();
    m_view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
    update();
  }

  KxModelSpaceDatabasePE m_databasePE;
  KxTwoBlockLayoutPE m_layoutPE;
  OdStaticRxObject<KxTestEntity> m_database, m_modelLayout, m_paperLayout;
  OdStaticRxObject<KxTestEntityList> m_paperList;
  OdDbStub* m_modelLayoutId = nullptr;
  OdDbStub* m_paperLayoutId = nullptr;
};

// Kept recordings are replayed when model space comes back under the camera they were made
// with; they go when the caches are dropped, the entity changes, or the list is invalidated.
TEST_F(LayoutCacheTest, KeptRecordingsAreReplayedOnlyWhileStillTrue) {
  struct Case {
    const char* name;
    bool save;
    std::function<void(LayoutCacheTest&)> meanwhile;
    int recordsAfterComingBack;
  };
  const Case cases[] = {
      {"nothing kept", false, nullptr, 3},
      {"kept", true, nullptr, 2},
      {"kept, then dropped", true,
       [](LayoutCacheTest& t) { t.m_model->dropLayoutCaches(t.m_modelLayoutId); }, 3},
      {"kept, then the entity changed", true,
       [](LayoutCacheTest& t) { t.m_model->onModified(&t.m_entity, &t.m_list); }, 3},
      {"kept, then the list invalidated", true,
       [](LayoutCacheTest& t) { t.modelSpace().invalidate(nullptr, nullptr, 0); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_model->invalidate();
    update();
    m_model->setCountRecordings(false);
    m_model->setCountRecordings(true);
    update();
    ASSERT_EQ(records(), 0) << "up to date";
    m_model->invalidate();
    update();
    ASSERT_EQ(records(), 1);
    const std::size_t linesBefore = m_log.lines.size();
    m_device->invalidate();
    update();
    const std::vector<std::string> drawn(m_log.lines.begin() + linesBefore, m_log.lines.end());
    ASSERT_FALSE(drawn.empty());
    if (c.save) {
      ASSERT_TRUE(m_model->saveLayoutCaches(m_modelLayoutId));
      EXPECT_TRUE(modelSpace().hasLayoutCache());
      EXPECT_EQ(m_model->keptCacheCount(), 1u);
      EXPECT_EQ(m_model->keptCacheTotal(), 1u);
      EXPECT_FALSE(m_model->isViewportPropsValid(viewportId())) << "records start over";
    }
    if (c.meanwhile) c.meanwhile(*this);
    switchAwayAndBack();
    EXPECT_EQ(records(), c.recordsAfterComingBack);
    // What is shown is what was shown before the switch.
    const std::size_t linesAfter = m_log.lines.size();
    m_device->invalidate();
    update();
    EXPECT_EQ(std::vector<std::string>(m_log.lines.begin() + linesAfter, m_log.lines.end()), drawn);
  }
  m_model->dropLayoutCaches(m_modelLayoutId);
  EXPECT_FALSE(modelSpace().hasLayoutCache());
  EXPECT_EQ(m_model->keptCacheCount(), 0u);
}

// A paper layout keeps both lists; a layout the model cannot read keeps nothing and has the
// whole model drawn again.
TEST_F(LayoutCacheTest, PaperLayoutKeepsBothListsAnUnreadableOneInvalidatesTheModel) {
  update();
  OdGsContainerNode* paper = static_cast<OdGsContainerNode*>(
      m_model->createNode(OdGsNode::kContainerNodeKind, &m_paperList, true));
  EXPECT_TRUE(m_model->saveLayoutCaches(m_paperLayoutId));
  EXPECT_TRUE(modelSpace().hasLayoutCache());
  EXPECT_TRUE(paper->hasLayoutCache());
  m_model->dropLayoutCaches(m_paperLayoutId);
  EXPECT_FALSE(modelSpace().hasLayoutCache());

  update();
  ASSERT_EQ(records(), 1);
  OdGiDrawable::desc()->delX(OdDbBaseLayoutPE::desc());
  EXPECT_FALSE(m_model->saveLayoutCaches(m_modelLayoutId));
  OdGiDrawable::desc()->addX(OdDbBaseLayoutPE::desc(), &m_layoutPE);
  EXPECT_FALSE(modelSpace().hasLayoutCache());
  EXPECT_FALSE(m_model->isViewportPropsValid(viewportId()));
  update();
  EXPECT_EQ(records(), 2) << "invalidated";
  EXPECT_FALSE(m_model->saveLayoutCaches(m_drawing.newId())) << "an id that opens nothing";
}

}  // namespace
