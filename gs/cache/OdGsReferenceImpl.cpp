/*
 * Keeps an insert's own nodes in step with its block and shows them. update() draws the block into
 * a list drawer that reuses nodes in place, then regenerates the nodes here or hands them to the
 * threads of a parallel pass. display() plays the list, narrowed by a spatial index when the list
 * is long enough and the view sees only part of it. List, index and flags change together: the
 * index is dropped before nodes are destroyed, and is built again only when display next asks for
 * it.
 */
#include "gs/cache/OdGsReferenceImpl.h"
#include <memory>
#include "gi/OdGiDrawable.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdSiViewQueryShape.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/OdGsUpdateState.h"
#include "gs/cache/mt/OdGsMtContext.h"

namespace {
// A reference to a block that is being drawn already, further up the drawable path (a block
// that inserts itself, directly or through others): it gets no node, or each level of the
// nesting would make another list.
bool refImplInsertsBlockOnPath(const OdGsBaseVectorizer& vectorizer, const OdGiDrawable& drawable) {
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kBlockRef, &drawable);
  const auto* pe = dynamic_cast<const OdDbBaseBlockRefPE*>(found.get());
  if (!pe || !pe->isBlockReference(&drawable)) return false;
  OdDbStub* block = pe->insertedBlockId(&drawable);
  if (!block) return false;
  // Walks from the drawable being drawn up to the root. If block A inserts B and B inserts A
  // again, the inner reference finds A's id on the path and is refused, which ends the recursion.
  for (const OdGiDrawableDesc* desc = vectorizer.currentDrawablePath(); desc; desc = desc->parent())
    if (desc->persistentId() == block) return true;
  return false;
}

// Lists a block's entities for one insert. Every insert of the block keeps nodes of its own, so
// a node is never attached to its drawable: it is found again by standing in its place.
class RefImplListDrawer : public WorldDrawRegen {
 public:
  bool addDrawable(const OdGiDrawable* drawable) override {
    // The list is matched in drawing order: a hit steps the cursor one node on, so the node keeps
    // both its place and its recordings, and only drawables that do not match get a new node.
    if (cursorStandsFor(drawable)) {
      m_tail = m_cursor;
      m_cursor = m_cursor->nextEntity();
      countIn(*m_tail);
      return true;
    }
    if (refImplInsertsBlockOnPath(m_vectorizer, *drawable)) return false;
    OdGsEntityNode* node = m_model.entityNodeFor(drawable);
    if (!node) return false;
    node->setFlags(OdGsEntityNode::kEntityInList, true);
    // queueNodes() reads this flag to leave such nodes to the first thread.
    node->setFlags(OdGsEntityNode::kEntitySingleThread, (drawable->kindOfDrawable() & 0x2) == 0);
    link(node);
    return true;
  }

  RefImplListDrawer(OdGsBaseVectorizer& vectorizer, OdGsBaseModel& model, OdGsEntityNode** head)
      : WorldDrawRegen(vectorizer, model, head), m_vectorizer(vectorizer) {}

 private:
  const OdGsBaseVectorizer& m_vectorizer;
};
// Gathers the listed nodes a view's query shape meets.
class RefImplVisibleNodes : public OdSiVisitor {
 public:
  RefImplVisibleNodes(const OdSiShape& shape, const OdGeTol& tol,
                      std::unordered_set<const OdGsEntityNode*>& found)
      : m_shape(shape), m_tol(tol), m_found(found) {}
  void visit(OdSiEntity* entity, bool completelyInside) override {
    auto* node = static_cast<OdGsEntityNode*>(entity);
    OdGeExtents3d box;
    // A node wholly inside needs no box test, and one without extents cannot be ruled out, so both
    // count as found.
    if (!completelyInside && node->extents(box) && !m_shape.intersects(box, false, m_tol)) return;
    m_found.insert(node);
  }

 private:
  const OdSiShape& m_shape;
  const OdGeTol& m_tol;
  std::unordered_set<const OdGsEntityNode*>& m_found;
};
}  // namespace

bool OdGsBlockReferenceNodeImpl::dependsOnAnyLayer(const std::vector<OdDbStub*>& layerIds) const {
  for (OdGsEntityNode* node = firstNode(); node; node = node->nextEntity()) {
    // A nested insert is asked about what its drawing met, through a different call than for plain
    // entities.
    if (const auto* nested = dynamic_cast<const OdGsBlockReferenceNode*>(node)) {
      if (nested->drawingDependsOnAnyLayer(layerIds)) return true;
    } else if (node->dependsOnAnyLayer(layerIds)) {
      return true;
    }
  }
  return false;
}

OdGsReferenceImpl::~OdGsReferenceImpl() { releaseNodes(); }

void OdGsReferenceImpl::dropSpatialIndex() {
  if (!m_spatialIndex.isNull()) m_spatialIndex->clear();
  m_spatialIndex = nullptr;
  // Marks the index as out of date, so the next hasSpatialIndex() decides afresh whether to build
  // one.
  m_implFlags |= kIndexPending;
}

bool OdGsReferenceImpl::hasSpatialIndex() {
  if (m_implFlags & kIndexPending) {
    // Cleared before the decision, so a list that gets no index is not examined again until the
    // next drop. With the minimum at 60, a list of 59 entities goes without and one of 60 is
    // indexed.
    m_implFlags &= ~kIndexPending;
    if (!m_spatialIndex.isNull()) m_spatialIndex->clear();
    m_spatialIndex = nullptr;
    if (m_entityCount >= kIndexedListMinimum && !m_placedElsewhere) {
      OdSiSpatialIndex::createIndexInto(m_spatialIndex, kSiLockModify | kSiLockQuery,
                                        static_cast<unsigned>(m_entityCount), 30, 20, 1e-10);
      // A node without extents is not indexed: display always shows it.
      OdGeExtents3d box;
      for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity())
        if (node->extents(box)) m_spatialIndex->insert(node);
    }
  }
  return !m_spatialIndex.isNull();
}

// Builds the view's query shape in world space, carries it into block space and queries the index
// there, because the nodes' boxes are in block coordinates. Needs an index, so hasSpatialIndex()
// must have answered true first. Each false return comes before anything is added to `visible`.
bool OdGsReferenceImpl::selectVisible(const OdGsViewImpl& view,
                                      std::unordered_set<const OdGsEntityNode*>& visible) {
  OdGeExtents3d indexExtents;
  OdGeMatrix3d toBlock;
  // Without extents there is nothing to query, and a transform that cannot be inverted gives no
  // way back to block coordinates.
  if (!m_spatialIndex->extents(indexExtents) || !m_blockToWorld.inverse(toBlock, 1e-10))
    return false;
  OdGeExtents3d worldExtents = indexExtents;
  worldExtents.transformBy(m_blockToWorld);
  OdSi::ViewQueryShape builder;
  const OdSiShape& inWorld = builder.build(view, worldExtents);
  const OdGeTol& tol = m_spatialIndex->tolerance();
  // When the view takes in the whole list, a query would only return every indexed node, so it is
  // skipped.
  if (inWorld.contains(worldExtents, false, tol)) return false;
  const std::unique_ptr<OdSiShape> inBlock(inWorld.clone());
  // The shape built for the view is const, so a copy is what gets transformed.
  if (!inBlock) return false;
  inBlock->transformBy(toBlock);
  RefImplVisibleNodes collector(*inBlock, tol, visible);
  m_spatialIndex->query(*inBlock, collector);
  return true;
}

void OdGsReferenceImpl::destroyFrom(OdGsEntityNode* first) {
  // A dying model destroys every node itself; the listed ones may be gone already.
  if (!first || m_model->isTearingDown()) return;
  while (first) {
    // The successor is read first, since the node is unlinked and destroyed before the loop moves
    // on.
    OdGsEntityNode* next = first->nextEntity();
    first->setNextEntity(nullptr);
    first->releaseChildren();
    m_model->destroyNode(first);
    first = next;
  }
}

// The members are emptied before the nodes are destroyed, so nothing called during the destruction
// can reach a dying node through this list or its index.
bool OdGsReferenceImpl::releaseNodes() {
  dropSpatialIndex();
  OdGsEntityNode* first = m_firstNode;
  m_firstNode = nullptr;
  m_entityCount = m_singleThreadCount = 0;
  m_implFlags = (m_implFlags & ~(kListComplete | kListPending)) | kIndexPending;
  destroyFrom(first);
  return true;
}

// The index goes first because it borrows nodes that may be destroyed below. If five nodes were
// listed and the block now draws just the first three, the tail is the third and the cursor the
// fourth: the list is cut after the third, and the last two are destroyed. A block that draws
// nothing leaves no tail, and the whole old list goes.
bool OdGsReferenceImpl::rebuildList(OdGsUpdateContext& ctx, const OdGiDrawable& block) {
  m_implFlags &= ~(kListComplete | kListPending);
  dropSpatialIndex();
  // Kept for selectVisible() and queryNodes(), which run later, when the vectorizer's transform
  // may be another one.
  m_blockToWorld = ctx.vectorizer().modelToWorldMatrix();
  RefImplListDrawer drawer(ctx.vectorizer(), *m_model, &m_firstNode);
  block.drawInWorld(&drawer);
  // What stands after the last node drawn is no longer drawn.
  OdGsEntityNode* gone = drawer.cursor();
  if (drawer.tail())
    drawer.tail()->setNextEntity(nullptr);
  else
    m_firstNode = nullptr;
  destroyFrom(gone);
  m_entityCount = drawer.count();
  m_singleThreadCount = drawer.singleThreadCount();
  m_implFlags |= kIndexPending;
  // An aborted drawing has its list trimmed as well; the false answer keeps update() from marking
  // it complete.
  return !ctx.vectorizer().regenAborted();
}

void OdGsReferenceImpl::update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode,
                               const OdGiDrawable* block) {
  OdGiDrawablePtr opened;
  if (!block && blockNode) {
    opened = m_model->openDrawable(blockNode->blockId());
    block = opened.get();
  }
  // With no block to draw, the old list and its flags stay as they were.
  if (!block) return;
  // Listed again at every drawing of the insert: the nodes that still stand for the same
  // entities keep their recordings, so an unchanged block records nothing.
  bool complete = rebuildList(ctx, *block);
  // An aborted listing is not handed to other threads; it falls through to the loop below, which
  // then does nothing.
  if (complete && handsToPass(ctx)) {
    queueNodes(ctx);
    return;
  }
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  for (OdGsEntityNode* node = m_firstNode; node && complete; node = node->nextEntity()) {
    if (vectorizer.regenAborted()) {
      complete = false;
      break;
    }
    node->regenerate(ctx, nullptr);
  }
  // Set only when the block was listed to its end and the loop was not stopped by an abort.
  if (complete) m_implFlags |= kListComplete;
}

bool OdGsReferenceImpl::handsToPass(const OdGsUpdateContext& ctx) const {
  const OdGsRegenSharedData* shared = ctx.sharedData();
  return shared && shared->parallelContext() && !m_placedElsewhere && m_firstNode &&
         !ctx.vectorizer().isClipping() && !ctx.fillsSharedCopy() && ctx.currentState();
}

void OdGsReferenceImpl::queueNodes(OdGsUpdateContext& ctx) {
  OdGsMtContext& mt = *ctx.sharedData()->parallelContext();
  // The state is held by reference until this function ends, so it is still there for the scope
  // exit to leave.
  OdGsRef<OdGsUpdateState> state = ctx.enterDrawingState();
  // Left for the drawing the insert goes on with, also when a node fails.
  OnScopeExit leave{[&ctx, &state] { ctx.leaveDrawingState(*state); }};
  const bool firstThread = ctx.threadIndex() == 0;
  // Skipped when every node is single-thread: with 10 entities of which 10 are single-thread there
  // is nothing to share out, with 3 there is. The count passed is that of the whole list.
  if (m_entityCount > m_singleThreadCount) mt.enqueueNodeList(ctx, m_firstNode, m_entityCount);
  // Single-thread nodes are the first thread's; on it they are drawn here, in list order.
  if (m_singleThreadCount > 0 && !firstThread)
    mt.enqueueSingleThreadList(state.get(), m_firstNode, m_entityCount);
  mt.processStateWork(ctx);
  // On the first thread these nodes were not queued above, so this loop is what regenerates them.
  if (m_singleThreadCount > 0 && firstThread) {
    for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity()) {
      if (ctx.vectorizer().regenAborted()) break;
      if (node->flags() & OdGsEntityNode::kEntitySingleThread) node->regenerate(ctx, nullptr);
    }
  }
  m_implFlags |= kListComplete;
}

void OdGsReferenceImpl::display(OdGsDisplayContext& ctx, bool) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const OdGsViewImpl* view = vectorizer.boundView();
  std::unordered_set<const OdGsEntityNode*> visible;
  // The order of the tests matters: hasSpatialIndex() builds the index that selectVisible() then
  // uses without a null check. When any test fails, `visible` is not consulted and the whole list
  // is shown.
  const bool culled = view && hasSpatialIndex() && selectVisible(*view, visible);
  OdGeExtents3d box;
  for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity()) {
    if (vectorizer.regenAborted()) return;
    // The extents test catches nodes the index does not hold; without it they would vanish
    // whenever the view is culled.
    if (!culled || visible.count(node) || !node->extents(box)) node->display(ctx);
  }
}

bool OdGsReferenceImpl::invalidate(OdGsContainerNode*, OdGsViewImpl* view, OdUInt32 mask) {
  for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity())
    node->invalidate(nullptr, view, mask);
  // Invalidating one view leaves the list and its index standing. Without a view the content is
  // dropped for all of them, so the boxes the index was built from no longer count.
  if (!view) {
    m_implFlags &= ~kListComplete;
    dropSpatialIndex();
  }
  return true;
}

void OdGsReferenceImpl::forgetViewport(int viewportId) {
  for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity())
    node->forgetViewport(viewportId);
  // The nodes and the index stay; only the claim that every node is up to date is withdrawn.
  m_implFlags &= ~kListComplete;
}
