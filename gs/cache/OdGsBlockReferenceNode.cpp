/*
 * Caches one insert of a block and plays it back: a drawing of its own for each viewport, the
 * block's contents in one or more implementations, and a linked list of attribute nodes. An update
 * asks needsDrawing and, if anything is absent, drawReference records the insert between
 * beginAttributes and endAttributes and marks the viewport valid as its last step. Display plays
 * only viewports so marked. Invalidation withdraws the mark and empties the parts but destroys no
 * node; the release methods and the end of an attribute walk do that.
 */
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/OdGsWorldDrawBlockRef.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGsNestedMetafile, OdRxObject, OdGsNestedMetafile)

OdGsBlockReferenceNode::OdGsBlockReferenceNode(OdGsBaseModel* model, const OdGiDrawable* drawable)
    : OdGsEntityNode(model, drawable, false) {}

OdGsBlockReferenceNode::~OdGsBlockReferenceNode() {
  // Leaving may destroy the block node if this was its last insert and it is marked for release,
  // so the pointer is not used after this call.
  if (m_blockNode) m_blockNode->removeReference(this);
  m_blockNode = nullptr;
  // A dying model destroys every node itself; the attribute nodes may be gone already.
  if (!baseModel()->isTearingDown()) deleteAttributes();
}

// ---- drawings --------------------------------------------------------------------------------

OdGsBlockReferenceNode::Drawing& OdGsBlockReferenceNode::drawingFor(int viewportId) {
  // Grows the table on demand: id 3 with one entry held resizes it to four. The id must not be
  // negative, and the returned reference does not survive a later growth.
  const auto index = static_cast<std::size_t>(viewportId);
  if (index >= m_drawings.size()) m_drawings.resize(index + 1);
  return m_drawings[index];
}

// An entry in the table is not enough, because drawReference puts an empty one there before it
// records. Only the valid mark for the viewport makes the entry count as a drawing.
const OdGsBlockReferenceNode::Drawing* OdGsBlockReferenceNode::findDrawing(int viewportId) const {
  const auto index = static_cast<std::size_t>(viewportId);
  if (!m_awareFlags.isValidAt(viewportId) || index >= m_drawings.size()) return nullptr;
  return &m_drawings[index];
}

// A nested insert answers through needsDrawing, which looks into its own attributes and contents,
// so the check reaches inserts at any depth. An empty list counts as recorded.
bool OdGsBlockReferenceNode::listRecordedFor(const OdGsEntityNode* first, int viewportId) {
  for (const OdGsEntityNode* node = first; node; node = node->nextEntity()) {
    if (const auto* nested = dynamic_cast<const OdGsBlockReferenceNode*>(node)) {
      if (nested->needsDrawing(viewportId)) return false;
    } else if (!node->hasMetafile(viewportId)) {
      return false;
    }
  }
  return true;
}

// A valid drawing of the insert itself is necessary but not sufficient: one attribute or content
// entity without a recording for this viewport makes the whole insert draw again.
bool OdGsBlockReferenceNode::needsDrawing(int viewportId) const {
  if (!findDrawing(viewportId)) return true;
  // An attribute or an entity of the contents whose recording was dropped (its layer changed)
  // can only be recorded again inside its insert's drawing.
  if (!listRecordedFor(m_firstAttribute, viewportId)) return true;
  if (!listRecordedFor(firstContentNode(), viewportId)) return true;
  for (const OdGsReferenceImplPtr& more : m_moreImpls)
    if (!listRecordedFor(more->firstNode(), viewportId)) return true;
  return false;
}

OdGsEntityNode* OdGsBlockReferenceNode::firstContentNode() const {
  return m_impl.isNull() ? nullptr : m_impl->firstNode();
}

// The view only decides whether there is an answer. The extents come from the base class with a
// null view, so they are the same for each viewport that has a valid drawing.
bool OdGsBlockReferenceNode::extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const {
  if (view && !findDrawing(view->localViewIdIn(baseModel()))) return false;
  return OdGsEntityNode::extentsInView(nullptr, out);
}

// Looks at the insert's own dependencies first, then at the attributes and each implementation, as
// these note layers of their own. Invalidation for frozen layers relies on it to leave an
// untouched insert alone.
bool OdGsBlockReferenceNode::drawingDependsOnAnyLayer(
    const std::vector<OdDbStub*>& layerIds) const {
  if (dependsOnAnyLayer(layerIds)) return true;
  for (OdGsEntityNode* attribute = m_firstAttribute; attribute; attribute = attribute->nextEntity())
    if (attribute->dependsOnAnyLayer(layerIds)) return true;
  if (!m_impl.isNull() && m_impl->dependsOnAnyLayer(layerIds)) return true;
  for (const OdGsReferenceImplPtr& more : m_moreImpls)
    if (more->dependsOnAnyLayer(layerIds)) return true;
  return false;
}

// ---- invalidation ----------------------------------------------------------------------------

void OdGsBlockReferenceNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view,
                                        OdUInt32 mask) {
  // Nothing here may destroy a node: the model invalidates its nodes walking its own lists of
  // them, which must not change under it. What the next drawing no longer needs goes then.
  if (view) {
    const int viewportId = view->localViewIdIn(baseModel());
    // Kept when neither the insert's own drawing, an attribute nor the contents met a layer
    // that changed.
    if (mask == OdGsModel::kFrozenLayersChanged &&
        !drawingDependsOnAnyLayer(view->changedFrozenLayers()))
      return;
    // A viewport that never drew this insert may lie beyond the end of the table. The table is not
    // grown just to clear an entry.
    if (viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_drawings.size())
      m_drawings[static_cast<std::size_t>(viewportId)] = Drawing();
    // A viewport with no flags yet is left unset rather than given an invalid entry.
    if (!m_awareFlags.isUnsetAt(viewportId)) m_awareFlags.setValidAt(false, viewportId);
    // Each part keeps what the change does not reach.
    for (OdGsEntityNode* attribute = m_firstAttribute; attribute;
         attribute = attribute->nextEntity())
      attribute->invalidate(nullptr, view, mask);
    if (!m_impl.isNull()) m_impl->invalidate(nullptr, view, mask);
    for (const OdGsReferenceImplPtr& more : m_moreImpls) more->invalidate(nullptr, view, mask);
  } else {
    // Every viewport loses its drawing here, and the dependencies go too; drawReference sets this
    // flag and notes the dependencies again from what it meets.
    setFlags(kRefContentsDrawn, false);
    m_drawings.clear();
    m_awareFlags.clear();
    forgetDependencies();
    // Kept, only emptied: the next drawing reuses them in order, by id, and drops the ones no
    // longer drawn.
    for (OdGsEntityNode* attribute = m_firstAttribute; attribute;
         attribute = attribute->nextEntity())
      attribute->invalidate(nullptr, nullptr, 0);
    if (!m_impl.isNull()) m_impl->invalidate(nullptr, nullptr, mask);
    for (const OdGsReferenceImplPtr& more : m_moreImpls) more->invalidate(nullptr, nullptr, mask);
    setFlags(kChangedSinceUpdate, true);
  }
  if (parent) parent->invalidateAllViewports();
}

// Does for one viewport what an invalidation with a view does, but without the test for frozen
// layers and without telling a parent list. The parts are told to forget the viewport as well.
void OdGsBlockReferenceNode::forgetViewport(int viewportId) {
  if (viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_drawings.size())
    m_drawings[static_cast<std::size_t>(viewportId)] = Drawing();
  if (!m_awareFlags.isUnsetAt(viewportId)) m_awareFlags.setValidAt(false, viewportId);
  for (OdGsEntityNode* attribute = m_firstAttribute; attribute; attribute = attribute->nextEntity())
    attribute->forgetViewport(viewportId);
  if (!m_impl.isNull()) m_impl->forgetViewport(viewportId);
  for (const OdGsReferenceImplPtr& more : m_moreImpls) more->forgetViewport(viewportId);
}

void OdGsBlockReferenceNode::releaseImplementations() {
  // The first implementation stays when releaseNodes returns true, so m_impl may still be set
  // afterwards. The further ones are always dropped.
  if (!m_impl.isNull() && !m_impl->releaseNodes()) m_impl = nullptr;
  for (const OdGsReferenceImplPtr& more : m_moreImpls) more->releaseNodes();
  m_moreImpls.clear();
}

// Called by the block node when the block changed. The insert stays in the block's set, so later
// changes still reach it, but no viewport is valid until it is drawn again.
void OdGsBlockReferenceNode::releaseContents() {
  m_awareFlags.invalidateAll();
  deleteAttributes();
  releaseImplementations();
}

void OdGsBlockReferenceNode::releaseChildren() {
  if (m_blockNode) {
    OdGsBlockNode* leaving = m_blockNode;
    // Cleared before leaving, because removeReference may destroy the block node and the pointer
    // must not outlive it.
    m_blockNode = nullptr;
    leaving->removeReference(this);
  }
  deleteAttributes();
  m_awareFlags.clear();
  if (!m_impl.isNull() && !m_impl->releaseForBlockChange()) m_impl = nullptr;
  for (const OdGsReferenceImplPtr& more : m_moreImpls) more->releaseNodes();
  m_moreImpls.clear();
}

// ---- the block -------------------------------------------------------------------------------

void OdGsBlockReferenceNode::attachToBlockNode(const OdGiDrawable* block) {
  if (!block) return;
  OdDbStub* blockId = block->objectIdOf();
  // Compared by id, so drawing the same block again keeps the binding and the contents already
  // cached.
  if (m_blockNode && m_blockNode->blockId() == blockId) return;
  if (m_blockNode) {
    OdGsBlockNode* leaving = m_blockNode;
    m_blockNode = nullptr;
    leaving->removeReference(this);
  }
  // What was kept of another block is of no use.
  releaseImplementations();
  // releaseImplementations may have kept the first implementation for reuse, but it was made for
  // another block, so it is dropped in any case.
  m_impl = nullptr;
  m_blockNode = baseModel()->companion().blockNodeFor(*block);
  if (m_blockNode) m_blockNode->addReference(this);
}

void OdGsBlockReferenceNode::forgetBlockNode(const OdGsBlockNode* blockNode) {
  // Called while the block node cuts its inserts loose. The comparison protects an insert that is
  // bound to a different block by now.
  if (m_blockNode == blockNode) m_blockNode = nullptr;
}

// ---- contents --------------------------------------------------------------------------------

void OdGsBlockReferenceNode::chooseImplementation(OdGsUpdateContext& ctx, bool sharingAllowed) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (!m_impl.isNull() && m_impl->isSharedReference()) {
    auto* shared = static_cast<OdGsSharedReferenceImpl*>(m_impl.get());
    if (m_blockNode && m_blockNode->isSharingSuspended()) {
      // Takes the copy out of the block's map, so that no other insert finds it while sharing is
      // suspended.
      m_blockNode->removeDefinition(shared->definition());
      sharingAllowed = false;
    }
    // Chosen anew at every drawing: the insert's traits or placement may have changed since,
    // and a change of the insert keeps the copy it held (see OdGsSharedReferenceImpl).
    m_impl = nullptr;
  }
  // An own list emptied by a change of the block holds nothing to keep: the insert may share
  // again.
  if (!m_impl.isNull() && !m_impl->firstNode()) m_impl = nullptr;
  // Reached with m_impl set only when the insert holds own contents that are not empty; those are
  // kept and sharing is not tried. A highlighted insert, or one drawn by a highlighting
  // vectorizer, does not share either, as the copy also serves inserts that are not highlighted.
  if (m_impl.isNull() && sharingAllowed && m_blockNode && !m_blockNode->isSharingSuspended() &&
      vectorizer.playsCachedContentsPlaced() && !(flags() & kHighlighted) &&
      !(vectorizer.modeFlags() & OdGsBaseVectorizer::kHighlighted))
    m_impl = odGsTryMakeShared(ctx, *m_blockNode);
  // Covers both cases: sharing was ruled out above, or odGsTryMakeShared returned nothing. The
  // caller can therefore use m_impl without a null check.
  if (m_impl.isNull()) m_impl = OdRxObjectImpl<OdGsReferenceImpl>::createObject(baseModel());
}

void OdGsBlockReferenceNode::regenerateContents(OdGsUpdateContext& ctx, const OdGiDrawable& block,
                                                int drawingIndex) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  setFlags(kRefClipped, vectorizer.isClipping());
  if (vectorizer.regenAborted()) return;
  // The first drawing of the block goes to m_impl, which may be shared. Drawing n from 1 on goes
  // to m_moreImpls[n - 1], which is always the insert's own.
  if (drawingIndex <= 0) {
    chooseImplementation(ctx, true);
    m_impl->update(ctx, m_blockNode, &block);
    // Another thread of the pass fills the copy this insert would share: rather than wait inside
    // its drawing, the insert keeps contents of its own this time, and chooses again next time.
    if (m_impl->isSharedReference() &&
        static_cast<const OdGsSharedReferenceImpl&>(*m_impl).retryAsOwn()) {
      m_impl = OdRxObjectImpl<OdGsReferenceImpl>::createObject(baseModel());
      m_impl->update(ctx, m_blockNode, &block);
    }
    return;
  }
  // A further drawing of the block by the same insert, under a transform of its own.
  const auto index = static_cast<std::size_t>(drawingIndex - 1);
  // Fills the gap up to the index: drawing 3 with one further implementation held gives index 2,
  // so two more are added.
  while (m_moreImpls.size() <= index)
    m_moreImpls.push_back(OdRxObjectImpl<OdGsReferenceImpl>::createObject(baseModel()));
  m_moreImpls[index]->update(ctx, m_blockNode, &block);
}

// ---- attributes ------------------------------------------------------------------------------

void OdGsBlockReferenceNode::beginAttributes(OdGsEntityNode** head) {
  // A null head means the insert's own list. Another head has to stay in place until
  // endAttributes, which may still write through it.
  m_attributeHead = head ? head : &m_firstAttribute;
  m_attributesTaken = 0;
  m_lastAttribute = nullptr;
  m_nextOldAttribute = *m_attributeHead;
}

void OdGsBlockReferenceNode::endAttributes() {
  // Attributes the insert no longer draws leave with their recordings.
  if (m_lastAttribute)
    m_lastAttribute->setNextEntity(nullptr);
  else
    *m_attributeHead = nullptr;
  // The nodes from the cursor on were not asked for in this walk. They are cut from the list above
  // before they are destroyed, so the list never leads to a dead node. If nothing was asked for,
  // the whole old list goes.
  OdGsEntityNode* gone = m_nextOldAttribute;
  m_lastAttribute = m_nextOldAttribute = nullptr;
  m_attributeHead = &m_firstAttribute;
  deleteAttributesFrom(gone);
}

// Reuses old nodes only in order. With A, B, C cached, drawing A, D, B keeps A, puts a new D
// before B, keeps B, and leaves C for endAttributes to delete. Drawing A, C instead makes a new
// node for C, because the cursor still stands at B, and both B and the old C are deleted.
OdGsEntityNode* OdGsBlockReferenceNode::nextAttributeNode(const OdGiDrawable* attribute) {
  // An attribute without a database id cannot be matched at the next drawing, so it gets no node
  // and is not counted as taken.
  if (!attribute || !attribute->residesInDatabase() || !attribute->objectIdOf()) return nullptr;
  ++m_attributesTaken;
  if (m_nextOldAttribute && m_nextOldAttribute->persistentId() == attribute->objectIdOf()) {
    m_lastAttribute = m_nextOldAttribute;
    m_nextOldAttribute = m_nextOldAttribute->nextEntity();
    return m_lastAttribute;
  }
  auto* made = static_cast<OdGsEntityNode*>(baseModel()->createNode(kEntityNode, attribute, false));
  // Linked to the old nodes at once, so the list is complete after each step, even if the walk
  // stops here.
  made->setNextEntity(m_nextOldAttribute);
  if (m_lastAttribute)
    m_lastAttribute->setNextEntity(made);
  else
    *m_attributeHead = made;
  m_lastAttribute = made;
  return made;
}

void OdGsBlockReferenceNode::deleteAttributesFrom(OdGsEntityNode* first) {
  if (baseModel()->isTearingDown()) return;
  while (first) {
    // Read before the node is unlinked and destroyed.
    OdGsEntityNode* next = first->nextEntity();
    first->setNextEntity(nullptr);
    first->releaseChildren();
    baseModel()->destroyNode(first);
    first = next;
  }
}

void OdGsBlockReferenceNode::deleteAttributes() {
  OdGsEntityNode* first = m_firstAttribute;
  // The walk's cursors are cleared together with the head before any node is destroyed, since they
  // may point into the same list.
  m_firstAttribute = m_lastAttribute = m_nextOldAttribute = nullptr;
  m_attributeHead = &m_firstAttribute;
  deleteAttributesFrom(first);
}

// ---- regeneration ----------------------------------------------------------------------------

void OdGsBlockReferenceNode::regenerate(OdGsUpdateContext& ctx, OdGsContainerNode*) {
  const int viewportId = ctx.viewportId();
  if (viewportId < 0) return;
  // An insert whose traits ask for a drawing at each update is drawn even when all its recordings
  // are there.
  if (!needsDrawing(viewportId) && !(flags() & kEntityRegenEachUpdate)) return;
  drawReference(ctx, viewportId);
}

std::unique_ptr<WorldDrawBlockRef> OdGsBlockReferenceNode::makeWorldDraw(
    OdGsUpdateContext& ctx, const OdGiDrawable& reference) {
  return std::make_unique<WorldDrawBlockRef>(ctx, *this, reference);
}

void OdGsBlockReferenceNode::drawReference(OdGsUpdateContext& ctx, int viewportId) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return;
  // The old drawing and its valid mark go before anything is recorded. Every early return below
  // therefore leaves the viewport to be drawn again.
  drawingFor(viewportId) = Drawing();
  if (!m_awareFlags.isUnsetAt(viewportId)) m_awareFlags.setValidAt(false, viewportId);
  setFlags(kEntityRegenEachUpdate,
           (drawable->applyTraits(nullptr) & OdGiDrawable::kDrawableRegenDraw) != 0);
  refreshExtents(*drawable);
  // Without recordings to keep, only the flag and the extents are brought up to date, and the
  // viewport stays invalid.
  if (!vectorizer.keepsRecordings()) return;

  std::vector<OdDbStub*> layersMet;
  std::vector<OdDbStub*> blocksMet;
  std::vector<OdDbStub*>* const outerLayers = vectorizer.layerCollector();
  std::vector<OdDbStub*>* const outerBlocks = vectorizer.blockCollector();
  // What live sections did to the insert's own drawing, its contents' and its attributes'
  // (each recorded inside it on this thread).
  OdUInt32 sectionMarks = 0;
  // This insert may be drawn inside the recording of another, whose collectors must be back in
  // place on every way out, the return after an abort included.
  struct Restore {
    OdGsBaseVectorizer& v;
    std::vector<OdDbStub*>* layers;
    std::vector<OdDbStub*>* blocks;
    OdUInt32* marks;
    ~Restore() {
      v.setDependencyCollector(layers, blocks);
      v.setSectionMarkCollector(marks);
    }
  } restore{vectorizer, outerLayers, outerBlocks, vectorizer.sectionMarkCollector()};
  vectorizer.setDependencyCollector(&layersMet, &blocksMet);
  vectorizer.setSectionMarkCollector(&sectionMarks);
  baseModel()->noteRecorded(*this);
  // Has to come before the drawing: nextAttributeNode matches against the cursor set here.
  beginAttributes();
  setFlags(kRefContentsDrawn, true);
  // Collected apart from the table, so an aborted pass leaves no partial drawing behind.
  Drawing made;
  {
    std::unique_ptr<WorldDrawBlockRef> worldDraw = makeWorldDraw(ctx, *drawable);
    BlockReferenceDrawable reference(*drawable, *worldDraw);
    vectorizer.drawNested(&reference);
    worldDraw->finish(made);
  }
  endAttributes();
  setFlags(kEntitySectionable, (sectionMarks & OdGsBaseVectorizer::kDrewSectionable) != 0);
  setFlags(kEntitySectioned, (sectionMarks & OdGsBaseVectorizer::kDrewSectioned) != 0);
  // The marks of this insert are added to those of the recording around it, so an outer insert
  // also counts as sectioned when only a nested one was.
  if (restore.marks) *restore.marks |= sectionMarks;

  // Noted before the test for an abort, so even a pass that was cut short leaves the layers and
  // blocks it met as dependencies.
  for (OdDbStub* id : layersMet) noteDependency(&baseModel()->layerNodeFor(id));
  for (OdDbStub* id : blocksMet) noteDependency(&baseModel()->blockNodeFor(id));
  // A half-made drawing is worth nothing: the next update draws again.
  if (vectorizer.regenAborted()) return;
  drawingFor(viewportId) = std::move(made);
  m_awareFlags.setAwareFlagsAt(viewportId, 0);
  // Granted last, once the drawing is in the table, because findDrawing takes this mark as proof
  // that the entry can be played.
  m_awareFlags.setValidAt(true, viewportId);
}

// ---- display ---------------------------------------------------------------------------------

void OdGsBlockReferenceNode::display(OdGsDisplayContext& ctx) {
  const int viewportId = viewportToDisplay(ctx);
  if (viewportId < 0) return;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const Drawing* drawing = findDrawing(viewportId);
  if (!drawing) return;
  // The segments keep the order of recording, and one that is not a metafile marks the place of
  // the contents. With metafile, marker, metafile the contents are played between the two
  // recordings; the attributes follow after all segments.
  for (const OdRxObjectPtr& segment : drawing->segments) {
    if (const auto* metafile = dynamic_cast<const OdGiGeometryMetafile*>(segment.get()))
      vectorizer.playRootMetafile(metafile);
    else
      displayContents(ctx);
  }
  displayAttributes(ctx, *drawing);
}

void OdGsBlockReferenceNode::displayContents(OdGsDisplayContext& ctx) {
  // An implementation that was emptied has no first node and is passed over.
  if (!m_impl.isNull() && m_impl->firstNode())
    m_impl->display(ctx, (flags() & kHighlightedWhole) != 0);
  for (const OdGsReferenceImplPtr& more : m_moreImpls)
    more->display(ctx, (flags() & kHighlightedWhole) != 0);
}

void OdGsBlockReferenceNode::displayAttributes(OdGsDisplayContext& ctx, const Drawing& drawing) {
  displayAttributeList(ctx, m_firstAttribute, &drawing);
}

void OdGsBlockReferenceNode::displayAttributeList(OdGsDisplayContext& ctx, OdGsEntityNode* first,
                                                  const Drawing* drawing) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  // Lets a call without a drawing run the same loop with no loose recordings.
  static const std::vector<std::pair<std::size_t, OdGiGeometryMetafilePtr>> kNone;
  const auto& loose = drawing ? drawing->looseAttributes : kNone;
  auto next = loose.begin();
  std::size_t shown = 0;
  for (OdGsEntityNode* attribute = first;; attribute = attribute->nextEntity()) {
    // Each loose recording carries the number of attribute nodes to show before it, in rising
    // order. With loose ones at 0 and 2 and three nodes, the order is loose, node, node, loose,
    // node. The test for the end of the list comes after this loop, so recordings placed behind
    // the last node are played too.
    for (; next != loose.end() && next->first <= shown; ++next)
      vectorizer.playRootMetafile(next->second.get());
    if (!attribute) break;
    attribute->display(ctx);
    ++shown;
  }
}
