// Inserts cached by block reference nodes: the insert's own drawing, its block's contents and its
// attributes kept apart and shown as one, the node bound to its block's node, and a change of
// the block or of an attribute drawn again through the insert.
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include "GsLoggingDevice.h"
#include "GsTestBlockRefs.h"
#include "GsVectorizerEnvironment.h"
#include "gi/OdGiPathNode.h"
#include "gi/selection/OdGiSelectProc.h"
#include "gs/GsPathBranch.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "gs/cache/OdGsWorldDrawBlockRef.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

// Draws a short line in its own colour and counts how often it was asked to.
class LineEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  mutable int drawn = 0;
  bool inDatabase = false;
  explicit LineEntity(OdInt16 colorIndex) {
    color.setColorIndex(colorIndex);
    draw = [this](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  bool residesInDatabase() const override { return inDatabase; }
};

// A unit line of its own colour starting at x = `at`, with its extents.
class PlacedLine : public LineEntity {
 public:
  double at;
  PlacedLine(OdInt16 colorIndex, double x) : LineEntity(colorIndex), at(x) {
    draw = [this](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{at, 0, 0}, {at + 1, 1, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    extents = OdGeExtents3d(OdGePoint3d(at, 0, 0), OdGePoint3d(at + 1, 1, 0));
    return eOk;
  }
};

// An insert that draws a line of its own before and after its block, then its attributes.
class TestInsert : public KxLinkedDrawable<KxTestBlockRef> {
 public:
  const OdGiDrawable* block = nullptr;
  int blockDrawings = 1;
  std::vector<const OdGiDrawable*> attributes;
  bool lineAfterAttributes = false;
  TestInsert() { color.setColorIndex(2); }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    OdGiWorldGeometry& geometry = wd->worldGeometry();
    const OdGePoint3d line[2] = {{0, 0, 0}, {2, 0, 0}};
    geometry.drawPolyline(2, line);
    geometry.beginModelTransform(transform);
    for (int i = 0; i < blockDrawings; ++i) geometry.drawNested(block);
    geometry.endModelTransform();
    geometry.drawPolyline(2, line);
    if (!attributes.empty()) geometry.openAttributesSegment();
    for (const OdGiDrawable* attribute : attributes) geometry.drawNested(attribute);
    if (lineAfterAttributes) geometry.drawPolyline(2, line);
    return true;
  }
};

// A list that tells, when asked, what it was drawn into.
class AskingList : public KxTestEntityList {
 public:
  std::function<void(OdGiWorldDraw&)> asked;
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    if (asked) asked(*wd);
    return KxTestEntityList::drawInWorldImpl(wd);
  }
};

// A recording vectorizer that claims to play cached contents under other placements, and notes
// the kinds of the placements it is given.
class PlacingVectorizer : public OdGsMetafileViewVectorizer {
 public:
  static inline bool places = true;
  static inline std::vector<int> pushedKinds;
  bool playsCachedContentsPlaced() const override { return places; }
  void pushCacheTransform(const OdGeMatrix3d& xform, int kind) override {
    pushedKinds.push_back(kind);
    OdGsMetafileViewVectorizer::pushCacheTransform(xform, kind);
  }
};

// A multiple insert drawn as the drawing's own is: the grid's transform, the block at every
// cell, then every cell's attributes.
class TestMInsert : public KxLinkedDrawable<KxTestBlockRef> {
 public:
  const OdGiDrawable* block = nullptr;
  std::vector<const OdGiDrawable*> attributes;
  int rows = 1, columns = 1;
  double rowStep = 0.0, columnStep = 0.0;
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    OdGiWorldGeometry& geometry = wd->worldGeometry();
    geometry.beginModelTransform(transform);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        geometry.beginModelTransform(
            OdGeMatrix3d::translation(OdGeVector3d(column * columnStep, row * rowStep, 0)));
        geometry.drawNested(block);
        geometry.endModelTransform();
      }
    geometry.endModelTransform();
    if (attributes.empty()) return true;
    geometry.openAttributesSegment();
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        if (wd->regenAborted()) return true;
        geometry.beginModelTransform(
            OdGeMatrix3d::translation(OdGeVector3d(column * columnStep, row * rowStep, 0)));
        for (const OdGiDrawable* attribute : attributes) geometry.drawNested(attribute);
        geometry.endModelTransform();
      }
    return true;
  }
};

// What a drawable learns about the drawing in progress.
struct DrawAnswers {
  OdGiRegenType kind = eOdGiRegenTypeInvalid;
  double deviation = -1.0;
  OdUInt32 isolines = ~0u;
  const OdGiContext* context = nullptr;
  bool dragging = true;
  bool aborted = true;
  bool plainIsWorld = false;
  bool operator==(const DrawAnswers&) const = default;
};

DrawAnswers answersOf(const OdGiWorldDraw& wd) {
  return {wd.regenerationKind(),
          wd.deviationFor(kOdGiMaxDevForCircle, OdGePoint3d(1, 2, 3)),
          wd.isolineCount(),
          wd.drawContext(),
          wd.draggingNow(),
          wd.regenAborted(),
          &wd.plainGeometry() == &wd.worldGeometry()};
}

class BlockReferenceCacheTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    odgsRegisterDatabasePEClasses();
    OdGsDbProtocolExtensions::release();
    OdGsDbProtocolExtensions::fill();
    OdGiDrawable::desc()->addX(OdDbBaseBlockRefPE::desc(), &m_refs);
    m_model->setCountRecordings(true);
    m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
    OdGsViewImpl& view =
        makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink);
    m_device->setBlocksCache(true);
    view.add(&m_list, m_model.get());
    m_block.id = m_drawing.newId();
    m_block.children = {&m_blockLine};
    m_drawing.context.drawables[m_block.id] = &m_block;
    m_insert.block = &m_block;
    m_refs.inserts.insert(&m_insert);
    m_list.children = {&m_before, &m_insert};
  }
  void TearDown() override {
    m_device.release();
    m_model.release();
    OdGiDrawable::desc()->delX(OdDbBaseBlockRefPE::desc());
    OdGsDbProtocolExtensions::release();
    odgsUnregisterDatabasePEClasses();
    GsVectorizerEnvironment::TearDown();
  }
  LineEntity& attribute(OdInt16 colorIndex) {
    auto& made =
        m_attributes.emplace_back(std::make_unique<OdStaticRxObject<LineEntity>>(colorIndex));
    made->id = m_drawing.newId();
    made->inDatabase = true;
    m_drawing.context.drawables[made->id] = made.get();
    m_refs.attributes.insert(made.get());
    m_insert.attributes.push_back(made.get());
    return *made;
  }
  std::vector<int> update() {
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
    return takeShownColors(m_log);
  }
  // A new model shown by a device whose vectorizer plays cached contents placed.
  void usePlacingDevice() {
    m_device.release();
    m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
    m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
    makeLoggingDevice<PlacingVectorizer>(m_device, &m_drawing.context, m_sink)
        .add(&m_list, m_model.get());
    m_device->setBlocksCache(true);
    PlacingVectorizer::places = true;
    PlacingVectorizer::pushedKinds.clear();
  }
  static OdGsSharedRefDefinition* definitionOf(const OdGsCache* node) {
    const auto* reference = dynamic_cast<const OdGsBlockReferenceNode*>(node);
    const auto* shared =
        reference ? dynamic_cast<const OdGsSharedReferenceImpl*>(reference->implementation())
                  : nullptr;
    return shared ? shared->definition() : nullptr;
  }
  OdGsBlockReferenceNode* insertNode() const {
    return dynamic_cast<OdGsBlockReferenceNode*>(m_insert.node);
  }
  int insertRecords() const { return m_model->recordCountOf(*insertNode()); }

  // The drawables outlive the model, which outlives the device.
  KxTestBlockRefs m_refs;
  OdStaticRxObject<AskingList> m_list;         // what the view shows
  OdStaticRxObject<KxTestEntityList> m_block;  // the block definition
  OdStaticRxObject<LineEntity> m_before{1};
  OdStaticRxObject<LineEntity> m_blockLine{3};
  OdStaticRxObject<TestInsert> m_insert;
  std::vector<std::unique_ptr<OdStaticRxObject<LineEntity>>> m_attributes;
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
};

// Whether the insert is cached whole or apart, the picture is the same, in drawing order: its
// line, the block, its line, the attributes.
TEST_F(BlockReferenceCacheTest, TheInsertShowsAsOneWhetherCachedApartOrWhole) {
  attribute(5);
  attribute(6);
  const std::vector<int> expected = {1, 2, 3, 2, 5, 6};
  EXPECT_EQ(update(), expected);
  ASSERT_NE(insertNode(), nullptr);
  const OdGsBlockReferenceNode::Drawing* drawing = insertNode()->findDrawing(0);
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(drawing->segments.size(), 3u) << "own line, marker, own line";
  EXPECT_TRUE(dynamic_cast<OdGsNestedMetafile*>(drawing->segments[1].get()));
  ASSERT_NE(insertNode()->firstContentNode(), nullptr) << "the block's line, a node of its own";
  EXPECT_EQ(insertNode()->firstContentNode()->nextEntity(), nullptr);
  EXPECT_EQ(insertNode()->extraDrawings(), 0u);

  // The same scene with inserts cached as plain entities.
  m_device.release();
  m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
  makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink)
      .add(&m_list, m_model.get());
  ASSERT_FALSE(m_device->blocksCache()) << "off by default";
  EXPECT_EQ(update(), expected);
  EXPECT_EQ(insertNode(), nullptr);
}

// The node is bound to its block's node; an update without changes replays; a change in the
// block, or of an attribute, draws the insert again and nothing else.
TEST_F(BlockReferenceCacheTest, ChangesOfTheBlockOrAnAttributeDrawTheInsertAgain) {
  LineEntity& label = attribute(5);
  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 2, 5}));
  OdGsBlockNode* blockNode = m_model->findBlockNode(m_block.id);
  ASSERT_NE(blockNode, nullptr);
  EXPECT_EQ(insertNode()->blockNode(), blockNode);
  EXPECT_EQ(blockNode->references().count(insertNode()), 1u);
  ASSERT_NE(insertNode()->firstAttribute(), nullptr);
  EXPECT_EQ(insertNode()->firstAttribute()->persistentId(), label.id);

  m_device->invalidate();
  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 2, 5})) << "replayed";
  EXPECT_EQ(insertRecords(), 1);
  EXPECT_EQ(m_blockLine.drawn + label.drawn + m_before.drawn, 3);

  m_model->onModified(&m_blockLine, &m_block);
  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 2, 5}));
  EXPECT_EQ(insertRecords(), 2);
  EXPECT_EQ(m_before.drawn, 1) << "the entity beside the insert is kept";

  // A change of the layer an attribute is drawn on draws the attribute again, inside its insert.
  KxTestLayer& layer = m_drawing.layer(m_log, "tags", 5);
  label.layer = layer.id;
  label.color.setColorIndex(256);
  m_model->onModified(&m_insert, &m_list);
  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 2, 5}));
  const int before = insertRecords();
  layer.color.setColorIndex(7);
  m_model->onModified(&layer, nullptr);
  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 2, 7}));
  EXPECT_EQ(insertRecords(), before + 1);
  EXPECT_EQ(m_before.drawn, 1);

  // Erasing the insert cuts it from its block's node.
  m_list.children = {&m_before};
  m_model->onErased(&m_insert, &m_list);
  EXPECT_TRUE(blockNode->references().empty());
  EXPECT_EQ(update(), (std::vector<int>{1}));
}

// What the insert draws once its attributes began is not its own; a block drawn twice leaves
// one marker and plays both drawings there; an attribute drawn before the attributes were
// announced opens them itself; one outside the database is recorded in place.
TEST_F(BlockReferenceCacheTest, SegmentsMarkersAndAttributesFollowTheDrawing) {
  m_insert.lineAfterAttributes = true;
  m_insert.blockDrawings = 2;
  LineEntity& label = attribute(5);
  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 3, 2, 5}));
  const OdGsBlockReferenceNode::Drawing* drawing = insertNode()->findDrawing(0);
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->segments.size(), 3u);
  EXPECT_EQ(insertNode()->extraDrawings(), 1u) << "the second drawing keeps a list of its own";

  class Unannounced : public TestInsert {
   public:
    bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
      for (const OdGiDrawable* attribute : attributes) wd->worldGeometry().drawNested(attribute);
      const OdGePoint3d line[2] = {{0, 0, 0}, {2, 0, 0}};
      wd->worldGeometry().drawPolyline(2, line);  // after the attributes: dropped
      return true;
    }
  };
  OdStaticRxObject<Unannounced> other;
  OdStaticRxObject<LineEntity> transient{4};
  m_refs.inserts.insert(&other);
  m_refs.attributes.insert(&transient);
  other.attributes = {&label, &transient};
  m_list.children = {&other};
  m_model->onAdded(&other, &m_list);
  m_model->invalidate();
  EXPECT_EQ(update(), (std::vector<int>{5, 4}));
  auto* node = dynamic_cast<OdGsBlockReferenceNode*>(other.node);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->firstAttribute(), nullptr);
  EXPECT_EQ(node->firstAttribute()->nextEntity(), nullptr) << "only the database attribute";
  EXPECT_EQ(node->blockNode(), nullptr) << "it drew no block";
}

// Sharing suspended twice counts once and a change of the block lowers it; a block node whose
// drawing is being unloaded goes when its last insert leaves it, not before.
TEST_F(BlockReferenceCacheTest, BlockNodeSharingCounterAndReleaseOnLastInsert) {
  update();
  OdGsBlockNode* blockNode = m_model->findBlockNode(m_block.id);
  ASSERT_NE(blockNode, nullptr);
  blockNode->suspendSharing(true);
  blockNode->suspendSharing(true);
  EXPECT_EQ(blockNode->sharingSuspendedCount(), 1u);
  blockNode->invalidate(nullptr, nullptr, 0);
  EXPECT_EQ(blockNode->sharingSuspendedCount(), 0u);
  EXPECT_TRUE(blockNode->references().empty() == false) << "a change keeps the inserts bound";

  update();
  blockNode->setFlags(OdGsBlockNode::kBlockMarkedForRelease, true);
  const std::size_t blocks = m_model->nodeCount(OdGsNode::kBlockNode);
  m_list.children = {&m_before};
  m_model->onErased(&m_insert, &m_list);
  EXPECT_EQ(m_model->findBlockNode(m_block.id), nullptr);
  EXPECT_EQ(m_model->nodeCount(OdGsNode::kBlockNode), blocks - 1);
}

// An insert that fails half-way through its block leaves the vectorizer recording nothing of it:
// the entity after it is recorded and shown, and the failure is reported. A block that inserts
// itself ends at the nesting limit instead of running away.
TEST_F(BlockReferenceCacheTest, AFailingOrSelfInsertingBlockLeavesTheRestWhole) {
  OdStaticRxObject<LineEntity> failing{4};
  failing.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    wd.worldGeometry().drawPolyline(2, line);
    throw OdError(eInvalidInput);
  };
  OdStaticRxObject<LineEntity> after{6};
  m_block.children = {&m_blockLine, &failing};
  m_list.children = {&m_insert, &after};
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError(), "") << "the failure is reported";
  const std::vector<int> shown = takeShownColors(m_log);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 6) << "the entity after the insert is recorded and shown";
  ASSERT_NE(insertNode(), nullptr);
  EXPECT_EQ(insertNode()->findDrawing(0), nullptr) << "a failed drawing is not kept";

  OdStaticRxObject<TestInsert> inner;
  inner.block = &m_block;
  m_block.children = {&m_blockLine, &inner};
  m_model->onModified(&m_insert, &m_list);
  m_model->invalidate();
  m_device->update();
  EXPECT_EQ(m_device->lastUpdateError(), "");
  EXPECT_EQ(takeShownColors(m_log).back(), 6);
}

// The list drawn to learn its entities and the insert drawn to be recorded learn of the drawing
// what an entity drawn by the vectorizer itself learns, the insert of its viewport as well.
TEST_F(BlockReferenceCacheTest, ListAndInsertAreAnsweredAsTheVectorizerAnswers) {
  class AskingLine : public LineEntity {
   public:
    using LineEntity::LineEntity;
    DrawAnswers answers;
    OdUInt32 viewportId = ~0u;
    bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
      const_cast<AskingLine*>(this)->answers = answersOf(*wd);
      LineEntity::drawInWorldImpl(wd);
      return false;  // asks for its viewport drawing too
    }
    void drawInViewportImpl(OdGiViewportDraw* vd) const override {
      const_cast<AskingLine*>(this)->viewportId = vd->viewportInfo().viewportId();
    }
  };
  class AskingInsert : public TestInsert {
   public:
    DrawAnswers answers;
    OdUInt32 viewportId = ~0u;
    bool drawnIntoRecorder = false;
    bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
      auto* self = const_cast<AskingInsert*>(this);
      self->answers = answersOf(*wd);
      self->drawnIntoRecorder = dynamic_cast<WorldDrawBlockRef*>(wd) != nullptr;
      TestInsert::drawInWorldImpl(wd);
      return false;
    }
    void drawInViewportImpl(OdGiViewportDraw* vd) const override {
      const_cast<AskingInsert*>(this)->viewportId = vd->viewportInfo().viewportId();
    }
  };
  OdStaticRxObject<AskingLine> line{1};
  OdStaticRxObject<AskingInsert> insert;
  insert.block = &m_block;
  m_refs.inserts.insert(&insert);
  m_list.children = {&line, &insert};
  DrawAnswers listed;
  bool listedByDrawer = false;
  m_list.asked = [&listed, &listedByDrawer](OdGiWorldDraw& wd) {
    listed = answersOf(wd);
    listedByDrawer = dynamic_cast<WorldDrawDummy*>(&wd) != nullptr;
  };

  EXPECT_EQ(update(), (std::vector<int>{1, 2, 3, 2}));
  ASSERT_TRUE(listedByDrawer);
  ASSERT_TRUE(insert.drawnIntoRecorder);
  ASSERT_NE(line.answers.context, nullptr);
  EXPECT_FALSE(line.answers.dragging);
  EXPECT_EQ(listed, line.answers);
  EXPECT_EQ(insert.answers, line.answers);
  EXPECT_NE(line.viewportId, ~0u);
  EXPECT_EQ(insert.viewportId, line.viewportId);
}

// Picked through the cache, an insert cached by its own node is selected as the plain entity it
// is (drawn again from its block); highlighting what was reported hangs the picked line below
// the insert, the block being no element of its own.
TEST_F(BlockReferenceCacheTest, AnInsertIsPickedAndHighlightedThroughItsBlock) {
  struct Report : OdGiSelectionReactor {
    const OdGiDrawable* wanted = nullptr;
    std::set<const OdGiDrawable*> innermost;
    std::unique_ptr<OdGiPathOfDesc> path;
    OdUInt32 selected(const OdGiDrawableDesc& desc, const OdGiViewport*) override {
      if (!desc.persistId && !desc.pTransientDrawable) return 0;
      innermost.insert(desc.pTransientDrawable);
      if (desc.pTransientDrawable == wanted) path = std::make_unique<OdGiPathOfDesc>(desc);
      return 0;
    }
  } report;
  report.wanted = &m_blockLine;
  update();
  ASSERT_NE(insertNode(), nullptr);
  auto* view = static_cast<OdGsBaseVectorizeView*>(m_device->viewAt(0));
  OdGePoint3d onBlockLine(0.5, 0.5, 0);  // the block's line; the insert's own lie along y = 0
  onBlockLine.transformBy(view->worldToDeviceMatrix());
  const OdGePoint2d pick(onBlockLine.x, onBlockLine.y);
  view->select(&pick, 1, &report, OdGiSelectProc::kCrossing);
  // The line drawn before the insert lies under the pick too.
  ASSERT_EQ(report.innermost, (std::set<const OdGiDrawable*>{&m_before, &m_blockLine}));

  EXPECT_TRUE(m_model->highlightPath(*report.path->innermost(), true));
  GsPathBranch* branch = insertNode()->highlightBranch();
  ASSERT_NE(branch, nullptr);
  EXPECT_NE(branch->findChild(GsPathBranch::Key::transient(&m_blockLine)), nullptr);
  EXPECT_EQ(branch->findChild(GsPathBranch::Key::id(m_block.id)), nullptr);
  EXPECT_TRUE(insertNode()->flags() & OdGsNode::kHighlighted);
  m_model->highlightPath(*report.path->innermost(), false);
  EXPECT_EQ(insertNode()->highlightBranch(), nullptr);
  EXPECT_FALSE(insertNode()->flags() & OdGsNode::kHighlighted);
}

// The key of a shared copy tells drawing contexts apart by every trait and scale, doubles
// within 1e-10 being one value; a placement splits into unit axes and positive scales, a
// mirrored one included, and a skewed or flattened transform does not split.
TEST(SharedDefinitionLockTest, OneThreadFillsAStaleCopyTheOthersAreTurnedAway) {
  auto definition = OdRxObjectImpl<OdGsSharedRefDefinition>::createObject(nullptr);
  using Claim = OdGsSharedRefDefinition::Claim;
  // Threads reaching the stale copy at once: one fills it, the rest keep contents of their own.
  std::atomic<int> claimed{0}, taken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      const Claim claim = definition->claimRegeneration(0);
      (claim == Claim::kClaimed ? claimed : taken).fetch_add(1);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(claimed.load(), 1);
  EXPECT_EQ(taken.load(), 7);
  EXPECT_NE(definition->definitionFlags() & OdGsSharedRefDefinition::kRegenerationQueued, 0u);
  // Let go without filling it (the pass stopped): the next to come fills it.
  definition->endRegeneration();
  EXPECT_EQ(definition->definitionFlags(), 0u);
  EXPECT_EQ(definition->claimRegeneration(0), Claim::kClaimed);
  definition->endRegeneration();
  // Filled for the viewport: it serves there, and is stale for another.
  definition->awareFlags().setAwareFlagsAt(0, 0);
  definition->awareFlags().setValidAt(true, 0);
  EXPECT_EQ(definition->claimRegeneration(0), Claim::kValid);
  EXPECT_EQ(definition->claimRegeneration(1), Claim::kClaimed);
}

TEST(BlockSharingKeyTest, KeysOrderByTraitsAndScalesWithinTolerance) {
  OdDbStub* const layerA = reinterpret_cast<OdDbStub*>(0x10);
  OdDbStub* const layerB = reinterpret_cast<OdDbStub*>(0x20);
  const auto keyWith = [&](auto change) {
    BlockSharingKey key;
    key.layer = layerA;
    change(key);
    return key;
  };
  const BlockSharingKey plain = keyWith([](BlockSharingKey&) {});
  const auto same = [](const BlockSharingKey& a, const BlockSharingKey& b) {
    return !(a < b) && !(b < a);
  };
  EXPECT_TRUE(same(plain, keyWith([](BlockSharingKey& k) { k.linetypeScale += 5e-11; })));
  EXPECT_TRUE(same(plain, keyWith([](BlockSharingKey& k) { k.scale[2] -= 5e-11; })));
  EXPECT_TRUE(same(
      plain, keyWith([](BlockSharingKey& k) { k.nestingId = reinterpret_cast<OdDbStub*>(0x99); })));
  for (const BlockSharingKey& other :
       {keyWith([&](BlockSharingKey& k) { k.layer = layerB; }),
        keyWith([](BlockSharingKey& k) { k.linetypeScale = 1.001; }),
        keyWith([](BlockSharingKey& k) { k.scale[0] = 2.0; }),
        keyWith([](BlockSharingKey& k) { k.color = 5; }),
        keyWith([](BlockSharingKey& k) { k.plotStyleType = 1; }),
        keyWith([&](BlockSharingKey& k) { k.nestingIds = {layerB}; })})
    EXPECT_TRUE((plain < other) != (other < plain)) << "told apart, one way only";

  OdGsPlacement placement;
  OdGeMatrix3d mirrored = OdGeMatrix3d::translation(OdGeVector3d(5, 6, 0));
  mirrored[0][0] = -2.0;
  ASSERT_TRUE(OdGsPlacement::decompose(mirrored, placement));
  EXPECT_DOUBLE_EQ(placement.scale[0], 2.0);
  EXPECT_TRUE(placement.xAxis.isEqualTo(OdGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(placement.origin.isEqualTo(OdGePoint3d(5, 6, 0)));
  OdGeMatrix3d skewed;
  skewed[0][1] = 0.5;
  OdGeMatrix3d flattened;
  flattened[2][2] = 0.0;
  EXPECT_FALSE(OdGsPlacement::decompose(skewed, placement));
  EXPECT_FALSE(OdGsPlacement::decompose(flattened, placement));
}

// Two inserts of one block: whether they share one copy of its contents follows how the second
// is drawn. Shared or not, both show the block; a shared copy records the block's line once.
TEST_F(BlockReferenceCacheTest, InsertsThatDrawTheBlockAlikeShareOneCopy) {
  OdGeMatrix3d mirrored;
  mirrored[0][0] = -1.0;
  OdGeMatrix3d skewed;
  skewed[0][1] = 0.5;
  OdDbStub* const otherLayer = m_drawing.layer(m_log, "other", 3).id;
  struct Case {
    const char* what;
    OdGeMatrix3d transform;
    OdDbStub* layer;
    bool shared;
    std::size_t definitions;
  };
  const Case cases[] = {
      {"moved", OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)), nullptr, true, 1},
      {"mirrored", mirrored, nullptr, true, 1},
      {"rotated", OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), nullptr, true, 1},
      {"scaled", OdGeMatrix3d::scaling(2.0), nullptr, true, 2},
      {"on another layer", OdGeMatrix3d(), otherLayer, true, 2},
      {"skewed", skewed, nullptr, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    usePlacingDevice();
    OdStaticRxObject<TestInsert> second;
    second.block = &m_block;
    second.transform = c.transform;
    second.layer = c.layer;
    m_refs.inserts.insert(&second);
    m_list.children = {&m_insert, &second};
    m_blockLine.drawn = 0;
    EXPECT_EQ(update(), (std::vector<int>{2, 3, 2, 2, 3, 2}));
    ASSERT_NE(definitionOf(m_insert.node), nullptr);
    EXPECT_EQ(definitionOf(second.node) != nullptr, c.shared);
    EXPECT_EQ(definitionOf(second.node) == definitionOf(m_insert.node),
              c.definitions == 1 && c.shared);
    OdGsBlockNode* blockNode = m_model->findBlockNode(m_block.id);
    ASSERT_NE(blockNode, nullptr);
    EXPECT_EQ(blockNode->definitionCount(), c.definitions);
    EXPECT_EQ(m_blockLine.drawn, c.shared ? int(c.definitions) : 2);
    const auto displayed =
        std::count(PlacingVectorizer::pushedKinds.begin(), PlacingVectorizer::pushedKinds.end(),
                   int(OdGsBaseVectorizer::kCacheDisplay));
    EXPECT_EQ(displayed, c.shared ? 2 : 1) << "each shared copy is played placed";
    m_list.children = {&m_before, &m_insert};
    m_device.release();
    m_model.release();
    m_refs.inserts.erase(&second);
  }
}

// Contents are the insert's own where the vectorizer cannot place a copy again, or while the
// insert is highlighted; a block that stops sharing keeps its inserts showing what they hold and
// gives them contents of their own when drawn again, until the block changes.
TEST_F(BlockReferenceCacheTest, OwnContentsWhereACopyCannotServe) {
  OdStaticRxObject<TestInsert> second;
  second.block = &m_block;
  second.transform = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0));
  m_refs.inserts.insert(&second);
  m_list.children = {&m_insert, &second};
  EXPECT_EQ(update(), (std::vector<int>{2, 3, 2, 2, 3, 2}));
  EXPECT_EQ(definitionOf(m_insert.node), nullptr) << "recordings here cannot be placed again";
  EXPECT_EQ(m_blockLine.drawn, 2);

  usePlacingDevice();
  m_blockLine.drawn = 0;
  update();
  OdGsBlockNode* blockNode = m_model->findBlockNode(m_block.id);
  ASSERT_NE(blockNode, nullptr);
  ASSERT_NE(definitionOf(second.node), nullptr);
  insertNode()->setFlags(OdGsNode::kHighlighted, true);
  m_model->onModified(&m_insert, &m_list);
  EXPECT_EQ(update(), (std::vector<int>{2, 3, 2, 2, 3, 2}));
  EXPECT_EQ(definitionOf(m_insert.node), nullptr) << "highlighted";
  EXPECT_NE(definitionOf(second.node), nullptr);
  insertNode()->setFlags(OdGsNode::kHighlighted, false);

  blockNode->suspendSharing(true);
  EXPECT_EQ(blockNode->definitionCount(), 0u);
  m_device->invalidate();
  EXPECT_EQ(update(), (std::vector<int>{2, 3, 2, 2, 3, 2})) << "held copies still show";
  m_model->onModified(&second, &m_list);
  m_model->onModified(&m_insert, &m_list);
  m_blockLine.drawn = 0;
  EXPECT_EQ(update(), (std::vector<int>{2, 3, 2, 2, 3, 2}));
  EXPECT_EQ(definitionOf(m_insert.node), nullptr);
  EXPECT_EQ(definitionOf(second.node), nullptr);
  EXPECT_EQ(m_blockLine.drawn, 2);

  m_model->onModified(&m_blockLine, &m_block);
  EXPECT_EQ(blockNode->sharingSuspendedCount(), 0u);
  m_blockLine.drawn = 0;
  EXPECT_EQ(update(), (std::vector<int>{2, 3, 2, 2, 3, 2}));
  EXPECT_NE(definitionOf(m_insert.node), nullptr) << "shared again after the block changed";
  EXPECT_EQ(definitionOf(m_insert.node), definitionOf(second.node));
  EXPECT_EQ(m_blockLine.drawn, 1);
  m_list.children = {&m_before, &m_insert};
  m_device.release();
  m_model.release();
}

// A multiple insert learns its grid from the cell transforms, keeps the first cell's contents
// and attributes once and plays them at every cell; where copies cannot be placed, every cell
// keeps its own, and going back releases the cells.
TEST_F(BlockReferenceCacheTest, MultipleInsertGridOrCellsOfTheirOwn) {
  struct Case {
    int rows, columns;
    double rowStep, columnStep;
    double rowSpacing, columnSpacing;
  };
  for (const Case& c : {Case{3, 4, 5.0, 10.0, 5.0, 10.0}, Case{4, 1, 5.0, 10.0, 5.0, 0.0}}) {
    SCOPED_TRACE(c.columns);
    usePlacingDevice();
    OdStaticRxObject<LineEntity> label{5};
    label.id = m_drawing.newId();
    label.inDatabase = true;
    m_drawing.context.drawables[label.id] = &label;
    m_refs.attributes.insert(&label);
    OdStaticRxObject<TestMInsert> grid;
    grid.block = &m_block;
    grid.attributes = {&label};
    grid.rows = c.rows;
    grid.columns = c.columns;
    grid.rowStep = c.rowStep;
    grid.columnStep = c.columnStep;
    grid.transform = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 0));
    m_refs.minserts.insert(&grid);
    m_list.children = {&grid};
    m_blockLine.drawn = 0;
    const int cells = c.rows * c.columns;
    std::vector<int> shown = update();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 3), cells);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 5), cells);
    auto* node = dynamic_cast<OdGsMInsertBlockNode*>(grid.node);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->hasCells());
    EXPECT_EQ(node->columns(), c.columns);
    EXPECT_EQ(node->rows(), c.rows);
    EXPECT_DOUBLE_EQ(node->columnSpacing(), c.columnSpacing);
    EXPECT_DOUBLE_EQ(node->rowSpacing(), c.rowSpacing);
    EXPECT_EQ(m_blockLine.drawn, 1) << "the first cell's contents serve every cell";
    ASSERT_NE(node->firstAttributeNode(), nullptr);
    EXPECT_EQ(node->firstAttributeNode()->nextEntity(), nullptr) << "the first cell's only";

    PlacingVectorizer::places = false;
    m_model->onModified(&grid, &m_list);
    shown = update();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 3), cells);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 5), cells);
    ASSERT_TRUE(node->hasCells());
    EXPECT_EQ(node->cellCount(), std::size_t(cells));
    EXPECT_EQ(m_blockLine.drawn, 1 + cells);
    for (std::size_t i = 0; i < node->cellCount(); ++i) {
      EXPECT_NE(node->cell(i).impl->firstNode(), nullptr);
      EXPECT_NE(node->cell(i).firstAttribute, nullptr);
    }

    PlacingVectorizer::places = true;
    m_model->onModified(&grid, &m_list);
    shown = update();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 3), cells);
    EXPECT_FALSE(node->hasCells());
    m_list.children = {&m_before, &m_insert};
    m_device.release();
    m_model.release();
    m_refs.minserts.erase(&grid);
    m_refs.attributes.erase(&label);
  }
}

// A block of 60 entities or more gets a spatial index in the insert's own list, and display
// shows only the entities the view meets, found in block coordinates through the insert's
// transform; a shorter list is shown whole.
TEST_F(BlockReferenceCacheTest, LongContentListsShowOnlyWhatTheViewMeets) {
  struct Case {
    int lines;
    double shift;
    bool indexed;
    long shownFirst, shownLast;  // of the block's lines: colour 3 (all but the last), 4
  };
  for (const Case& c : {Case{59, 0.0, false, 58, 1}, Case{60, 0.0, true, 1, 0},
                        Case{60, -100.0 * 59, true, 0, 1}}) {
    SCOPED_TRACE(c.lines);
    std::vector<std::unique_ptr<OdStaticRxObject<PlacedLine>>> lines;
    m_block.children.clear();
    for (int i = 0; i < c.lines; ++i) {
      lines.push_back(
          std::make_unique<OdStaticRxObject<PlacedLine>>(i + 1 == c.lines ? 4 : 3, 100.0 * i));
      m_block.children.push_back(lines.back().get());
    }
    m_insert.transform = OdGeMatrix3d::translation(OdGeVector3d(c.shift, 0, 0));
    m_list.children = {&m_insert};
    m_model->onModified(&m_insert, &m_list);
    m_model->onModified(&m_block, nullptr);
    m_model->invalidate();
    const std::vector<int> shown = update();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 2), 2) << "the insert's own lines";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 3), c.shownFirst);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 4), c.shownLast);
    auto* own = dynamic_cast<OdGsReferenceImpl*>(insertNode()->implementation());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->entityCount(), c.lines);
    EXPECT_EQ(own->hasSpatialIndex(), c.indexed);
  }
  m_block.children = {&m_blockLine};
  m_model->onModified(&m_block, nullptr);
}

// An insert that draws a second block after its own keeps both drawings' contents, bound to the
// first block.
TEST_F(BlockReferenceCacheTest, ASecondBlockDrawnByOneInsertKeepsTheFirstsContents) {
  OdStaticRxObject<KxTestEntityList> other;
  other.id = m_drawing.newId();
  OdStaticRxObject<LineEntity> otherLine{6};
  other.children = {&otherLine};
  m_drawing.context.drawables[other.id] = &other;
  class TwoBlocks : public TestInsert {
   public:
    const OdGiDrawable* second = nullptr;
    bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
      wd->worldGeometry().drawNested(block);
      wd->worldGeometry().drawNested(second);
      return true;
    }
  };
  OdStaticRxObject<TwoBlocks> insert;
  insert.block = &m_block;
  insert.second = &other;
  m_refs.inserts.insert(&insert);
  m_list.children = {&insert};
  EXPECT_EQ(update(), (std::vector<int>{3, 6}));
  auto* node = dynamic_cast<OdGsBlockReferenceNode*>(insert.node);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->blockNode(), m_model->findBlockNode(m_block.id));
  m_device->invalidate();
  EXPECT_EQ(update(), (std::vector<int>{3, 6})) << "replayed";
  m_list.children = {&m_before, &m_insert};
}

// The drawables a selection reports (their innermost elements), with the path to each.
struct InnermostPaths : OdGiSelectionReactor {
  std::set<const OdGiDrawable*> innermost;
  std::map<const OdGiDrawable*, std::unique_ptr<OdGiPathOfDesc>> paths;
  OdUInt32 selected(const OdGiDrawableDesc& desc, const OdGiViewport*) override {
    if (!desc.persistId && !desc.pTransientDrawable) return 0;  // the probe
    innermost.insert(desc.pTransientDrawable);
    paths[desc.pTransientDrawable] = std::make_unique<OdGiPathOfDesc>(desc);
    return 0;
  }
};

// Notes, for each line that reaches the device, its colour index and whether it came highlighted.
class PieceHighlightSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  const OdGsBaseVectorizer* vectorizer = nullptr;
  std::vector<std::pair<int, bool>> lines;
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    if (vectorizer)
      lines.emplace_back(int(vectorizer->effectiveTraits().color.colorIndex()),
                         (vectorizer->modeFlags() & OdGsBaseVectorizer::kHighlighted) != 0);
    KxLoggingGeometrySink::drawPolyline(n, pts, normal, extrusion, marker);
  }
};

// An insert whose block holds a line under the pick, one away from it, and a nested insert of
// a block of its own; an attribute beside. What the cache keeps of them answers selections and
// highlights.
class CachedInsertPiecesTest : public BlockReferenceCacheTest {
 protected:
  void SetUp() override {
    BlockReferenceCacheTest::SetUp();
    m_inner.id = m_drawing.newId();
    m_inner.children = {&m_innerLine};
    m_drawing.context.drawables[m_inner.id] = &m_inner;
    m_nested.block = &m_inner;
    m_nested.transform = OdGeMatrix3d::translation(OdGeVector3d(0, 2, 0));
    m_refs.inserts.insert(&m_nested);
    m_block.children = {&m_near, &m_far, &m_nested};
    m_label.id = m_drawing.newId();
    m_label.inDatabase = true;
    m_drawing.context.drawables[m_label.id] = &m_label;
    m_refs.attributes.insert(&m_label);
    m_insert.attributes = {&m_label};
    m_list.children = {&m_insert};
  }
  void TearDown() override {
    m_device.release();
    m_model.release();
    BlockReferenceCacheTest::TearDown();
  }
  OdGsBaseVectorizeView& view() const {
    return *static_cast<OdGsBaseVectorizeView*>(m_device->viewAt(0));
  }
  OdGePoint2d device(double x, double y) const {
    OdGePoint3d p(x, y, 0);
    p.transformBy(view().worldToDeviceMatrix());
    return OdGePoint2d(p.x, p.y);
  }
  void select(InnermostPaths& report, std::vector<OdGePoint2d> points, int mode) {
    view().select(points.data(), int(points.size()), &report, mode);
  }
  // A device whose view tells the sink whether each line comes highlighted; a change of
  // highlight redraws by area, so that only display follows it.
  void useNotingDevice(PieceHighlightSink& noting) {
    m_device.release();
    auto& made =
        makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, noting);
    m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
    m_model->setOpenDrawableFn([this](OdDbStub* id) { return m_drawing.context.openDrawable(id); });
    m_device->setBlocksCache(true);
    m_device->setDeviceFlag(0x8 | 0x10, true);
    made.add(&m_list, m_model.get());
    noting.vectorizer = &made;
  }
  void resetCounts() {
    for (LineEntity* line :
         std::initializer_list<LineEntity*>{&m_near, &m_far, &m_innerLine, &m_label, &m_blockLine})
      line->drawn = 0;
  }

  OdStaticRxObject<PlacedLine> m_near{3, 0.0};  // (0, 0) to (1, 1)
  OdStaticRxObject<PlacedLine> m_far{4, 3.0};   // (3, 0) to (4, 1)
  OdStaticRxObject<KxTestEntityList> m_inner;
  OdStaticRxObject<PlacedLine> m_innerLine{6, 0.0};  // (0, 2) to (1, 3) through the nesting
  OdStaticRxObject<TestInsert> m_nested;             // its own lines along y = 0
  OdStaticRxObject<PlacedLine> m_label{5, -3.0};     // (-3, 0) to (-2, 1), outside the block
};

// Picks and windows report what a plain drawing of the insert would, but draw only the block's
// entities (and a nested insert's) whose boxes meet the area.
TEST_F(CachedInsertPiecesTest, PicksAndWindowsReachIntoNestedInsertsAndAttributes) {
  struct Case {
    const char* name;
    std::vector<OdGePoint2d> points;
    int mode;
    std::set<const OdGiDrawable*> reported;
    std::vector<int> drawn;  // near, far, inner line, label
  };
  update();
  ASSERT_NE(insertNode(), nullptr);
  const OdGsEntityNode* nestedNode = insertNode()->firstContentNode();
  while (nestedNode && !nestedNode->standsFor(&m_nested)) nestedNode = nestedNode->nextEntity();
  ASSERT_TRUE(nestedNode && nestedNode->isReferenceNode()) << "a node of the insert's own";
  const Case cases[] = {
      {"pick on the block's line",
       {device(0.5, 0.5)},
       OdGiSelectProc::kCrossing,
       {&m_near},
       {1, 0, 0, 1}},
      {"pick on the nested block's line",
       {device(0.5, 2.5)},
       OdGiSelectProc::kCrossing,
       {&m_innerLine},
       {0, 0, 1, 1}},
      {"pick on the attribute",
       {device(-2.5, 0.5)},
       OdGiSelectProc::kCrossing,
       {&m_label},
       {0, 0, 0, 1}},
      {"window across the nested insert",
       {device(-0.5, 1.5), device(0.5, 3.5)},
       OdGiSelectProc::kCrossing,
       {&m_innerLine},
       {0, 0, 1, 1}},
      {"window holding the far line",
       {device(2.5, -0.5), device(4.5, 1.5)},
       OdGiSelectProc::kInside,
       {&m_far},
       {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    resetCounts();
    InnermostPaths report;
    select(report, c.points, c.mode);
    EXPECT_EQ(report.innermost, c.reported) << c.name;
    EXPECT_EQ((std::vector<int>{m_near.drawn, m_far.drawn, m_innerLine.drawn, m_label.drawn}),
              c.drawn)
        << c.name;
  }
  // The path runs through both inserts and their blocks, as a plain drawing's does.
  InnermostPaths report;
  select(report, {device(0.5, 2.5)}, OdGiSelectProc::kCrossing);
  ASSERT_TRUE(report.paths.count(&m_innerLine));
  std::vector<const void*> path;
  for (const OdGiPathNode* e = report.paths[&m_innerLine]->innermost(); e; e = e->parent())
    path.insert(path.begin(), e->persistentDrawableId()
                                  ? static_cast<const void*>(e->persistentDrawableId())
                                  : e->transientDrawable());
  EXPECT_EQ(path, (std::vector<const void*>{&m_list, &m_insert, m_block.id, &m_nested, m_inner.id,
                                            &m_innerLine}));

  // A clipped insert is drawn whole: its recordings say nothing of the entities alone.
  insertNode()->setFlags(OdGsBlockReferenceNode::kRefClipped, true);
  resetCounts();
  InnermostPaths whole;
  select(whole, {device(0.5, 0.5)}, OdGiSelectProc::kCrossing);
  EXPECT_EQ(whole.innermost, (std::set<const OdGiDrawable*>{&m_near}));
  EXPECT_EQ(m_far.drawn, 1);
  insertNode()->setFlags(OdGsBlockReferenceNode::kRefClipped, false);
}

// A grid whose cells keep contents of their own (recordings are not placed again) answers a
// pick from them, drawing the block's line only in the cells the area meets.
TEST_F(BlockReferenceCacheTest, AGridDrawsOnlyTheCellsTheAreaMeets) {
  OdStaticRxObject<PlacedLine> line{3, 0.0};
  OdStaticRxObject<KxTestEntityList> block;
  block.id = m_drawing.newId();
  block.children = {&line};
  m_drawing.context.drawables[block.id] = &block;
  OdStaticRxObject<TestMInsert> grid;
  grid.block = &block;
  grid.rows = 2;
  grid.columns = 3;
  grid.rowStep = grid.columnStep = 2.0;
  m_refs.minserts.insert(&grid);
  m_list.children = {&grid};
  update();
  auto* node = dynamic_cast<OdGsMInsertBlockNode*>(grid.node);
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->hasCells());
  auto* view = static_cast<OdGsBaseVectorizeView*>(m_device->viewAt(0));
  auto at = [view](double x, double y) {
    OdGePoint3d p(x, y, 0);
    p.transformBy(view->worldToDeviceMatrix());
    return OdGePoint2d(p.x, p.y);
  };
  struct Case {
    const char* name;
    std::vector<OdGePoint2d> points;
    int hits, drawn;
  };
  for (const Case& c : {Case{"pick in the last cell", {at(4.5, 2.5)}, 1, 1},
                        Case{"pick between cells", {at(1.5, 2.5)}, 0, 0},
                        Case{"window over two cells", {at(-0.5, -0.5), at(2.5, 1.5)}, 1, 2}}) {
    line.drawn = 0;
    InnermostPaths report;
    view->select(c.points.data(), int(c.points.size()), &report, OdGiSelectProc::kCrossing);
    EXPECT_EQ(int(report.innermost.count(&line)), c.hits) << c.name;
    EXPECT_EQ(line.drawn, c.drawn) << c.name;
  }
  m_list.children = {&m_before, &m_insert};
  m_device.release();
  m_model.release();
  m_refs.minserts.erase(&grid);
}

// Highlighting an entity inside an insert by its path shows the insert from its pieces, only
// that entity highlighted, nothing drawn again; a path into a sub-entity of one recording still
// draws the insert again under its branch.
TEST_F(CachedInsertPiecesTest, AnEntityInsideAnInsertIsHighlightedFromTheInsertsPieces) {
  PieceHighlightSink noting{m_log};
  useNotingDevice(noting);
  update();
  ASSERT_NE(insertNode(), nullptr);

  struct Case {
    const char* name;
    OdGePoint2d pick;
    const OdGiDrawable* picked;
    int highlightedColor;
  };
  for (const Case& c : {Case{"a line of the nested block", device(0.5, 2.5), &m_innerLine, 6},
                        Case{"a line of the block", device(3.5, 0.5), &m_far, 4},
                        Case{"the attribute", device(-2.5, 0.5), &m_label, 5}}) {
    InnermostPaths report;
    select(report, {c.pick}, OdGiSelectProc::kCrossing);
    ASSERT_TRUE(report.paths.count(c.picked)) << c.name;
    ASSERT_TRUE(m_model->highlightPath(*report.paths[c.picked]->innermost(), true)) << c.name;
    resetCounts();
    noting.lines.clear();
    update();
    // In drawing order: the insert's line, the block (its lines, the nested insert with its
    // lines round its block), the insert's line, the attribute.
    std::vector<std::pair<int, bool>> expected{{2, false}, {3, false}, {4, false}, {2, false},
                                               {6, false}, {2, false}, {2, false}, {5, false}};
    for (auto& line : expected) line.second = line.first == c.highlightedColor;
    EXPECT_EQ(noting.lines, expected) << c.name;
    EXPECT_EQ(m_near.drawn + m_far.drawn + m_innerLine.drawn + m_label.drawn, 0) << c.name;
    m_model->highlightPath(*report.paths[c.picked]->innermost(), false);
    noting.lines.clear();
    update();
    EXPECT_EQ(std::count_if(noting.lines.begin(), noting.lines.end(),
                            [](const auto& line) { return line.second; }),
              0)
        << c.name;
  }

  // A marker of the nested block's line is a part of its recording: drawn again.
  InnermostPaths report;
  select(report, {device(0.5, 2.5)}, OdGiSelectProc::kCrossing);
  ASSERT_TRUE(report.paths.count(&m_innerLine));
  struct Marked : OdGiPathNode {
    const OdGiPathNode& line;
    explicit Marked(const OdGiPathNode& of) : line(of) {}
    const OdGiPathNode* parent() const override { return line.parent(); }
    OdDbStub* persistentDrawableId() const override { return line.persistentDrawableId(); }
    const OdGiDrawable* transientDrawable() const override { return line.transientDrawable(); }
    OdInt32 selectionMarker() const override { return 7; }
  } marked(*report.paths[&m_innerLine]->innermost());
  m_model->highlightPath(marked, true);
  resetCounts();
  update();
  EXPECT_GT(m_innerLine.drawn, 0);
  m_model->highlightPath(marked, false);
  m_device.release();
  m_model.release();
}

// A multiple insert whose cells keep their own pieces shows them cell by cell: an entity of its
// block highlighted by path comes highlighted in every cell (one drawable), nothing drawn again.
TEST_F(CachedInsertPiecesTest, AGridsCellsShowTheHighlightFromTheirPieces) {
  PieceHighlightSink noting{m_log};
  useNotingDevice(noting);
  OdStaticRxObject<TestMInsert> grid;
  grid.block = &m_block;
  grid.attributes = {&m_label};
  grid.columns = 2;
  grid.columnStep = 5.0;
  m_refs.minserts.insert(&grid);
  m_list.children = {&grid};
  update();
  auto* node = dynamic_cast<OdGsMInsertBlockNode*>(grid.node);
  ASSERT_TRUE(node && node->hasCells());
  InnermostPaths report;
  select(report, {device(3.5, 0.5)}, OdGiSelectProc::kCrossing);
  ASSERT_TRUE(report.paths.count(&m_far));
  ASSERT_TRUE(m_model->highlightPath(*report.paths[&m_far]->innermost(), true));
  resetCounts();
  noting.lines.clear();
  update();
  const std::vector<std::pair<int, bool>> cell{{3, false}, {4, true},  {2, false},
                                               {6, false}, {2, false}, {5, false}};
  std::vector<std::pair<int, bool>> expected = cell;
  expected.insert(expected.end(), cell.begin(), cell.end());
  EXPECT_EQ(noting.lines, expected);
  EXPECT_EQ(m_near.drawn + m_far.drawn + m_innerLine.drawn + m_label.drawn, 0);
  m_model->highlightPath(*report.paths[&m_far]->innermost(), false);
  m_device.release();
  m_model.release();
  m_refs.minserts.erase(&grid);
}
}  // namespace
