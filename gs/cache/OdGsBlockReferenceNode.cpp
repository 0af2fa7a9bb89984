#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/OdGsWorldDrawBlockRef.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGsNestedMetafile, OdRxObject, OdGsNestedMetafile)

OdGsBlockReferenceNode::OdGsBlockReferenceNode(OdGsBaseModel* model, const OdGiDrawable* drawable)
    : OdGsEntityNode(model, drawable, false) {}

OdGsBlockReferenceNode::~OdGsBlockReferenceNode() {
  if (m_blockNode) m_blockNode->removeReference(this);
  m_blockNode = nullptr;
  // A dying model destroys every node itself; the attribute nodes may be gone already.
  if (!baseModel()->isTearingDown()) deleteAttributes();
}

// ---- drawings --------------------------------------------------------------------------------

OdGsBlockReferenceNode::Drawing& OdGsBlockReferenceNode::drawingFor(int viewportId) {
  const auto index = static_cast<std::size_t>(viewportId);
  if (index >= m_drawings.size()) m_drawings.resize(index + 1);
  return m_drawings[index];
}

const OdGsBlockReferenceNode::Drawing* OdGsBlockReferenceNode::findDrawing(int viewportId) const {
  const auto index = static_cast<std::size_t>(viewportId);
  if (viewportId < 0 || index >= m_drawings.size() || !m_drawings[index].valid) return nullptr;
  return &m_drawings[index];
}

bool OdGsBlockReferenceNode::needsDrawing(int viewportId) const {
  if (!findDrawing(viewportId)) return true;
  // An attribute whose recording was dropped (its layer changed) can only be drawn again
  // inside its insert's drawing.
  for (OdGsEntityNode* attribute = m_firstAttribute; attribute; attribute = attribute->nextEntity())
    if (!attribute->hasMetafile(viewportId)) return true;
  return false;
}

bool OdGsBlockReferenceNode::extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const {
  if (view && !findDrawing(view->localViewIdIn(baseModel()))) return false;
  return OdGsEntityNode::extentsInView(nullptr, out);
}

// ---- invalidation ----------------------------------------------------------------------------

void OdGsBlockReferenceNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view,
                                        OdUInt32 mask) {
  if (view) {
    const int viewportId = view->localViewIdIn(baseModel());
    if (mask == OdGsModel::kFrozenLayersChanged) {
      // Kept when neither the insert's own drawing nor any attribute met a layer that changed.
      bool affected = dependsOnAnyLayer(view->changedFrozenLayers());
      for (OdGsEntityNode* attribute = m_firstAttribute; attribute && !affected;
           attribute = attribute->nextEntity())
        affected = attribute->dependsOnAnyLayer(view->changedFrozenLayers());
      if (!affected) return;
    }
    forgetViewport(viewportId);
  } else {
    m_drawings.clear();
    forgetDependencies();
    // Kept, only emptied: the model invalidates its nodes walking its own lists of them, which
    // must not change under it. The next drawing reuses them in order, by id, and drops the
    // ones no longer drawn.
    for (OdGsEntityNode* attribute = m_firstAttribute; attribute;
         attribute = attribute->nextEntity())
      attribute->invalidate(nullptr, nullptr, 0);
    setFlags(kChangedSinceUpdate, true);
  }
  if (parent) parent->invalidateAllViewports();
}

void OdGsBlockReferenceNode::forgetViewport(int viewportId) {
  if (viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_drawings.size())
    m_drawings[static_cast<std::size_t>(viewportId)] = Drawing();
  for (OdGsEntityNode* attribute = m_firstAttribute; attribute; attribute = attribute->nextEntity())
    attribute->forgetViewport(viewportId);
}

void OdGsBlockReferenceNode::releaseContents() {
  for (Drawing& drawing : m_drawings) {
    drawing.contents.clear();
    drawing.valid = false;
  }
  deleteAttributes();
}

void OdGsBlockReferenceNode::releaseChildren() {
  if (m_blockNode) {
    OdGsBlockNode* leaving = m_blockNode;
    m_blockNode = nullptr;
    leaving->removeReference(this);
  }
  deleteAttributes();
}

// ---- the block -------------------------------------------------------------------------------

void OdGsBlockReferenceNode::attachToBlockNode(const OdGiDrawable* block) {
  if (!block) return;
  OdDbStub* blockId = block->objectIdOf();
  if (m_blockNode && m_blockNode->blockId() == blockId) return;
  if (m_blockNode) {
    OdGsBlockNode* leaving = m_blockNode;
    m_blockNode = nullptr;
    leaving->removeReference(this);
  }
  m_blockNode = baseModel()->companion().blockNodeFor(*block);
  if (m_blockNode) m_blockNode->addReference(this);
}

void OdGsBlockReferenceNode::forgetBlockNode(const OdGsBlockNode* blockNode) {
  if (m_blockNode == blockNode) m_blockNode = nullptr;
}

// ---- attributes ------------------------------------------------------------------------------

void OdGsBlockReferenceNode::beginAttributes() {
  m_attributesTaken = 0;
  m_lastAttribute = nullptr;
  m_nextOldAttribute = m_firstAttribute;
}

OdGsEntityNode* OdGsBlockReferenceNode::nextAttributeNode(const OdGiDrawable* attribute) {
  if (!attribute || !attribute->residesInDatabase() || !attribute->objectIdOf()) return nullptr;
  ++m_attributesTaken;
  if (m_nextOldAttribute && m_nextOldAttribute->persistentId() == attribute->objectIdOf()) {
    m_lastAttribute = m_nextOldAttribute;
    m_nextOldAttribute = m_nextOldAttribute->nextEntity();
    return m_lastAttribute;
  }
  auto* made = static_cast<OdGsEntityNode*>(baseModel()->createNode(kEntityNode, attribute, false));
  made->setNextEntity(m_nextOldAttribute);
  if (m_lastAttribute)
    m_lastAttribute->setNextEntity(made);
  else
    m_firstAttribute = made;
  m_lastAttribute = made;
  return made;
}

void OdGsBlockReferenceNode::deleteAttributesFrom(OdGsEntityNode* first) {
  while (first) {
    OdGsEntityNode* next = first->nextEntity();
    first->setNextEntity(nullptr);
    first->releaseChildren();
    baseModel()->destroyNode(first);
    first = next;
  }
}

void OdGsBlockReferenceNode::deleteAttributes() {
  OdGsEntityNode* first = m_firstAttribute;
  m_firstAttribute = m_lastAttribute = m_nextOldAttribute = nullptr;
  deleteAttributesFrom(first);
}

// ---- regeneration ----------------------------------------------------------------------------

void OdGsBlockReferenceNode::regenerate(OdGsUpdateContext& ctx, OdGsContainerNode*) {
  const int viewportId = ctx.viewportId();
  if (viewportId < 0) return;
  if (!needsDrawing(viewportId) && !(flags() & kEntityRegenEachUpdate)) return;
  drawReference(ctx, viewportId);
}

void OdGsBlockReferenceNode::drawReference(OdGsUpdateContext& ctx, int viewportId) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return;
  drawingFor(viewportId) = Drawing();
  setFlags(kEntityRegenEachUpdate,
           (drawable->applyTraits(nullptr) & OdGiDrawable::kDrawableRegenDraw) != 0);
  refreshExtents(*drawable);
  if (!vectorizer.keepsRecordings()) return;

  std::vector<OdDbStub*> layersMet;
  std::vector<OdDbStub*> blocksMet;
  std::vector<OdDbStub*>* const outerLayers = vectorizer.layerCollector();
  std::vector<OdDbStub*>* const outerBlocks = vectorizer.blockCollector();
  struct Restore {
    OdGsBaseVectorizer& v;
    std::vector<OdDbStub*>* layers;
    std::vector<OdDbStub*>* blocks;
    ~Restore() { v.setDependencyCollector(layers, blocks); }
  } restore{vectorizer, outerLayers, outerBlocks};
  vectorizer.setDependencyCollector(&layersMet, &blocksMet);
  baseModel()->noteRecorded(*this);
  beginAttributes();
  Drawing made;
  {
    BlockReferenceDrawable reference(*drawable, *this, ctx);
    vectorizer.drawNested(&reference);
    reference.finish(made);
  }
  // Attributes the insert no longer draws leave with their recordings.
  if (m_lastAttribute)
    m_lastAttribute->setNextEntity(nullptr);
  else
    m_firstAttribute = nullptr;
  OdGsEntityNode* gone = m_nextOldAttribute;
  m_lastAttribute = m_nextOldAttribute = nullptr;
  deleteAttributesFrom(gone);

  for (OdDbStub* id : layersMet) noteDependency(&baseModel()->layerNodeFor(id));
  for (OdDbStub* id : blocksMet) noteDependency(&baseModel()->blockNodeFor(id));
  // A half-made drawing is worth nothing: the next update draws again.
  if (vectorizer.regenAborted()) return;
  made.valid = true;
  drawingFor(viewportId) = std::move(made);
}

// ---- display ---------------------------------------------------------------------------------

void OdGsBlockReferenceNode::display(OdGsDisplayContext& ctx) {
  const int viewportId = viewportToDisplay(ctx);
  if (viewportId < 0) return;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const Drawing* drawing = findDrawing(viewportId);
  if (!drawing) return;
  for (const OdRxObjectPtr& segment : drawing->segments) {
    if (const auto* metafile = dynamic_cast<const OdGiGeometryMetafile*>(segment.get())) {
      vectorizer.playRootMetafile(metafile);
      continue;
    }
    for (const OdGiGeometryMetafilePtr& contents : drawing->contents)
      vectorizer.playRootMetafile(contents.get());
  }
  auto loose = drawing->looseAttributes.begin();
  std::size_t shown = 0;
  for (OdGsEntityNode* attribute = m_firstAttribute;; attribute = attribute->nextEntity()) {
    for (; loose != drawing->looseAttributes.end() && loose->first <= shown; ++loose)
      vectorizer.playRootMetafile(loose->second.get());
    if (!attribute) break;
    attribute->display(ctx);
    ++shown;
  }
}
