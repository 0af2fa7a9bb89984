// Selection into an insert cached by its own node: the insert draws itself into the selection as
// it draws into a picture (its own geometry, its attributes with their markers, the paths a
// reactor is told), but each drawing of its block is answered from the contents the node keeps,
// so that only the block's entities whose boxes meet the area are drawn, found through the
// list's spatial index when it has one. The area is built again for each list from the selection
// points: the root's may take in everything (entities of unknown extents in its index). A nested
// insert among them is selected the same way.
#include <memory>
#include <unordered_set>
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdSiShape.h"
#include "gs/OdSiViewQueryShape.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
#include "gs/cache/OdGsReferenceImpl.h"

namespace {
// Gathers the listed nodes the index finds in the area.
class RefSelectNodesMet : public OdSiVisitor {
 public:
  RefSelectNodesMet(const OdSiShape& area, const OdGeTol& tolerance,
                    std::unordered_set<const OdGsEntityNode*>& met)
      : m_area(area), m_tolerance(tolerance), m_met(met) {}
  void visit(OdSiEntity* entity, bool completelyInside) override {
    auto* node = static_cast<OdGsEntityNode*>(entity);
    OdGeExtents3d box;
    if (!completelyInside && node->extents(box) && !m_area.intersects(box, false, m_tolerance))
      return;
    m_met.insert(node);
  }

 private:
  const OdSiShape& m_area;
  const OdGeTol& m_tolerance;
  std::unordered_set<const OdGsEntityNode*>& m_met;
};

// What the selection visitor does with a node it finds, for a node of an insert's contents.
void refSelectNode(OdGsBaseVectorizer& vectorizer, OdGsEntityNode& node,
                   const OdGsSelectionArea& area) {
  const OdUInt32 flags = node.flags();
  if ((flags & OdGsEntityNode::kEntityNoDisplay) &&
      !(flags & OdGsEntityNode::kEntitySelectWhenHidden))
    return;
  if (flags & OdGsEntityNode::kEntityPendingRemoval) return;
  if (!node.isReferenceNode()) {
    node.select(vectorizer);
    return;
  }
  if (static_cast<OdGsBlockReferenceNode&>(node).select(vectorizer, area)) return;
  OdGiDrawablePtr drawable = node.underlyingDrawable();
  if (!drawable.isNull()) vectorizer.drawNested(drawable.get());
}
}  // namespace

bool OdGsReferenceImpl::select(OdGsBaseVectorizer& vectorizer, const OdGsSelectionArea& area) {
  // A list cut short by an aborted drawing lacks entities the block draws.
  if (!(m_implFlags & kListComplete) || m_placedElsewhere) return false;
  // The boxes lie in block coordinates: the area, narrowed to the list's extents as the insert
  // places them now, is taken there through the transform it draws its block under.
  const bool indexed = hasSpatialIndex();
  OdGeExtents3d listExtents, box;
  if (!indexed || !m_spatialIndex->extents(listExtents))
    for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity())
      if (node->extents(box)) listExtents.addExt(box);
  const OdGeMatrix3d toWorld = vectorizer.modelToWorldMatrix();
  OdGeMatrix3d toBlock;
  std::unique_ptr<OdSiShape> inBlock;
  bool missed = false;  // the area misses the list: only nodes without boxes are drawn
  const OdGsViewImpl* view = vectorizer.boundView();
  if (view && area.points && area.count > 0 && listExtents.isValidExtents() &&
      toWorld.inverse(toBlock, 1e-10)) {
    OdGeExtents3d inWorld = listExtents;
    inWorld.transformBy(toWorld);
    OdSi::ViewQueryShape builder;
    const OdSiShape& built = builder.build(*view, inWorld, area.count, area.points);
    missed = &built == &NoSpace::instance();
    inBlock.reset(built.clone());
    if (inBlock) inBlock->transformBy(toBlock);
  }
  std::unordered_set<const OdGsEntityNode*> met;
  if (indexed && inBlock) {
    RefSelectNodesMet collector(*inBlock, area.tolerance, met);
    m_spatialIndex->query(*inBlock, collector);
  }
  for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity()) {
    if (vectorizer.regenAborted()) break;
    // A node without a box is never indexed, nor can it be passed over.
    if (missed && node->extents(box)) continue;
    if (inBlock && node->extents(box)) {
      if (indexed ? !met.count(node) : !inBlock->intersects(box, false, area.tolerance)) continue;
    }
    refSelectNode(vectorizer, *node, area);
  }
  return true;
}

OdGsBlockReferenceNodeImpl* OdGsBlockReferenceNode::contentsOfDrawing(std::size_t drawing) const {
  if (drawing == 0) return m_impl.get();
  return drawing <= m_moreImpls.size() ? m_moreImpls[drawing - 1].get() : nullptr;
}

OdGsBlockReferenceNodeImpl* OdGsMInsertBlockNode::contentsOfDrawing(std::size_t drawing) const {
  // Every cell draws the block: the grid shows the first cell's contents at each.
  if (!hasCells()) return m_impl.get();
  return drawing < cellCount() ? cell(drawing).impl.get() : nullptr;
}

bool OdGsBlockReferenceNode::select(OdGsBaseVectorizer& vectorizer, const OdGsSelectionArea& area) {
  // Clipped contents were recorded as the boundary cut them: the entities alone do not say
  // what of them shows.
  if (flags() & kRefClipped) return false;
  const OdGsViewImpl* view = vectorizer.boundView();
  const int viewportId = view ? view->localViewIdIn(baseModel()) : -1;
  if (viewportId < 0 || !findDrawing(viewportId)) return false;
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return false;
  if (flags() & kEntityNotSelectable) {
    setFlags(kEntityNotSelected, true);
    return true;
  }
  setFlags(kEntityNotSelected, false);
  OdGsBaseVectorizer::CachedInsertSelection selection;
  selection.insert = drawable.get();
  selection.node = this;
  selection.area = area;
  vectorizer.selectCachedInsert(selection);
  return true;
}

void OdGsBaseVectorizer::selectCachedInsert(CachedInsertSelection& selection) {
  CachedInsertSelection* const outer = m_cachedInsert;
  OnScopeExit restore{[this, outer] { m_cachedInsert = outer; }};
  m_cachedInsert = &selection;
  drawNested(selection.insert);
}

bool OdGsBaseVectorizer::selectCachedBlock(OdUInt32 drawableFlags, const OdGiDrawable& block) {
  // Only a block the insert itself draws, as its node counted the drawings when it recorded.
  const OdGiDrawableDesc* desc = currentDrawableDesc();
  CachedInsertSelection& selection = *m_cachedInsert;
  if (!desc || !desc->pParent || desc->pParent->pTransientDrawable != selection.insert ||
      !(drawableFlags & OdGiDrawable::kDrawableUsesNesting))
    return false;
  const std::size_t drawing = selection.drawings++;
  if (drawing == 0) {
    const OdGsBlockNode* blockNode = selection.node->blockNode();
    if (!blockNode || !blockNode->blockId() || blockNode->blockId() != block.objectIdOf())
      return false;
  }
  OdGsBlockReferenceNodeImpl* contents = selection.node->contentsOfDrawing(drawing);
  if (!contents) return false;
  // What lies below is another insert's business: a nested insert sets up its own.
  CachedInsertSelection* const outer = m_cachedInsert;
  OnScopeExit restore{[this, outer] { m_cachedInsert = outer; }};
  m_cachedInsert = nullptr;
  return contents->select(*this, selection.area);
}
