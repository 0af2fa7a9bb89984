// An insert cached by its own node and highlighted in part is shown from its pieces: its own
// recordings, each entity of its contents and each attribute played highlighted where the
// branch names it whole, a nested insert the branch goes into shown the same way. The pieces
// keep no sub-entity markers apart, so a branch that highlights part of one piece's recording
// leaves the insert to be drawn again under its branch. A multiple insert whose cells keep
// their own pieces shows them cell by cell; one that plays its first cell at every offset is
// drawn again.
#include <vector>
#include "gs/GsPathBranch.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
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

// What the insert shows where its block's contents belong, in order: each drawing's contents,
// or each cell's contents followed by that cell's attributes.
struct RefHighlightPiece {
  const OdGsBlockReferenceNodeImpl* contents;
  OdGsEntityNode* attributes;
};
std::vector<RefHighlightPiece> refHighlightPieces(const OdGsBlockReferenceNode& node) {
  std::vector<RefHighlightPiece> pieces;
  if (node.isMInsert()) {
    const auto& grid = static_cast<const OdGsMInsertBlockNode&>(node);
    for (std::size_t i = 0; i < grid.cellCount(); ++i)
      pieces.push_back({grid.cell(i).impl.get(), grid.cell(i).firstAttribute});
    return pieces;
  }
  for (std::size_t k = 0; k <= node.extraDrawings(); ++k)
    pieces.push_back({node.contentsOfDrawing(k), nullptr});
  return pieces;
}
}  // namespace

bool OdGsBlockReferenceNode::branchShowable(const GsPathBranch& branch, int viewportId) const {
  // A grid played at its cells' offsets, or recordings a clip cut, keep nothing apart to show.
  if (flags() & kRefClipped) return false;
  if (isMInsert() && !static_cast<const OdGsMInsertBlockNode*>(this)->hasCells()) return false;
  const Drawing* drawing = findDrawing(viewportId);
  // Attributes recorded in place take selection markers no attribute node stands for.
  if (!drawing || !drawing->looseAttributes.empty()) return false;
  const std::vector<RefHighlightPiece> pieces = refHighlightPieces(*this);
  std::vector<const OdGsEntityNode*> attributeLists;
  if (!isMInsert()) attributeLists.push_back(m_firstAttribute);
  for (const RefHighlightPiece& piece : pieces) attributeLists.push_back(piece.attributes);
  std::size_t attributes = 0;
  for (const OdGsEntityNode* first : attributeLists) {
    for (const OdGsEntityNode* node = first; node; node = node->nextEntity()) {
      ++attributes;
      const GsPathBranch* child = branch.findChild(refHighlightKeyOf(*node));
      if (child && !child->isEmpty()) return false;
    }
  }
  if (!branch.markers().empty()) {
    // The insert's own geometry may carry markers of its own.
    if (refHighlightHasGeometry(*drawing)) return false;
    for (OdInt32 marker : branch.markers())
      if (marker < 1 || std::size_t(marker) > attributes) return false;
  }
  for (const RefHighlightPiece& piece : pieces) {
    for (const OdGsEntityNode* node = piece.contents ? piece.contents->firstNode() : nullptr; node;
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
  OdInt32 position = 0;  // of the attribute shown, as the insert numbers their markers
  const auto showAttributes = [&](OdGsEntityNode* first) {
    for (OdGsEntityNode* node = first; node && !vectorizer.regenAborted();
         node = node->nextEntity()) {
      ++position;
      const GsPathBranch* child = branch.findChild(refHighlightKeyOf(*node));
      vectorizer.setHighlightFlag(child ? child->isEmpty() : branch.hasMarker(position));
      node->display(ctx);
    }
  };
  for (const OdRxObjectPtr& segment : drawing.segments) {
    if (vectorizer.regenAborted()) return;
    if (const auto* metafile = dynamic_cast<const OdGiGeometryMetafile*>(segment.get())) {
      vectorizer.setHighlightFlag(false);
      vectorizer.playRootMetafile(metafile);
      continue;
    }
    for (const RefHighlightPiece& piece : refHighlightPieces(*this)) {
      for (OdGsEntityNode* node = piece.contents ? piece.contents->firstNode() : nullptr; node;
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
      showAttributes(piece.attributes);
    }
  }
  if (!isMInsert()) showAttributes(m_firstAttribute);
}
