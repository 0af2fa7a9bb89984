// Display of a list that holds highlighted entities: what the view shows of it, in the usual
// order, with the highlighted entities held back and shown last under the vectorizer's
// highlight, so that nothing drawn later covers them; one highlighted only in part is drawn
// again under its highlight branch (an insert cached apart shows its own pieces instead, where
// they can show the branch).
#include <unordered_set>
#include <vector>
#include "gs/GsPathBranch.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsUpdateContext.h"

void OdGsContainerNode::displayHighlighted(OdGsDisplayContext& ctx) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const OdGsViewImpl* view = vectorizer.boundView();
  std::vector<OdGsEntityNode*> inIndexOrder;
  std::unordered_set<const OdGsEntityNode*> visible;
  const bool culled = view && selectVisible(*view, inIndexOrder, visible);
  std::vector<OdGsEntityNode*> sequence;
  if (culled && view->renderMode() != 0) {
    sequence = std::move(inIndexOrder);
  } else {
    for (OdGsEntityNode* node = firstEntity(); node; node = node->nextEntity())
      if (!culled || visible.count(node)) sequence.push_back(node);
  }
  const bool wasHighlighted = (vectorizer.modeFlags() & OdGsBaseVectorizer::kHighlighted) != 0;
  OnScopeExit restore{
      [&vectorizer, wasHighlighted] { vectorizer.setHighlightFlag(wasHighlighted); }};
  const bool whole = (flags() & kHighlightedWhole) != 0 || wasHighlighted;
  std::vector<OdGsEntityNode*> held;
  for (OdGsEntityNode* node : sequence) {
    if (vectorizer.regenAborted()) return;
    if (node->flags() & kHighlighted) {
      held.push_back(node);
      continue;
    }
    vectorizer.setHighlightFlag(whole);
    node->display(ctx);
  }
  for (OdGsEntityNode* node : held) {
    if (vectorizer.regenAborted()) return;
    // Highlighted in part (sub-entities, nested drawables): drawn again under its branch, as a
    // recording keeps no markers apart. Highlighted whole: its recording, highlighted.
    const GsPathBranch* branch = whole ? nullptr : node->highlightBranch();
    if (branch && node->isReferenceNode() &&
        static_cast<OdGsBlockReferenceNode*>(node)->displayBranch(ctx, *branch))
      continue;
    const OdGiDrawablePtr drawable = branch ? node->underlyingDrawable() : OdGiDrawablePtr();
    if (!drawable.isNull() && !(node->flags() & (OdGsEntityNode::kEntityNoDisplay |
                                                 OdGsEntityNode::kEntityNotAdmitted))) {
      vectorizer.setHighlightFlag(false);
      vectorizer.drawHighlightBranch(*drawable, *branch);
      continue;
    }
    vectorizer.setHighlightFlag(true);
    node->display(ctx);
  }
}
