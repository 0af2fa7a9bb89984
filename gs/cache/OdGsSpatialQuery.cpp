/*
 * Finds the entities of a model whose boxes meet a shape and hands each to a visitor with the path
 * of inserts leading to it. The model starts at its root containers; lists test their entities
 * through a spatial index or one by one, and hits arrive in reportFound. That method descends into
 * an insert through spatialQuery, visitBlockReference and queryContents, which lead back to it for
 * nested entities. One context carries the insert path, the current block and the count of reports
 * through the whole recursion.
 */
#include "gs/cache/OdGsSpatialQuery.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdSiSpatialIndex.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsReferenceImpl.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "platform/ge/OdGeTol.h"

namespace {
const OdGeTol kSpQueryTolerance(1e-10);

// Hands what a list's index finds to the query.
class SpQueryIndexVisitor : public OdSiVisitor {
 public:
  explicit SpQueryIndexVisitor(OdGsSpQueryContext& ctx) : m_ctx(ctx) {}
  void visit(OdSiEntity* entity, bool completelyInside) override {
    // The cast relies on the index holding nothing but entity nodes. The index has already tested
    // the shape, so the hit skips queryNode.
    m_ctx.reportFound(*static_cast<OdGsEntityNode*>(entity), completelyInside);
  }

 private:
  OdGsSpQueryContext& m_ctx;
};
}  // namespace

// ---- the context ------------------------------------------------------------------------------

bool OdGsSpQueryContext::visitBlockReference(OdGsBlockReferenceNode& node) {
  OdGsBlockNode* const savedBlock = m_currentBlockNode;
  m_currentBlockNode = node.blockNode();
  m_inserts.push_back(&node);
  // Restoring in a destructor keeps the insert path and current block right for the caller even if
  // the query throws.
  struct Restore {
    OdGsSpQueryContext& ctx;
    OdGsBlockNode* block;
    ~Restore() {
      ctx.m_inserts.pop_back();
      ctx.m_currentBlockNode = block;
    }
  } restore{*this, savedBlock};
  node.queryContents(*this);
  return true;
}

void OdGsSpQueryContext::reportFound(OdGsEntityNode& node, bool completelyInside) {
  if (node.flags() & OdGsEntityNode::kEntityPendingRemoval) return;
  if (node.isReferenceNode()) {
    // An insert whose contents and attributes hold nothing the shape meets (a block whose
    // entities all lie outside it, or none with a box) stands for itself, as a plain entity.
    const std::size_t before = m_reported;
    // The count tells whether the descent found anything: if it was 4 and is now 6, the contents
    // spoke for the insert; if it is still 4, the insert itself is reported as the fifth.
    if (static_cast<OdGsBlockReferenceNode&>(node).spatialQuery(m_view, *this) &&
        m_reported > before)
      return;
  }
  ++m_reported;
  m_visitor.visit(node, completelyInside, m_inserts);
}

void OdGsSpQueryContext::queryNode(OdGsEntityNode& node, const OdGeMatrix3d& toWorld) {
  OdGeExtents3d box;
  if (!node.extents(box)) {
    // Without a box nothing can be ruled out, so the entity is reported, but never as completely
    // inside.
    reportFound(node, false);
    return;
  }
  // The box is taken into the world rather than the shape into the block: the shapes of a view
  // need not know how to be moved.
  box.transformBy(toWorld);
  // The moved box is again aligned to the axes and may have grown: a unit square turned by 45
  // degrees gets a box about 1.41 wide. An entity near the shape can therefore be reported without
  // touching it.
  if (!m_shape.intersects(box, false, kSpQueryTolerance)) return;
  reportFound(node, m_shape.contains(box, false, kSpQueryTolerance));
}

// ---- lists --------------------------------------------------------------------------------------

void OdGsContainerNode::spatialQuery(OdGsSpQueryContext& ctx) {
  const int viewportId = ctx.view().localViewIdIn(baseModel());
  if (viewportId < 0 || !listValid()) return;
  if (OdSiSpatialIndex* index = spatialIndexForSelection()) {
    SpQueryIndexVisitor visitor(ctx);
    index->query(ctx.shape(), visitor);
    return;
  }
  const OdGeMatrix3d identity;
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    ctx.queryNode(*node, identity);
}

void OdGsBaseModel::spatialQuery(const OdGsViewImpl& view, const OdSiShape& shape,
                                 OdGsSpQueryVisitor& visitor) {
  OdGsSpQueryContext ctx(view, shape, visitor);
  for (const OdGsViewImpl::RootEntry& entry : view.rootDrawables()) {
    if (entry.model.get() != this) continue;
    OdGiDrawablePtr drawable = view.openRoot(entry);
    if (drawable.isNull()) continue;
    auto* node = dynamic_cast<OdGsContainerNode*>(ownNodeOf(drawable.get()));
    if (node) node->spatialQuery(ctx);
  }
}

// ---- inserts ------------------------------------------------------------------------------------

bool OdGsBlockReferenceNode::spatialQuery(const OdGsViewImpl& view, OdGsSpQueryContext& ctx) {
  const Drawing* drawing = findDrawing(view.localViewIdIn(baseModel()));
  // A view the insert has no drawing for yields false, and reportFound then reports the insert
  // itself.
  if (!drawing) return false;
  bool played = false;
  for (const OdRxObjectPtr& segment : drawing->segments) {
    if (!dynamic_cast<const OdGsNestedMetafile*>(segment.get())) continue;
    played = ctx.visitBlockReference(*this) || played;
  }
  return played;
}

void OdGsBlockReferenceNode::queryContents(OdGsSpQueryContext& ctx) {
  for (std::size_t drawing = 0; drawing < contentsDrawingCount(); ++drawing) {
    const OdGsBlockReferenceNodeImpl* contents = contentsOfDrawing(drawing);
    if (contents && contents->firstNode()) contents->queryNodes(ctx);
  }
  // Attributes lie in the world, as the insert draws them.
  const OdGeMatrix3d identity;
  for (OdGsEntityNode* attribute = firstAttributeNode(); attribute;
       attribute = attribute->nextEntity())
    ctx.queryNode(*attribute, identity);
}

void OdGsReferenceImpl::queryNodesUnder(OdGsSpQueryContext& ctx,
                                        const OdGeMatrix3d& toWorld) const {
  for (OdGsEntityNode* node = m_firstNode; node; node = node->nextEntity()) {
    if (!node->isReferenceNode()) {
      ctx.queryNode(*node, toWorld);
      continue;
    }
    // A nested insert's box lies in this block; its own contents keep their own transform.
    OdGeExtents3d box;
    // A nested insert without a box is not skipped, since its contents may still meet the shape.
    if (node->extents(box)) {
      box.transformBy(toWorld);
      if (!ctx.shape().intersects(box, false, kSpQueryTolerance)) continue;
    }
    ctx.reportFound(*node, false);
  }
}

void OdGsSharedReferenceImpl::queryNodes(OdGsSpQueryContext& ctx) const {
  if (m_definition.isNull()) return;
  // The scales apply first, then the placement: with scale 2, unturned axes and origin (10, 0, 0),
  // the point (1, 0, 0) goes to (2, 0, 0) and then to (12, 0, 0).
  m_definition->list().queryNodesUnder(ctx, m_placement.matrix() * m_placement.scaleMatrix());
}
