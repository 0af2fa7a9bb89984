// An entity node's highlight: the node's bits, and the branch of sub-paths and markers
// highlighted below it, kept apart with the node's other rare data.
#include "gs/GsPathBranch.h"
#include "gs/cache/OdGsEntityNode.h"

void OdGsEntityNode::highlight(bool on, bool whole) {
  OdGsNode::highlight(on, whole);
  if (!on || whole)
    if (Extras* more = extrasIfAny()) more->highlightBranch.reset();
}

GsPathBranch* OdGsEntityNode::highlightBranch() const {
  const Extras* more = extrasIfAny();
  return more ? more->highlightBranch.get() : nullptr;
}

void OdGsEntityNode::setHighlightBranch(std::shared_ptr<GsPathBranch> branch) {
  if (!branch && !extrasIfAny()) return;
  extras().highlightBranch = std::move(branch);
}
