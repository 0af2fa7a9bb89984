// An insert cached by its own node and highlighted in part is shown from its pieces: its own
// recordings, each entity of its contents and each attribute played highlighted where the
// branch names it whole, a nested insert the branch goes into shown the same way. The pieces
// keep no sub-entity markers apart, so a branch that highlights part of one piece's recording
// leaves the insert to be drawn again under its branch.
#include "gs/GsPathBranch.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsUpdateContext.h"

namespace {
GsPathBranch::Key refHighlightKeyOf(const OdGsEntityNode& node) {
  if (OdDbStub* id = node.persistentId()) return GsPathBranch::Key::id(id);
  return GsPathBranch::Key::transient(node.underlyingDrawable().get());
}

bool refHighlightHasGeometry(const OdGsBlockReferenceNode::Drawing& drawing) {
  for (const OdRxObjectPtr& segment : drawing.segments)
    if (dynamic_cast<const OdGiGeometryMetafile*>(segment.get())) return true;
  return false;
}
}  // namespace

bool OdGsBlockReferenceNode::branchShowable(const GsPathBranch& branch, int viewportId) const {
  // A grid shows its cells through transforms of its own; a clip cut the recordings.
  if (isMInsert() || (flags() & kRefClipped)) return false;
  const Drawing* drawing = findDrawing(viewportId);
  // Attributes recorded in place take selection markers no attribute node stands for.
  if (!drawing || !drawing->looseAttributes.empty()) return false;
  if (!branch.markers().empty()) {
    // The insert's own geometry may carry markers of its own.
    if (refHighlightHasGeometry(*drawing)) return false;
    std::size_t attributes = 0;
    for (const OdGsEntityNode* node = m_firstAttribute; node; node = node->nextEntity())
      ++attributes;
    for (OdInt32 marker : branch.markers())
      if (marker < 1 || std::size_t(marker) > attributes) return false;
  }
  for (const OdGsEntityNode* node = m_firstAttribute; node; node = node->nextEntity()) {
    const GsPathBranch* child = branch.findChild(refHighlightKeyOf(*node));
    if (child && !child->isEmpty()) return false;
  }
  for (std::size_t k = 0; k <= m_moreImpls.size(); ++k) {
    const OdGsBlockReferenceNodeImpl* contents = contentsOfDrawing(k);
    for (const OdGsEntityNode* node = contents ? contents->firstNode() : nullptr; node;
         node = node->nextEntity()) {
      const GsPathBranch* child = branch.findChild(refHighlightKeyOf(*node));
      if (!child || child->isEmpty()) continue;
      if (!node->isReferenceNode() ||
          !static_cast<const OdGsBlockReferenceNode*>(node)->branchShowable(*child, viewportId))
        return false;
    }
  }
  return true;
}

bool OdGsBlockReferenceNode::displayBranch(OdGsDisplayContext& ctx, const GsPathBranch& branch) {
  // A context that draws directly has no pieces to show.
  if (ctx.drawsDirectly() ||
      (flags() & (kEntityNoDisplay | kEntityPendingRemoval | kEntityNotAdmitted)))
    return false;
  const OdGsViewImpl* view = ctx.vectorizer().boundView();
  const int viewportId = view ? view->localViewIdIn(baseModel()) : -1;
  if (viewportId < 0 || !branchShowable(branch, viewportId)) return false;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const bool wasHighlighted = (vectorizer.modeFlags() & OdGsBaseVectorizer::kHighlighted) != 0;
  OnScopeExit restore{
      [&vectorizer, wasHighlighted] { vectorizer.setHighlightFlag(wasHighlighted); }};
  displayBranchPieces(ctx, branch, *findDrawing(viewportId), viewportId);
  return true;
}

void OdGsBlockReferenceNode::displayBranchPieces(OdGsDisplayContext& ctx,
                                                 const GsPathBranch& branch, const Drawing& drawing,
                                                 int viewportId) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  for (const OdRxObjectPtr& segment : drawing.segments) {
    if (vectorizer.regenAborted()) return;
    if (const auto* metafile = dynamic_cast<const OdGiGeometryMetafile*>(segment.get())) {
      vectorizer.setHighlightFlag(false);
      vectorizer.playRootMetafile(metafile);
      continue;
    }
    for (std::size_t k = 0; k <= m_moreImpls.size(); ++k) {
      const OdGsBlockReferenceNodeImpl* contents = contentsOfDrawing(k);
      for (OdGsEntityNode* node = contents ? contents->firstNode() : nullptr; node;
           node = node->nextEntity()) {
        if (vectorizer.regenAborted()) return;
        const GsPathBranch* child = branch.findChild(refHighlightKeyOf(*node));
        if (child && !child->isEmpty()) {
          // Showable, so a nested insert with a drawing for the viewport.
          auto& nested = static_cast<OdGsBlockReferenceNode&>(*node);
          nested.displayBranchPieces(ctx, *child, *nested.findDrawing(viewportId), viewportId);
          continue;
        }
        vectorizer.setHighlightFlag(child != nullptr);
        node->display(ctx);
      }
    }
  }
  OdInt32 position = 0;
  for (OdGsEntityNode* node = m_firstAttribute; node; node = node->nextEntity()) {
    if (vectorizer.regenAborted()) return;
    ++position;
    const GsPathBranch* child = branch.findChild(refHighlightKeyOf(*node));
    vectorizer.setHighlightFlag(child ? child->isEmpty() : branch.hasMarker(position));
    node->display(ctx);
  }
}
