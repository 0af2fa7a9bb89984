// The graphics cache on the road of a device update: entities recorded once and played again,
// only changed entities recorded anew, erased and added entities, layers switched off or
// frozen in a view, drawing order; and the node and model rules that keep the cache sound.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

// An entity that counts its drawings and draws one short line in its own colour.
class CountedEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  int drawn = 0;
  explicit CountedEntity(OdInt16 colorIndex = 1) {
    color.setColorIndex(colorIndex);
    draw = [this](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
};

class GraphicsCacheTest : public GsVectorizerEnvironment {
 protected:
  template <class Base = OdGsMetafileViewVectorizer>
  OdGsViewImpl& setUpDevice() {
    m_model->setCountRecordings(true);
    OdGsViewImpl& view = makeLoggingDevice<Base>(m_device, &m_drawing.context, m_sink);
    view.add(&m_block, m_model.get());
    return view;
  }
  // An update that swallowed a failure would pass for a drawn picture.
  void update() {
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
  }
  CountedEntity& entity(OdInt16 colorIndex, bool listed = true) {
    auto& made = m_entities.emplace_back(std::make_unique<OdStaticRxObject<CountedEntity>>());
    made->color.setColorIndex(colorIndex);
    if (listed) m_block.children.push_back(made.get());
    return *made;
  }
  // The colour indexes of what reached the device, in order; the log is emptied.
  std::vector<int> shown() { return takeShownColors(m_log); }
  std::vector<int> drawCounts() const { return kxDrawCounts(m_entities); }
  // How often each entity's node recorded it; an entity on a hidden layer is recorded (as
  // nothing) without being asked to draw.
  std::vector<int> recordCounts() const { return kxRecordCounts(m_entities); }
  OdGsContainerNode& container() { return *static_cast<OdGsContainerNode*>(m_block.node); }
  // Another view of the same list, drawing into the second sink.
  OdGsViewPtr addViewOfTheList() {
    OdGsViewPtr view = m_device->createView();
    m_device->addView(view.get());
    view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 20, 20);
    static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(*view).connect(m_secondSink);
    view->add(&m_block, m_model.get());
    return view;
  }

  // The drawables outlive the model (its nodes unlink from them as it dies), and the model
  // outlives the views (they tell their models when they die).
  OdStaticRxObject<KxTestEntityList> m_block;
  std::vector<std::unique_ptr<OdStaticRxObject<CountedEntity>>> m_entities;
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  KxLoggingGeometrySink m_sink{m_log};
  KxLoggingGeometrySink m_secondSink{m_log};  // a sink answers to one view
  AbortingContext m_abortable;                // outlives the device that may use it
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
};

class GraphicsCacheUpdateTest : public GraphicsCacheTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(GraphicsCacheUpdateTest, OnlyTheChangedEntityIsDrawnAgainAndTheSceneKeepsItsOrder) {
  {
    const bool composite = GetParam();
    OdGsViewImpl& view = setUpDevice();
    m_device->setCompositeClient(composite);
    entity(3);
    CountedEntity& changed = entity(1);
    entity(5);
    update();
    EXPECT_EQ(shown(), (std::vector<int>{3, 1, 5}));
    EXPECT_EQ(drawCounts(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(view.isValid());

    changed.color.setColorIndex(2);
    m_model->onModified(&changed, &m_block);
    EXPECT_FALSE(view.isValid()) << "a change notice makes the views showing it draw again";
    update();
    EXPECT_EQ(drawCounts(), (std::vector<int>{1, 2, 1})) << "the others play their recordings";
    EXPECT_EQ(shown(), (std::vector<int>{3, 2, 5}));

    view.invalidate();
    update();
    EXPECT_EQ(drawCounts(), (std::vector<int>{1, 2, 1})) << "a redraw of the view records nothing";
    EXPECT_EQ(shown(), (std::vector<int>{3, 2, 5}));

    view.zoom(2.0);
    update();
    EXPECT_EQ(drawCounts(), (std::vector<int>{2, 3, 2})) << "recordings follow the camera";
  }
}

INSTANTIATE_TEST_SUITE_P(PlainAndComposite, GraphicsCacheUpdateTest, ::testing::Bool());

enum class Interruption { abort, unexpectedFailure, invalidateAfterAbort };

class GraphicsCacheInterruptionTest
    : public GraphicsCacheTest,
      public ::testing::WithParamInterface<std::tuple<bool, Interruption>> {};

// Two views, the second of which is interrupted after the first ran through: the device, wholly
// invalid from the start, must redraw both next time, not only the interrupted one.
TEST_P(GraphicsCacheInterruptionTest, AWhollyInvalidDeviceRedrawsEveryViewAfterwards) {
  const auto [composite, how] = GetParam();
  setUpDevice();
  m_device->setCompositeClient(composite);
  m_device->setUserGiContext(&m_abortable);
  OdGsViewPtr second = addViewOfTheList();
  CountedEntity& first = entity(1);
  entity(2);
  const auto plainDraw = first.draw;
  bool interrupting = true;
  first.draw = [&, how = how](OdGiWorldDraw& wd) {
    plainDraw(wd);
    if (!interrupting || first.drawn < 2) return;  // the first view runs through
    if (how == Interruption::unexpectedFailure) throw std::runtime_error("out of paper");
    m_abortable.abort = true;
  };
  m_device->update();
  EXPECT_FALSE(m_device->isUpToDate());
  interrupting = false;
  m_abortable.abort = false;
  if (how == Interruption::invalidateAfterAbort) m_device->invalidate();
  shown();
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 1, 2})) << "both views are drawn again";
  EXPECT_TRUE(m_device->isUpToDate());
  m_device->eraseView(second.get());
}

INSTANTIATE_TEST_SUITE_P(PlainAndComposite, GraphicsCacheInterruptionTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Interruption::abort,
                                                              Interruption::unexpectedFailure,
                                                              Interruption::invalidateAfterAbort)));

// Under an update manager a composite update shows what the manager admits: every recording in
// the plain mode, none within a budget too small for any; without it, everything again.
TEST_F(GraphicsCacheTest, AnUpdateManagerDecidesWhatACompositeUpdateShows) {
  OdGsViewImpl& view = setUpDevice();
  m_device->setCompositeClient(true);
  m_device->setUpdateManager(m_device->updateManager(true).get());
  entity(1);
  entity(2);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2}));

  OdGsUpdateManagerSettings settings;
  settings.mode = OdGsUpdateManagerSettings::kGsUpdateMemoryLimited;
  settings.memoryLimit = 2;
  settings.minimumBudget = 1;
  m_device->updateManager()->setSettings(settings);
  view.invalidate();
  update();
  EXPECT_EQ(shown(), std::vector<int>{}) << "no recording fits a budget of 1 byte";
  EXPECT_TRUE(container().firstEntity()->flags() & OdGsEntityNode::kEntityNotAdmitted);

  m_device->setUpdateManager(nullptr);
  view.invalidate();
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
}

TEST_F(GraphicsCacheTest, ErasedEntitiesDisappearAndAddedOnesComeLast) {
  setUpDevice();
  CountedEntity& first = entity(1);
  CountedEntity& middle = entity(2);
  entity(3);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
  const std::size_t nodesBefore = m_model->nodeCount(OdGsNode::kEntityNode);

  m_block.children.erase(m_block.children.begin() + 1);
  m_model->onErased(&middle, &m_block);
  EXPECT_EQ(middle.node, nullptr) << "the erased drawable is unlinked at once";
  EXPECT_EQ(container().pendingRemovals(), 1) << "a node behind the head waits for the purge";
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 3}));
  EXPECT_EQ(container().pendingRemovals(), 0);
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kEntityNode), nodesBefore - 1);

  m_block.children.erase(m_block.children.begin());
  m_model->onErased(&first, &m_block);
  EXPECT_EQ(container().entityCount(), 1) << "the head leaves the list at once";
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kEntityNode), nodesBefore - 2);

  // A notice that names no parent still takes the node out of its list.
  CountedEntity& orphan = entity(5);
  m_model->onAdded(&orphan, &m_block);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{3, 5}));
  m_block.children.pop_back();
  m_model->onErased(&orphan, nullptr);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{3}));
  m_entities.pop_back();

  CountedEntity& added = entity(4);
  m_model->onAdded(&added, &m_block);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
  EXPECT_EQ(drawCounts(), (std::vector<int>{1, 1, 1, 1}));

  // Unerased entities come back where the drawing has them, not at either end.
  m_block.children = {&first, m_block.children[0], &middle, &added};
  m_model->onUnerased(&middle, &m_block);
  m_model->onUnerased(&first, &m_block);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(drawCounts(), (std::vector<int>{2, 2, 1, 1})) << "only the unerased are recorded";
}

TEST_F(GraphicsCacheTest, ALayerSwitchedOffOrFrozenInTheViewHidesExactlyItsEntities) {
  OdGsViewImpl& view = setUpDevice();
  KxTestLayer& layer = m_drawing.layer(m_log, "walls", 7);
  entity(1);
  entity(2).layer = layer.id;
  entity(3);
  entity(4).layer = layer.id;
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));

  layer.state |= OdGiLayerTraits::kOff;
  m_model->onModified(&layer, nullptr);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 3}));

  layer.state &= ~OdGiLayerTraits::kOff;
  m_model->onModified(&layer, nullptr);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));

  view.freezeLayer(layer.id);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 3}));
  view.thawLayer(layer.id);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));
}

// A layer change records again what was drawn on that layer, and only when the change alters
// what is drawn; the entities on other layers keep their recordings.
TEST_F(GraphicsCacheTest, ALayerChangeRecordsAgainOnlyWhatWasDrawnOnIt) {
  setUpDevice();
  KxTestLayer& walls = m_drawing.layer(m_log, "walls", 5);
  KxTestLayer& doors = m_drawing.layer(m_log, "doors", 6);
  entity(1);
  entity(256).layer = walls.id;  // takes the layer's colour
  entity(256).layer = doors.id;
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 5, 6}));

  struct Case {
    const char* change;
    std::function<void(KxTestLayer&)> apply;
    bool recordsAgain;
    std::vector<int> shownAfter;
  };
  const std::vector<Case> cases = {
      {"colour", [](KxTestLayer& l) { l.color.setColorIndex(3); }, true, {1, 3, 6}},
      {"lineweight", [](KxTestLayer& l) { l.lineweight = 50; }, true, {1, 5, 6}},
      {"off", [](KxTestLayer& l) { l.state |= OdGiLayerTraits::kOff; }, true, {1, 6}},
      {"frozen", [](KxTestLayer& l) { l.state |= OdGiLayerTraits::kFrozen; }, true, {1, 6}},
      {"locked", [](KxTestLayer& l) { l.state |= OdGiLayerTraits::kLocked; }, false, {1, 5, 6}},
      {"nothing drawn", [](KxTestLayer&) {}, false, {1, 5, 6}},
      {"no longer opens",
       [this](KxTestLayer& l) { m_drawing.context.drawables.erase(l.id); },
       true,
       {1, 7, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const std::vector<int> before = recordCounts();
    const OdCmEntityColor color = walls.color;
    const OdInt32 lineweight = walls.lineweight;
    const OdUInt32 state = walls.state;
    c.apply(walls);
    m_model->onModified(&walls, nullptr);
    update();
    EXPECT_EQ(shown(), c.shownAfter);
    const int again = c.recordsAgain ? 1 : 0;
    EXPECT_EQ(recordCounts(), (std::vector<int>{before[0], before[1] + again, before[2]}));
    walls.color = color;
    walls.lineweight = lineweight;
    walls.state = state;
    m_drawing.context.drawables[walls.id] = &walls;
    m_model->onModified(&walls, nullptr);
    update();
    EXPECT_EQ(shown(), (std::vector<int>{1, 5, 6}));
  }
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kLayerNode), 2u) << "one node per layer drawn on";
}

TEST_F(GraphicsCacheTest, FreezingALayerInAViewRecordsAgainOnlyItsEntities) {
  OdGsViewImpl& view = setUpDevice();
  KxTestLayer& walls = m_drawing.layer(m_log, "walls", 7);
  entity(1);
  entity(2).layer = walls.id;
  update();
  shown();
  view.freezeLayer(walls.id);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1}));
  EXPECT_EQ(recordCounts(), (std::vector<int>{1, 2}));
  view.thawLayer(walls.id);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
  EXPECT_EQ(recordCounts(), (std::vector<int>{1, 3}));
}

// A layer whose colour is overridden per viewport: a viewport shows colour 10 + its id.
class ViewportOverriddenLayer : public KxTestLayer {
 public:
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return false; }
  void drawInViewportImpl(OdGiViewportDraw* vd) const override {
    vd->entityTraits().assignColorIndex(OdUInt16(10 + vd->viewportInfo().viewportId()));
  }
};

TEST_F(GraphicsCacheTest, LayerNodesKeepOneRecordOrOnePerViewportWithOverrides) {
  OdGsViewImpl& first = setUpDevice();
  OdGsViewPtr second = addViewOfTheList();
  OdStaticRxObject<ViewportOverriddenLayer> overridden;
  overridden.id = m_drawing.newId(&m_log, "overridden");
  m_drawing.context.drawables[overridden.id] = &overridden;
  KxTestLayer& plain = m_drawing.layer(m_log, "plain", 4);
  entity(256).layer = overridden.id;
  entity(256).layer = plain.id;
  update();
  const int secondId = static_cast<OdGsViewImpl&>(*second).localViewIdIn(m_model.get());
  ASSERT_EQ(secondId, 1);
  const int firstColor = 10 + first.viewId();
  const int secondColor = 10 + static_cast<OdGsViewImpl&>(*second).viewId();
  EXPECT_EQ(shown(), (std::vector<int>{firstColor, 4, secondColor, 4}));

  OdGsLayerNode* node = m_model->findLayerNode(overridden.id);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->flags() & OdGsLayerNode::kLayerPerViewport);
  EXPECT_EQ(node->viewportRecordCount(), 1);
  EXPECT_FALSE(node->sameTraits(0, 1)) << "each view overrides the colour its own way";
  EXPECT_THROW(node->traitsRecordFor(2), OdError_InvalidIndex);
  OdGsLayerNode* plainNode = m_model->findLayerNode(plain.id);
  EXPECT_FALSE(plainNode->flags() & OdGsLayerNode::kLayerPerViewport);
  EXPECT_EQ(&plainNode->traitsRecordFor(5), &plainNode->traitsRecordFor(0)) << "one record";

  node->ensureViewportRecords(3);
  EXPECT_EQ(node->traitsRecordFor(3).flags, OdGsLayerNode::kLayerTraitsUnset);
  EXPECT_FALSE(node->sameTraits(1, 3)) << "an unset record shares no traits";
  node->invalidate(nullptr, nullptr, 0);
  EXPECT_EQ(node->viewportRecordCount(), 0);
  EXPECT_EQ(node->traitsRecordFor(0).flags, OdGsLayerNode::kLayerTraitsUnset);
  EXPECT_TRUE(node->updateTraits(first, 0, m_drawing.context)) << "read again on next use";
  EXPECT_EQ(node->traitsRecordFor(0).color.colorIndex(), firstColor);
  EXPECT_FALSE(node->flags() & OdGsLayerNode::kLayerFrozenInSomeView);
  static_cast<OdGsViewImpl&>(*second).freezeLayer(overridden.id);
  node->invalidate(nullptr, nullptr, 0);
  node->updateTraits(first, 0, m_drawing.context);
  EXPECT_TRUE(node->flags() & OdGsLayerNode::kLayerFrozenInSomeView) << "frozen in the other view";
}

// Inserts are cached as plain entities holding what they drew of their block: a change inside
// a block, or of it, records again exactly the inserts that drew it, nested ones included.
TEST_F(GraphicsCacheTest, AChangeInABlockRecordsAgainTheInsertsThatDrewIt) {
  setUpDevice();
  using Insert = OdStaticRxObject<KxLinkedDrawable<KxTestBlockRef>>;
  OdStaticRxObject<KxTestEntityList> inner, outer;  // block definitions
  inner.id = m_drawing.newId();
  outer.id = m_drawing.newId();
  CountedEntity& innerLine = entity(3, false);
  inner.children = {&innerLine};
  Insert innerInsideOuter, outerInsert, innerInsert;
  innerInsideOuter.children = {&inner};
  outer.children = {&innerInsideOuter};
  outerInsert.children = {&outer};
  innerInsert.children = {&inner};
  entity(1);
  m_block.children.push_back(&outerInsert);
  m_block.children.push_back(&innerInsert);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 3, 3}));
  const auto records = [&] {
    const auto count = [](const OdGsCache* node) {
      return node ? static_cast<const OdGsEntityNode*>(node)->recordCount() : -1;
    };
    return std::vector<int>{recordCounts()[1], count(outerInsert.node), count(innerInsert.node)};
  };
  EXPECT_EQ(records(), (std::vector<int>{1, 1, 1}));

  m_model->onModified(&innerLine, &inner);
  update();
  EXPECT_EQ(records(), (std::vector<int>{1, 2, 2})) << "both inserts drew the inner block";
  shown();

  CountedEntity& added = entity(4, false);
  outer.children.push_back(&added);
  m_model->onAdded(&added, &outer);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 3, 4, 3}));
  EXPECT_EQ(records(), (std::vector<int>{1, 3, 2})) << "only the outer block's insert";

  m_model->onModified(&outer, nullptr);
  update();
  EXPECT_EQ(records(), (std::vector<int>{1, 4, 2})) << "the block itself changed";
}

// A block that shows an external drawing: unloading that drawing records again exactly the
// inserts that drew it, and a block met again afterwards is asked again what it shows.
TEST_F(GraphicsCacheTest, UnloadingAnExternalDrawingRecordsAgainTheInsertsThatShowedIt) {
  class ExternalBlocks : public OdStaticRxObject<OdDbBaseBlockPE> {
   public:
    const OdRxObject* xref = nullptr;
    OdRxObject* database = nullptr;
    mutable int asked = 0;
    bool hasReferenceList(const OdRxObject*) const override { return false; }
    bool isExternalReference(const OdRxObject* block) const override {
      ++asked;
      return block == xref;
    }
    OdRxObject* referencedDatabase(const OdRxObject* block) const override {
      return block == xref ? database : nullptr;
    }
    OdDbStub* layoutIdOf(const OdRxObject*) const override { return nullptr; }
  } blocks;
  struct Registration {
    OdDbBaseBlockPE* pe;
    explicit Registration(OdDbBaseBlockPE* extension) : pe(extension) {
      odgsRegisterDatabasePEClasses();
      OdGsDbProtocolExtensions::release();
      OdGsDbProtocolExtensions::fill();
      OdGiDrawable::desc()->addX(OdDbBaseBlockPE::desc(), pe);
    }
    ~Registration() {
      OdGiDrawable::desc()->delX(OdDbBaseBlockPE::desc());
      OdGsDbProtocolExtensions::release();
      odgsUnregisterDatabasePEClasses();
    }
  } registration(&blocks);

  setUpDevice();
  m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
  using Insert = OdStaticRxObject<KxLinkedDrawable<KxTestBlockRef>>;
  OdStaticRxObject<KxTestEntityList> external, local;            // block definitions
  OdStaticRxObject<KxTestEntity> externalDrawing, otherDrawing;  // stand for databases
  external.id = m_drawing.newId();
  local.id = m_drawing.newId();
  m_drawing.context.drawables = {{external.id, &external}, {local.id, &local}};
  blocks.xref = &external;
  blocks.database = &externalDrawing;
  external.children = {&entity(3, false)};
  local.children = {&entity(4, false)};
  Insert externalInsert, localInsert;
  externalInsert.children = {&external};
  localInsert.children = {&local};
  m_block.children = {&externalInsert, &localInsert};
  update();
  EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
  EXPECT_EQ(blocks.asked, 2) << "each block is asked once";
  const auto records = [&] {
    const auto count = [](const OdGsCache* node) {
      return node ? static_cast<const OdGsEntityNode*>(node)->recordCount() : -1;
    };
    return std::vector<int>{count(externalInsert.node), count(localInsert.node)};
  };
  ASSERT_NE(m_model->findBlockNode(external.id), nullptr);
  EXPECT_EQ(m_model->findBlockNode(external.id)->externalDatabase(), &externalDrawing);
  EXPECT_EQ(m_model->findBlockNode(local.id)->externalDatabase(), nullptr);

  m_model->onDatabaseUnloading(&otherDrawing);
  m_model->onDatabaseUnloading(nullptr);
  update();
  EXPECT_EQ(records(), (std::vector<int>{1, 1})) << "another drawing showed nothing here";

  blocks.database = &otherDrawing;  // loaded again, as another drawing
  m_model->onDatabaseUnloading(&externalDrawing);
  update();
  EXPECT_EQ(records(), (std::vector<int>{2, 1}));
  EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
  EXPECT_EQ(m_model->findBlockNode(external.id)->externalDatabase(), &otherDrawing);
}

TEST_F(GraphicsCacheTest, AnAbortedOrFailedEntityIsRecordedAgainAndTheOthersAreKept) {
  OdGsViewImpl& view = setUpDevice();
  AbortingContext& context = m_abortable;
  m_device->setUserGiContext(&context);
  entity(1);
  CountedEntity& troubled = entity(2);
  entity(3);
  const auto plainDraw = troubled.draw;
  troubled.draw = [&](OdGiWorldDraw& wd) {
    plainDraw(wd);
    context.abort = true;
  };
  m_device->update();
  EXPECT_FALSE(view.isValid()) << "an aborted pass leaves the view to be drawn again";
  EXPECT_EQ(drawCounts(), (std::vector<int>{1, 1, 0}));
  shown();

  context.abort = false;
  troubled.draw = [&](OdGiWorldDraw& wd) {
    plainDraw(wd);
    throw OdError(eInvalidInput);
  };
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError(), "") << "a failed entity is reported";
  EXPECT_FALSE(view.isValid());
  EXPECT_EQ(shown(), (std::vector<int>{1, 3})) << "the others are still drawn";

  troubled.draw = plainDraw;
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(drawCounts(), (std::vector<int>{1, 3, 1})) << "only the troubled one is recorded";
  EXPECT_TRUE(view.isValid());
}

TEST_F(GraphicsCacheTest, AVectorizerThatKeepsNoRecordingsDrawsTheListedEntitiesInOrder) {
  setUpDevice<OdGsBaseViewVectorizer>();
  entity(6);
  entity(2);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{6, 2}));
  EXPECT_EQ(drawCounts(), (std::vector<int>{1, 1}));
  EXPECT_EQ(container().entityCount(), 2);
}

TEST_F(GraphicsCacheTest, EachViewKeepsItsOwnRecordingsOfTheSharedList) {
  OdGsViewImpl& first = setUpDevice();
  OdGsViewPtr made = m_device->createView();
  auto& second = static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(*made);
  m_device->addView(&second);
  second.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 20, 20);
  second.connect(m_secondSink);
  second.add(&m_block, m_model.get());
  entity(1);
  CountedEntity& changed = entity(2);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(drawCounts(), (std::vector<int>{2, 2})) << "one recording per view";
  EXPECT_EQ(container().entityCount(), 2) << "one list for both";

  m_model->onModified(&changed, &m_block);
  update();
  EXPECT_EQ(drawCounts(), (std::vector<int>{2, 4}));
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 1, 2}));

  first.zoom(2.0);
  first.invalidate();
  update();
  EXPECT_EQ(drawCounts(), (std::vector<int>{3, 5})) << "the other view's recordings stay";

  // A view that takes the id of one that left records its own, even under the same camera.
  m_device->eraseView(&second);
  OdGsViewPtr third = addViewOfTheList();
  shown();
  update();
  EXPECT_EQ(drawCounts(), (std::vector<int>{4, 6}));
}

TEST_F(GraphicsCacheTest, DrawablesThatKeepNoLinkAreNotCachedAndLeaveNoNodesBehind) {
  setUpDevice();
  OdStaticRxObject<KxTestEntity> plain;
  plain.color.setColorIndex(9);
  plain.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  };
  m_block.children.push_back(&plain);
  entity(1);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{9, 1}));
  const std::size_t nodes = m_model->nodeCount(OdGsNode::kEntityNode);
  for (int i = 0; i < 3; ++i) {
    m_model->invalidate();
    update();
    EXPECT_EQ(shown(), (std::vector<int>{9, 1}));
  }
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kEntityNode), nodes) << "rebuilt lists leave nothing";

  OdStaticRxObject<KxTestEntity> root;
  EXPECT_EQ(m_model->nodeFor(&root), nullptr);
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kEntityNode), nodes);
}

// An entity whose extents are given.
class MeasuredEntity : public CountedEntity {
 public:
  OdGeExtents3d box;
  OdResult geometricExtents(OdGeExtents3d& out) const override {
    out = box;
    return eOk;
  }
};

TEST_F(GraphicsCacheTest, ContainersMergeBoundedEntityExtentsOnly) {
  setUpDevice();
  OdStaticRxObject<MeasuredEntity> near, far;
  near.box = OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0));
  far.box = OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(2e10, 1, 0));
  m_block.children = {&near, &far};
  update();
  OdGeExtents3d box;
  ASSERT_TRUE(container().extents(box));
  EXPECT_EQ(box.maxPoint(), OdGePoint3d(1, 2, 0)) << "the unbounded entity is left out";
  auto* farNode = static_cast<OdGsEntityNode*>(far.node);
  EXPECT_TRUE(farNode->flags() & OdGsEntityNode::kEntityExtentsUnbounded);
  EXPECT_FALSE(farNode->extents(box));
  ASSERT_TRUE(farNode->extentsInView(nullptr, box)) << "without a view the box is still given";
  EXPECT_EQ(box.maxPoint().x, 2e10);

  m_block.children.clear();
  m_model->invalidate();
  update();
  EXPECT_FALSE(container().extents(box)) << "a list that draws nothing has no extents";
}

// An entity of a database: its node knows it by id and opens it through the drawing context.
class ResidentEntity : public CountedEntity {
 public:
  bool residesInDatabase() const override { return true; }
};

TEST_F(GraphicsCacheTest, TheDevicesModelOpensDatabaseDrawablesThroughTheContext) {
  setUpDevice();
  OdStaticRxObject<ResidentEntity> resident;  // the drawables outlive the model
  resident.color.setColorIndex(4);
  resident.id = m_drawing.newId();
  m_drawing.context.drawables[resident.id] = &resident;
  OdStaticRxObject<KxTestEntityList> block;
  block.children = {&resident};
  OdGsModelPtr made(m_device->createModel(), kOdRxObjAttach);
  auto* model = dynamic_cast<OdGsBaseModel*>(made.get());
  ASSERT_NE(model, nullptr);

  OdGsViewPtr view = m_device->createView();
  m_device->addView(view.get());
  static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(*view).connect(m_secondSink);
  view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
  view->add(&block, model);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{4}));
  auto* node = static_cast<OdGsNode*>(resident.node);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->persistentId(), resident.id);
  EXPECT_FALSE(node->flags() & OdGsNode::kChangedSinceUpdate) << "a database drawable";

  m_drawing.context.drawables.erase(resident.id);
  model->onModified(&resident, &block);
  update();
  EXPECT_EQ(resident.drawn, 1) << "a drawable that cannot be opened is not drawn again";
  EXPECT_EQ(shown(), std::vector<int>{});
  m_device->eraseView(view.get());
  // The dying model unlinks its nodes from the drawables it can open.
  m_drawing.context.drawables[resident.id] = &resident;
}

// ---- a list drawn without a node per entity ----

// An entity of a database with extents of its own, which may fail to measure.
class MeasuredResidentEntity : public MeasuredEntity {
 public:
  bool failsToMeasure = false;
  mutable int measured = 0;
  bool residesInDatabase() const override { return true; }
  OdResult geometricExtents(OdGeExtents3d& out) const override {
    ++measured;
    if (failsToMeasure) throw OdError(eInvalidInput);
    return MeasuredEntity::geometricExtents(out);
  }
};

// A vectorizer that keeps no recordings (as a picture device) showing a list of database
// entities through the device's own model, which opens them through the drawing context.
class GraphicsCacheWithoutNodesTest : public GraphicsCacheTest {
 protected:
  ~GraphicsCacheWithoutNodesTest() override {
    // The views go before the model they show, the model before the drawables it linked.
    m_device.release();
    m_deviceModel.release();
  }
  OdGsViewImpl& setUpPictureDevice() {
    OdGsViewImpl& view =
        makeLoggingDevice<OdGsBaseViewVectorizer>(m_device, &m_drawing.context, m_sink);
    m_deviceModel.attach(m_device->createModel());
    view.add(&m_block, m_deviceModel.get());
    return view;
  }
  // A resident entity around (x, y), listed in the block.
  MeasuredResidentEntity& resident(OdInt16 colorIndex, double x, double y) {
    auto& made =
        m_residents.emplace_back(std::make_unique<OdStaticRxObject<MeasuredResidentEntity>>());
    made->color.setColorIndex(colorIndex);
    made->box = OdGeExtents3d(OdGePoint3d(x, y, 0), OdGePoint3d(x + 1, y + 1, 0));
    made->id = m_drawing.newId();
    m_drawing.context.drawables[made->id] = made.get();
    m_block.children.push_back(made.get());
    return *made;
  }
  bool anyNode() const {
    for (const auto& each : m_residents)
      if (each->node) return true;
    return false;
  }

  std::vector<std::unique_ptr<OdStaticRxObject<MeasuredResidentEntity>>> m_residents;
  OdGsModelPtr m_deviceModel;
};

TEST_F(GraphicsCacheWithoutNodesTest, AViewOfTheWholeListDrawsItInOrderWithoutNodes) {
  setUpPictureDevice();
  resident(3, 0, 0);
  MeasuredResidentEntity& changed = resident(1, -2, -3);
  resident(5, 1, 1);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{3, 1, 5}));
  EXPECT_TRUE(container().drawnWithoutNodes());
  EXPECT_FALSE(anyNode()) << "no entity is given a node";
  EXPECT_EQ(container().entityCount(), 3);
  OdGeExtents3d box;
  ASSERT_TRUE(container().extents(box)) << "the list is measured as the nodes would have been";
  EXPECT_EQ(box, OdGeExtents3d(OdGePoint3d(-2, -3, 0), OdGePoint3d(2, 2, 0)));

  auto& model = static_cast<OdGsBaseModel&>(*m_deviceModel);
  changed.color.setColorIndex(2);
  model.onModified(&changed, &m_block);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{3, 2, 5}))
      << "a change without a node still tells the views";
  EXPECT_EQ(container().entityCount(), 3);

  m_block.children.erase(m_block.children.begin());
  model.onErased(m_residents.front().get(), &m_block);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{2, 5}));
  EXPECT_EQ(container().entityCount(), 2);
}

// A composite device regenerates every view of a model before it displays any: each view
// still draws the whole list.
TEST_F(GraphicsCacheWithoutNodesTest, EveryViewOfTheListDrawsItAll) {
  setUpPictureDevice();
  m_device->setCompositeClient(true);
  OdGsViewPtr second = m_device->createView();
  m_device->addView(second.get());
  second->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 20, 20);
  static_cast<LoggingView<OdGsBaseViewVectorizer>&>(*second).connect(m_secondSink);
  second->add(&m_block, m_deviceModel.get());
  resident(6, 0, 0);
  resident(2, 1, 1);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{6, 2, 6, 2}));
  EXPECT_FALSE(anyNode());
  m_device->eraseView(second.get());
}

// Whatever needs more than an id and a drawing has the list take its nodes, drawn as before.
TEST_F(GraphicsCacheWithoutNodesTest, AListThatNeedsNodesTakesThemAndIsDrawnAsBefore) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"a view of part of the list culls the rest",
       [this] {
         resident(1, 0, 0);
         resident(2, 100, 100);
       },
       {1}},
      {"an entity drawn twice is listed once",
       [this] {
         MeasuredResidentEntity& twice = resident(1, 0, 0);
         resident(2, 1, 1);
         m_block.children.push_back(&twice);
       },
       {1, 2}},
      {"a drawable outside the database is held by its node",
       [this] {
         resident(1, 0, 0);
         entity(4);
       },
       {1, 4}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    m_block.children.clear();
    setUpPictureDevice();
    each.arrange();
    update();
    EXPECT_EQ(shown(), each.shown);
    EXPECT_FALSE(container().drawnWithoutNodes());
    EXPECT_TRUE(anyNode());
    m_device.release();
    m_deviceModel.release();
  }
}

// A block may list entities by id alone, with extents given for them all: they are drawn as
// the others and never measured one by one. Extents the list's boxes cannot stand for are
// refused (every entity is then measured), and a listing the block stops short takes nodes.
TEST_F(GraphicsCacheWithoutNodesTest, EntitiesListedByIdAloneAreDrawnAndMeasuredByTheirExtents) {
  struct Case {
    const char* what;
    OdGeExtents3d noted;
    bool stopsEarly;
    bool listingMeasures;  // whether the listing measured the entities listed by id alone
    bool withoutNodes;
    OdGeExtents3d content;
  };
  const OdGeExtents3d near(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2.1, 0));
  const OdGeExtents3d far(OdGePoint3d(0, 0, 0), OdGePoint3d(2e10, 2, 0));
  const Case cases[] = {
      {"noted extents taken", near, false, false, true,
       OdGeExtents3d(OdGePoint3d(-2, -3, 0),
                     OdGePoint3d(2, double(std::nextafter(2.1f, 3.0f)), 0))},
      {"noted extents beyond a box's range", far, false, true, true,
       OdGeExtents3d(OdGePoint3d(-2, -3, 0), OdGePoint3d(2, 2, 0))},
      {"the listing stopped short", near, true, true, false, OdGeExtents3d()},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    m_block.children.clear();
    m_residents.clear();
    setUpPictureDevice();
    MeasuredResidentEntity& first = resident(1, 0, 0);
    MeasuredResidentEntity& other = resident(3, -2, -3);
    MeasuredResidentEntity& second = resident(2, 1, 1);
    resident(4, 0, 0);
    m_block.byIdAlone = {&first, &second};
    m_block.noted = each.noted;
    m_block.listingStopsEarly = each.stopsEarly;
    update();
    EXPECT_EQ(shown(), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(container().drawnWithoutNodes(), each.withoutNodes);
    if (each.withoutNodes) {
      // The one measured by the listing in any case shows how often the others would be.
      const int expected = other.measured - (each.listingMeasures ? 0 : 1);
      EXPECT_EQ(first.measured, expected);
      EXPECT_EQ(second.measured, expected);
      OdGeExtents3d box;
      ASSERT_TRUE(container().extents(box));
      EXPECT_EQ(box, each.content);
    }
    m_device.release();
    m_deviceModel.release();
  }
  m_block.byIdAlone.clear();
}

TEST_F(GraphicsCacheWithoutNodesTest, AnEntityThatFailsToMeasureIsReportedOnceAndStillDrawn) {
  setUpPictureDevice();
  resident(1, 0, 0);
  resident(2, 1, 1).failsToMeasure = true;
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError(), "");
  EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(container().drawnWithoutNodes());
}

TEST_F(GraphicsCacheTest, ListsLinkEachDrawableOnceAndPutReorderedOnesFirst) {
  CountedEntity& a = entity(1, false);
  CountedEntity& b = entity(2, false);
  auto* node = static_cast<OdGsContainerNode*>(
      m_model->createNode(OdGsNode::kContainerNodeKind, &m_block, true));
  node->addChild(&a, false);
  node->addChild(&a, false);
  node->addChild(&b, true);
  EXPECT_EQ(node->entityCount(), 2);
  EXPECT_EQ(node->firstEntity(), b.node);
  EXPECT_EQ(node->firstEntity()->nextEntity(), a.node);
  node->invalidate(nullptr, nullptr, 0);
  EXPECT_EQ(node->entityCount(), 0);
  EXPECT_FALSE(node->listValid());
  EXPECT_EQ(a.node, static_cast<OdGsCache*>(a.node)) << "nodes outlive the list";
}

TEST_F(GraphicsCacheTest, NodesAreMadeOnlyOfKnownKindsAndUnlinkOnlyTheirOwnDrawable) {
  CountedEntity& drawable = entity(1, false);
  try {
    m_model->createNode(5, &drawable, false);
    FAIL() << "kind 5 is no node kind";
  } catch (const OdError& e) {
    EXPECT_EQ(e.description(), OdString("unexpected gs node type"));
  }
  EXPECT_THROW(m_model->createNode(OdGsNode::kLayerNode, &drawable, false), OdError);

  OdGsNode* first = m_model->createNode(OdGsNode::kEntityNode, &drawable, true);
  EXPECT_TRUE(first->flags() & OdGsNode::kChangedSinceUpdate) << "a transient drawable";
  EXPECT_TRUE(first->flags() & OdGsNode::kAttached);
  OdGsNode* second = m_model->createNode(OdGsNode::kEntityNode, &drawable, true);
  m_model->destroyNode(first);
  EXPECT_EQ(drawable.node, second) << "the newer link survives the older node";
  m_model->destroyNode(second);
  EXPECT_EQ(drawable.node, nullptr);

  OdGsNode* unattached = m_model->createNode(OdGsNode::kEntityNode, &drawable, false);
  drawable.node = reinterpret_cast<OdGsCache*>(&drawable);
  m_model->destroyNode(unattached);
  EXPECT_EQ(drawable.node, reinterpret_cast<OdGsCache*>(&drawable)) << "never attached";
  drawable.node = nullptr;
}

TEST_F(GraphicsCacheTest, ModelPropertiesRejectBadValuesAndIgnoreNoChange) {
  EXPECT_FALSE(m_model->setTransform(OdGeMatrix3d()));
  EXPECT_TRUE(m_model->setTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))));
  EXPECT_THROW(m_model->setRenderTypeCode(10), OdError);
  m_model->setRenderTypeCode(-3);
  EXPECT_EQ(static_cast<int>(m_model->renderType()), -3);
}

}  // namespace

namespace {

// A material of the drawing that counts how often it was read for its shading values.
class ShadingMaterial : public KxLinkedDrawable<KxTestDrawableBase> {
 public:
  int reads = 0;
  double opacity = 0.5;
  bool resident = true;
  bool residesInDatabase() const override { return resident; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdGiMaterialTraitsPtr material = OdGiMaterialTraits::cast(traits)) {
      ++const_cast<ShadingMaterial*>(this)->reads;
      material->setOpacity(opacity, OdGiMaterialMapRecord());
    }
    return 0;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

// Materials are read once per change, handed to the vectorizer as they become current (copied
// only when another one does), read again after a change, and leave the cache when erased.
TEST_F(GraphicsCacheTest, MaterialsAreReadOnceAndHandedOverWhenTheyBecomeCurrent) {
  OdStaticRxObject<ShadingMaterial> glass, steel;  // outlive the model
  for (ShadingMaterial* material : {&glass, &steel}) {
    material->id = m_drawing.newId();
    m_drawing.context.drawables[material->id] = material;
  }
  steel.opacity = 1.0;
  m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
  auto& view = static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(setUpDevice());
  entity(1).material = glass.id;
  entity(2).material = glass.id;
  update();
  EXPECT_EQ(glass.reads, 1);
  EXPECT_EQ(view.currentMaterialId(), glass.id);
  EXPECT_EQ(view.currentMaterialData().opacity, 0.5);
  EXPECT_EQ(view.materialDataCopies(), 1) << "the same material again copies nothing";

  entity(3).material = steel.id;
  m_model->onAdded(m_entities.back().get(), &m_block);
  update();
  EXPECT_EQ(view.currentMaterialData().opacity, 1.0);
  OdGsMaterialCache& cache = m_model->materialCache();
  EXPECT_EQ(cache.nodeCount(), 2);
  EXPECT_EQ(cache.firstNode()->persistentId(), steel.id) << "the newest first";

  glass.opacity = 0.25;
  m_model->onModified(&glass, nullptr);
  view.invalidate();
  update();
  EXPECT_EQ(glass.reads, 2);
  EXPECT_EQ(cache.findNode(glass.id)->materialData().opacity, 0.25);

  EXPECT_TRUE(cache.removeNode(steel.id));
  EXPECT_EQ(cache.firstNode()->persistentId(), glass.id) << "the head's successor leads";
  EXPECT_FALSE(cache.removeNode(steel.id));
  m_model->onErased(&glass, nullptr);
  EXPECT_EQ(cache.nodeCount(), 0);
  EXPECT_EQ(glass.node, nullptr);

  // A material without an id cannot be told from the last one: it is copied at every display.
  OdStaticRxObject<ShadingMaterial> transient;
  transient.resident = false;
  OdGsNode* node = m_model->createNode(OdGsNode::kMaterialNode, &transient, true);
  OdGsDisplayContext context(view, false);
  const int before = view.materialDataCopies();
  node->display(context);
  node->display(context);
  EXPECT_EQ(view.materialDataCopies(), before + 2);
  m_model->destroyNode(node);
}

// ---- lights ----------------------------------------------------------------------------------

// A light that draws a short line as its glyph and applies its values to the light sinks.
class TestLight : public CountedEntity {
 public:
  int type = OdGiDrawable::kPointLight;
  double intensity = 2.0;
  OdGePoint3d position{1, 2, 3};
  OdGePoint3d target{1, 2, 0};
  bool viewportDependent = false;
  double reduction = 0.0;  // in viewports
  int drawableType() const override { return type; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdSmartPtr<OdGiLightTraitsVpDep> vp = OdGiLightTraitsVpDep::cast(traits)) {
      vp->setVpFlag(true);
      vp->setVpDouble(reduction);
    } else if (OdSmartPtr<OdGiStandardLightTraits> light = OdGiStandardLightTraits::cast(traits)) {
      light->setLightOn(true);
      light->setIntensity(intensity);
    }
    if (OdSmartPtr<OdGiPointLightTraits> point = OdGiPointLightTraits::cast(traits)) {
      point->setPosition(position);
      point->setHasTarget(true);
      point->setTargetLocation(target);
    }
    if (OdSmartPtr<OdGiSpotLightTraits> spot = OdGiSpotLightTraits::cast(traits)) {
      spot->setPosition(position);
      spot->setTarget(target);
    }
    if (OdSmartPtr<OdGiDistantLightTraits> distant = OdGiDistantLightTraits::cast(traits))
      distant->setDirection(OdGeVector3d(1, 0, 0));
    return CountedEntity::applyTraitsImpl(traits) | (viewportDependent ? 0x8000u : 0u);
  }
};

// A shading vectorizer: it keeps the lights handed to it.
class LitVectorizer : public OdGsMetafileViewVectorizer {
 public:
  std::vector<std::pair<int, double>> lights;  // kind, intensity
  void addLight(const OdGiLightTraitsData& light) override {
    lights.emplace_back(light.kind, light.intensity);
  }
};

// Light traits are taken through the sinks' registered classes, which the module registers.
class GraphicsCacheLightTest : public GraphicsCacheTest {
 protected:
  void SetUp() override {
    GraphicsCacheTest::SetUp();
    odgsRegisterModuleClasses();
  }
  void TearDown() override {
    odgsUnregisterModuleClasses();
    GraphicsCacheTest::TearDown();
  }
};

// A light in the list gets a light node: its glyph is recorded like any entity's, its traits are
// read once, and the container hands it to the vectorizer at every display, listed once however
// often the list regenerates; an erased light lights no more.
TEST_F(GraphicsCacheLightTest, LightsAreListedOnceAndHandedToTheVectorizerAtEveryDisplay) {
  OdStaticRxObject<TestLight> light;
  auto& view = static_cast<LoggingView<LitVectorizer>&>(setUpDevice<LitVectorizer>());
  entity(1);
  m_block.children.push_back(&light);
  update();
  ASSERT_NE(light.node, nullptr);
  auto& node = *static_cast<OdGsLightNode*>(light.node);
  EXPECT_EQ(node.nodeKind(), OdGsNode::kLightNode);
  EXPECT_EQ(shown(), (std::vector<int>{1, 1})) << "the glyph is drawn as recorded";
  const int vp = view.localViewIdIn(m_model.get());
  EXPECT_EQ(container().lightsOf(vp).size(), 1u);
  EXPECT_EQ(view.lights, (std::vector<std::pair<int, double>>{{OdGiLightTraitsData::kPoint, 2.0}}));

  view.invalidate();
  update();
  EXPECT_EQ(container().lightsOf(vp).size(), 1u);
  EXPECT_EQ(view.lights.size(), 2u) << "handed over again at the next display";
  EXPECT_EQ(light.drawn, 1) << "replayed, not drawn again";

  // A light that is no longer one fails alone: the device learns of it, the rest is drawn.
  light.type = 4;
  m_model->onModified(&light, &m_block);
  shown();
  view.lights.clear();
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError(), "");
  EXPECT_EQ(shown(), (std::vector<int>{1}));
  EXPECT_TRUE(view.lights.empty());
  light.type = OdGiDrawable::kPointLight;
  m_model->onModified(&light, &m_block);
  update();
  EXPECT_EQ(view.lights.size(), 1u);

  m_model->onErased(&light, &m_block);
  m_block.children.pop_back();
  view.lights.clear();
  update();
  EXPECT_TRUE(container().lightsOf(vp).empty());
  EXPECT_TRUE(view.lights.empty());
}

// The traits as each light type keeps them: the typed answers fit the type (a web light is also
// a point light), the transform moves positions and targets but only turns a direction.
TEST_F(GraphicsCacheLightTest, LightNodesKeepTheRecordOfTheirTypeAndMoveItIntoWorld) {
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
  struct Case {
    int type;
    bool point, spot, distant, web;
  };
  for (const Case& c : {Case{OdGiDrawable::kDistantLight, false, false, true, false},
                        Case{OdGiDrawable::kPointLight, true, false, false, false},
                        Case{OdGiDrawable::kSpotLight, false, true, false, false},
                        Case{OdGiDrawable::kWebLight, true, false, false, true}}) {
    SCOPED_TRACE(c.type);
    OdStaticRxObject<TestLight> light;
    light.type = c.type;
    auto* node =
        static_cast<OdGsLightNode*>(m_model->createNode(OdGsNode::kLightNode, &light, true));
    EXPECT_EQ(node->pointTraitsFor(0) != nullptr, c.point);
    EXPECT_EQ(node->spotTraitsFor(0) != nullptr, c.spot);
    EXPECT_EQ(node->distantTraitsFor(0) != nullptr, c.distant);
    EXPECT_EQ(node->webTraitsFor(0) != nullptr, c.web);
    OdGsLightRecord moved = *node->traitsFor(0);
    transformLightRecord(moved, shift);
    EXPECT_EQ(lightRecordCommon(moved).kind, c.type);
    if (c.distant) {
      EXPECT_EQ(std::get<OdGiDistantLightTraitsData>(moved).direction, OdGeVector3d(1, 0, 0));
    } else if (c.spot) {
      EXPECT_EQ(std::get<OdGiSpotLightTraitsData>(moved).position, OdGePoint3d(11, 2, 3));
      EXPECT_EQ(std::get<OdGiSpotLightTraitsData>(moved).target, OdGePoint3d(11, 2, 0));
    } else {
      const auto& point = c.web ? static_cast<const OdGiPointLightTraitsData&>(
                                      std::get<OdGiWebLightTraitsData>(moved))
                                : std::get<OdGiPointLightTraitsData>(moved);
      EXPECT_EQ(point.position, OdGePoint3d(11, 2, 3));
      EXPECT_EQ(point.targetLocation, OdGePoint3d(11, 2, 0));
    }
    m_model->destroyNode(node);
  }
}

// A light whose values differ per viewport keeps one copy per viewport with the intensity
// reduced there; an ordinary light keeps one record; a light that stopped being a light keeps
// nothing to light with after its invalidation, and reading it fails with invalid input.
TEST_F(GraphicsCacheLightTest, LightTraitsPerViewportAndALightThatIsNoLongerOne) {
  OdGsViewImpl& view = setUpDevice();
  OdStaticRxObject<TestLight> plain, dependent;
  dependent.viewportDependent = true;
  dependent.reduction = 0.25;
  auto* plainNode =
      static_cast<OdGsLightNode*>(m_model->createNode(OdGsNode::kLightNode, &plain, true));
  auto* vpNode =
      static_cast<OdGsLightNode*>(m_model->createNode(OdGsNode::kLightNode, &dependent, true));
  plainNode->updateViewportLightTraits(view);
  vpNode->updateViewportLightTraits(view);
  const int vp = view.localViewIdIn(m_model.get());
  EXPECT_FALSE(plainNode->viewportDependent());
  EXPECT_EQ(plainNode->viewportTraitsCount(), 0u);
  EXPECT_TRUE(vpNode->viewportDependent());
  EXPECT_EQ(vpNode->viewportTraitsCount(), 1u);
  EXPECT_DOUBLE_EQ(lightRecordCommon(*vpNode->traitsFor(vp)).intensity, 1.5);
  EXPECT_DOUBLE_EQ(lightRecordCommon(*vpNode->traitsFor(vp + 1)).intensity, 2.0)
      << "a viewport without a copy shows the common record";

  plain.type = 4;  // an ambient light has no record of its own
  plainNode->invalidate(nullptr, nullptr, 0);
  EXPECT_EQ(plainNode->traitsFor(vp), nullptr) << "no longer lit with the old traits";
  try {
    plainNode->updateLightTraits();
    ADD_FAILURE() << "a light of no known type was taken";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidInput);
  }
  m_model->destroyNode(plainNode);
  m_model->destroyNode(vpNode);
}

}  // namespace

// ---- the drawers that merge a list ------------------------------------------------------------

namespace {

class GraphicsCacheDrawerTest : public GraphicsCacheTest {
 protected:
  // Draws the list into a drawer over `head`, leaving the old nodes not drawn after its tail.
  WorldDrawRegen& merge(OdGsEntityNode*& head) {
    OdGsViewImpl& view =
        m_device.isNull() ? setUpDevice() : static_cast<OdGsViewImpl&>(*m_device->viewAt(0));
    auto& vectorizer = dynamic_cast<OdGsBaseVectorizer&>(view);
    m_drawer = std::make_unique<OdStaticRxObject<WorldDrawRegen>>(vectorizer, *m_model, &head);
    m_block.drawInWorld(m_drawer.get());
    return *m_drawer;
  }
  static std::vector<OdGsCache*> listed(OdGsEntityNode* head, int atMost = 10) {
    std::vector<OdGsCache*> nodes;
    for (; head && atMost-- > 0; head = head->nextEntity()) nodes.push_back(head);
    return nodes;
  }
  std::unique_ptr<OdStaticRxObject<WorldDrawRegen>> m_drawer;
};

TEST_F(GraphicsCacheDrawerTest, AnUnchangedListKeepsEveryNodeInPlace) {
  CountedEntity& a = entity(1);
  CountedEntity& b = entity(2);
  OdGsEntityNode* head = nullptr;
  EXPECT_EQ(merge(head).count(), 2);
  const std::size_t made = m_model->nodeCount(OdGsNode::kEntityNode);
  WorldDrawRegen& again = merge(head);
  EXPECT_EQ(again.count(), 2);
  EXPECT_EQ(again.cursor(), nullptr) << "every old node was met";
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kEntityNode), made);
  EXPECT_EQ(listed(head), (std::vector<OdGsCache*>{a.node, b.node}));
}

TEST_F(GraphicsCacheDrawerTest, ANewEntityIsLinkedBeforeTheFirstOldNodeNotYetMet) {
  CountedEntity& a = entity(1);
  CountedEntity& c = entity(3);
  OdGsEntityNode* head = nullptr;
  merge(head);
  CountedEntity& b = entity(2, false);
  m_block.children = {&a, &b, &c};
  WorldDrawRegen& drawer = merge(head);
  EXPECT_EQ(drawer.count(), 3);
  EXPECT_EQ(listed(head), (std::vector<OdGsCache*>{a.node, b.node, c.node}));
  EXPECT_EQ(drawer.tail(), c.node);
}

TEST_F(GraphicsCacheDrawerTest, InvisibleAndNonEntityDrawablesAndRepeatsGetNoPlace) {
  CountedEntity& a = entity(1);
  CountedEntity& hidden = entity(2);
  hidden.flags |= OdGiDrawable::kDrawableIsInvisible;
  CountedEntity& notEntity = entity(3);
  notEntity.flags = 0;
  m_block.children.push_back(&a);  // drawn twice: a second link would close the list on itself
  OdGsEntityNode* head = nullptr;
  WorldDrawRegen& drawer = merge(head);
  EXPECT_EQ(drawer.count(), 1);
  EXPECT_EQ(listed(head), (std::vector<OdGsCache*>{a.node}));
  EXPECT_EQ(hidden.node, nullptr);
  EXPECT_FALSE(drawer.addDrawable(&notEntity));
}

TEST_F(GraphicsCacheDrawerTest, AnOldNodeDrawnOutOfPlaceMovesAndUndrawnOnesAreLeftAtTheEnd) {
  CountedEntity& a = entity(1);
  CountedEntity& b = entity(2);
  CountedEntity& c = entity(3);
  OdGsEntityNode* head = nullptr;
  merge(head);
  m_block.children = {&c, &a};
  WorldDrawRegen& drawer = merge(head);
  EXPECT_EQ(drawer.count(), 2);
  EXPECT_EQ(drawer.cursor(), b.node) << "b was not drawn again";
  EXPECT_EQ(listed(head), (std::vector<OdGsCache*>{c.node, a.node, b.node}));
  EXPECT_TRUE(static_cast<OdGsEntityNode*>(c.node)->flags() & OdGsEntityNode::kEntitySingleThread)
      << "a drawable of no thread-safe kind";
}

TEST_F(GraphicsCacheDrawerTest, AContainerRebuildDropsTheEntitiesItNoLongerDraws) {
  CountedEntity& a = entity(1);
  entity(2);
  setUpDevice();
  update();
  EXPECT_EQ(container().entityCount(), 2);
  m_block.children = {&a};
  container().invalidate(nullptr, nullptr, 0);
  m_device->invalidate();
  update();
  EXPECT_EQ(container().entityCount(), 1);
  EXPECT_EQ(shown().back(), 1);
}

}  // namespace

namespace {

TEST_F(GraphicsCacheTest, AnEntityKeepsABoxThatStillHoldsItsExactExtents) {
  setUpDevice();
  OdStaticRxObject<MeasuredEntity> thin;
  const OdGePoint3d low(0.1, -1e9 - 0.3, 1.0 / 3.0), high(0.3, 123456789.123, 2.0 / 3.0);
  thin.box = OdGeExtents3d(low, high);
  m_block.children = {&thin};
  update();
  OdGeExtents3d kept;
  ASSERT_TRUE(static_cast<OdGsEntityNode*>(thin.node)->extents(kept));
  for (unsigned axis = 0; axis < 3; ++axis) {
    EXPECT_LE(kept.minPoint()[axis], low[axis]) << axis;
    EXPECT_GE(kept.maxPoint()[axis], high[axis]) << axis;
    EXPECT_NEAR(kept.maxPoint()[axis], high[axis], 1e-6 * (1 + std::fabs(high[axis]))) << axis;
  }
}

}  // namespace

namespace {

// The accumulator that measures recordings is one of the module's classes.
class GraphicsCacheMeasuredTest : public GraphicsCacheTest {
 protected:
  void SetUp() override {
    GraphicsCacheTest::SetUp();
    odgsRegisterModuleClasses();
  }
  void TearDown() override {
    odgsUnregisterModuleClasses();
    GraphicsCacheTest::TearDown();
  }
  // An entity that claims `claimed` as its extents and draws `draw`.
  MeasuredEntity& measured(const OdGeExtents3d& claimed) {
    auto& made = m_measured.emplace_back(std::make_unique<OdStaticRxObject<MeasuredEntity>>());
    made->box = claimed;
    m_block.children.push_back(made.get());
    return *made;
  }
  static OdGsEntityNode& nodeOf(const MeasuredEntity& entity) {
    return *static_cast<OdGsEntityNode*>(entity.node);
  }
  static void expectBox(const OdGsEntityNode& node, const OdGePoint3d& low,
                        const OdGePoint3d& high) {
    OdGeExtents3d kept;
    ASSERT_TRUE(node.extents(kept));
    for (unsigned axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(kept.minPoint()[axis], low[axis], 1e-5) << axis;
      EXPECT_NEAR(kept.maxPoint()[axis], high[axis], 1e-5) << axis;
    }
  }
  const OdGeExtents3d m_elsewhere{OdGePoint3d(100, 100, 0), OdGePoint3d(200, 200, 0)};
  std::vector<std::unique_ptr<OdStaticRxObject<MeasuredEntity>>> m_measured;
};

// A recorded entity's node keeps the extents of what it drew, placed by the model transforms it
// drew under, whatever the drawable claims; one that drew nothing keeps what it claims.
TEST_F(GraphicsCacheMeasuredTest, ARecordingKeepsTheWorldExtentsOfWhatTheEntityDrew) {
  setUpDevice();
  MeasuredEntity& moved = measured(m_elsewhere);
  moved.draw = [](OdGiWorldDraw& wd) {
    wd.worldGeometry().beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(10, 20, 0)));
    wd.worldGeometry().beginModelTransform(OdGeMatrix3d::scaling(2.0));
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 1}};
    wd.worldGeometry().drawPolyline(2, line);
    wd.worldGeometry().endModelTransform();
    wd.worldGeometry().endModelTransform();
  };
  MeasuredEntity& silent = measured(OdGeExtents3d(OdGePoint3d(3, 3, 3), OdGePoint3d(4, 4, 4)));
  silent.draw = [](OdGiWorldDraw&) {};
  update();
  expectBox(nodeOf(moved), OdGePoint3d(10, 20, 0), OdGePoint3d(12, 22, 2));
  expectBox(nodeOf(silent), OdGePoint3d(3, 3, 3), OdGePoint3d(4, 4, 4));
  OdGeExtents3d merged;
  ASSERT_TRUE(container().extents(merged));
  EXPECT_NEAR(merged.minPoint().x, 3, 1e-5);
  EXPECT_NEAR(merged.maxPoint().y, 22, 1e-5);
}

// The largest lineweight drawn is kept with the node, a value between the standard lineweights
// as the next larger one; the default lineweight counts as the one it stands for.
TEST_F(GraphicsCacheMeasuredTest, ARecordingKeepsTheLargestLineweightItDrew) {
  setUpDevice();
  const std::vector<std::pair<OdInt32, int>> cases = {{-3, 25}, {0, 0},     {50, 50},
                                                      {52, 53}, {211, 211}, {300, 300}};
  for (const auto& [lineweight, kept] : cases) {
    MeasuredEntity& entity = measured(m_elsewhere);
    entity.lineweight = lineweight;
  }
  // A thin line after a thick one does not lower it.
  MeasuredEntity& mixed = measured(m_elsewhere);
  mixed.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    wd.entityTraits().assignLineWeight(70);
    wd.worldGeometry().drawPolyline(2, line);
    wd.entityTraits().assignLineWeight(13);
    wd.worldGeometry().drawPolyline(2, line);
  };
  update();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(nodeOf(*m_measured[i]).maxLineweight(), cases[i].second) << cases[i].first;
  EXPECT_EQ(nodeOf(mixed).maxLineweight(), 70);
}

// A measurement begun inside another (an attribute recorded inside its insert's drawing) gets
// only what is drawn meanwhile, in the coordinates current when it began (a block's entities
// drawn for an insert keep boxes in the block's coordinates), and the enclosing one gets it too,
// carried into its own; geometry that does not count in extents reaches neither.
TEST_F(GraphicsCacheMeasuredTest, AMeasurementInsideAnotherIsAddedToIt) {
  auto& view = static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(setUpDevice());
  OdGsBaseVectorizer::ExtentsMeasurement inner;
  MeasuredEntity& outer = measured(m_elsewhere);
  outer.draw = [&view, &inner](OdGiWorldDraw& wd) {
    const OdGePoint3d first[2] = {{0, 0, 0}, {1, 1, 0}};
    const OdGePoint3d second[2] = {{5, 5, 0}, {6, 7, 0}};
    const OdGePoint3d uncounted[2] = {{-50, -50, 0}, {50, 50, 0}};
    wd.worldGeometry().drawPolyline(2, first);
    wd.worldGeometry().beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0)));
    const auto enclosing = view.beginExtentsMeasurement();
    wd.entityTraits().assignLineWeight(30);
    wd.worldGeometry().drawPolyline(2, second);
    inner = view.endExtentsMeasurement(enclosing);
    wd.worldGeometry().endModelTransform();
    wd.entityTraits().assignDrawFlags(0x200000);
    wd.worldGeometry().drawPolyline(2, uncounted);
  };
  update();
  ASSERT_TRUE(inner.valid);
  EXPECT_EQ(inner.extents.minPoint(), OdGePoint3d(5, 5, 0));
  EXPECT_EQ(inner.extents.maxPoint(), OdGePoint3d(6, 7, 0));
  EXPECT_EQ(inner.maxLineweight, 30);
  expectBox(nodeOf(outer), OdGePoint3d(0, 0, 0), OdGePoint3d(106, 7, 0));
  EXPECT_EQ(nodeOf(outer).maxLineweight(), 30);
  EXPECT_FALSE(view.measuringExtents());
}

// Under a model-space lineweight override a line's box grows by half its width, Z included, and
// its lineweight is not kept for widening later.
TEST_F(GraphicsCacheMeasuredTest, AModelSpaceLineweightWidensTheBoxInstead) {
  auto& view = static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(setUpDevice());
  MeasuredEntity& widened = measured(m_elsewhere);
  widened.lineweight = 50;
  widened.draw = [&view](OdGiWorldDraw& wd) {
    OdGiBaseVectorizerImpl::LineweightOverride scaled;
    scaled.flags = OdGiBaseVectorizerImpl::LineweightOverride::kScaleGiven;
    scaled.scale = 0.01;
    view.beginLineweightOverride(&scaled);
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    wd.worldGeometry().drawPolyline(2, line);
    view.endLineweightOverride();
  };
  update();
  expectBox(nodeOf(widened), OdGePoint3d(-0.25, -0.25, -0.25), OdGePoint3d(1.25, 1.25, 0.25));
  EXPECT_EQ(nodeOf(widened).maxLineweight(), 0);
}

// Where nothing is recorded, or the module's accumulator is missing, the node keeps the extents
// the drawable claims.
TEST_F(GraphicsCacheMeasuredTest, WithoutRecordingsTheDrawableClaimsItsExtents) {
  setUpDevice<OdGsBaseViewVectorizer>();
  MeasuredEntity& entity = measured(m_elsewhere);
  entity.lineweight = 50;
  update();
  expectBox(nodeOf(entity), OdGePoint3d(100, 100, 0), OdGePoint3d(200, 200, 0));
  EXPECT_EQ(nodeOf(entity).maxLineweight(), 0);
}

TEST_F(GraphicsCacheTest, WithoutTheModulesAccumulatorTheDrawableClaimsItsExtents) {
  setUpDevice();
  OdStaticRxObject<MeasuredEntity> entity;
  entity.box = OdGeExtents3d(OdGePoint3d(100, 100, 0), OdGePoint3d(200, 200, 0));
  m_block.children = {&entity};
  update();
  OdGeExtents3d kept;
  ASSERT_TRUE(static_cast<OdGsEntityNode*>(entity.node)->extents(kept));
  EXPECT_EQ(kept.maxPoint(), OdGePoint3d(200, 200, 0));
}

}  // namespace
