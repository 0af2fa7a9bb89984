/*
 * Applies one request, on or off, to the cache nodes along a drawable path. A container at the
 * head sends the second element on and counts the change it reports; an entity takes the highlight
 * itself when it is the last element, else it keeps the rest of the path as a tree of
 * GsPathBranch, which addBelow grows and removeBelow prunes. The end node, its kind and the change
 * flags gather in members on the way, so they are read after process.
 */
#include "gs/cache/OdGsHighlightRequest.h"
#include <algorithm>
#include "gi/OdGiPathNode.h"
#include "gs/GsPathBranch.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"

namespace {
// Both overloads prefer the persistent id, so a node and a path element for the same drawable give
// equal keys. drawInBranch looks children up by the same rule.
GsPathBranch::Key hlrKeyOf(const OdGiPathNode& element) {
  if (OdDbStub* id = element.persistentDrawableId()) return GsPathBranch::Key::id(id);
  return GsPathBranch::Key::transient(element.transientDrawable());
}

GsPathBranch::Key hlrKeyOf(const OdGsNode& node) {
  if (OdDbStub* id = node.persistentId()) return GsPathBranch::Key::id(id);
  return GsPathBranch::Key::transient(node.underlyingDrawable().get());
}

OdGiDrawablePtr hlrDrawableOf(const OdGsBaseModel& model, const OdGiPathNode& element) {
  if (const OdGiDrawable* drawable = element.transientDrawable())
    return OdGiDrawablePtr(const_cast<OdGiDrawable*>(drawable));
  return model.openDrawable(element.persistentDrawableId());
}

bool hlrHighlighted(const OdGsNode& node) { return (node.flags() & OdGsNode::kHighlighted) != 0; }
bool hlrWhole(const OdGsNode& node) { return (node.flags() & OdGsNode::kHighlightedWhole) != 0; }
}  // namespace

// A false answer does not mean that nothing changed: addBelow and removeBelow raise m_stateChanged
// themselves when a branch gains or loses a child while the node's own flag stays as it was.
bool HighlightRequest::process(const Elements& elements) {
  if (elements.empty()) return false;
  const bool changed = processElement(elements, 0);
  if (changed) m_stateChanged = true;
  return changed;
}

bool HighlightRequest::processElement(const Elements& elements, std::size_t index) {
  const OdGiPathNode& element = *elements[index];
  const OdGiDrawablePtr drawable = hlrDrawableOf(m_model, element);
  OdGsNode* node = drawable.isNull() ? nullptr : m_model.nodeFor(drawable.get());
  // Overwritten by the nested call from processContainer, so a path that goes on below a list ends
  // with the inner node here.
  m_endNode = node;
  if (!node) return false;
  const bool last = index + 1 == elements.size();
  if (node->isContainer()) {
    m_endKind = OdGsNode::kContainerNodeKind;
    return index == 0 && processContainer(elements, *node, last);
  }
  m_endKind = node->nodeKind();
  // A node highlighted whole already shows whatever lies below it, so a further "on" adds no
  // branch.
  if (m_endKind == OdGsNode::kBlockNode || (m_on && hlrWhole(*node))) return false;
  if (last) {
    const bool before = hlrHighlighted(*node);
    if (highlightNode(*node, element.selectionMarker())) m_markersChanged = true;
    // Only a flip of the flag counts as a change; highlighting the same node twice therefore adds
    // one to the container's count, not two.
    return before != hlrHighlighted(*node);
  }
  // Through an insert whose block is the next element, the block is no element of its own:
  // what lies below hangs off the insert directly.
  const auto* entity =
      m_endKind == OdGsNode::kEntityNode ? static_cast<const OdGsEntityNode*>(node) : nullptr;
  const OdGsBlockNode* block = entity && entity->isReferenceNode()
                                   ? static_cast<const OdGsBlockReferenceNode*>(entity)->blockNode()
                                   : nullptr;
  const OdGiPathNode& next = *elements[index + 1];
  if (block && next.persistentDrawableId() && block->blockId() == next.persistentDrawableId()) {
    Elements shortened{&element};
    // Blocks further down are dropped too, unless one is the last element. The path insert, block,
    // inner insert, inner block, line is kept as insert, inner insert, line, matching the elements
    // drawInBranch steps through.
    for (std::size_t i = index + 2; i < elements.size(); ++i)
      if (i + 1 == elements.size() || !isBlockNodeOf(*elements[i]))
        shortened.push_back(elements[i]);
    return applyBranch(*node, shortened);
  }
  return applyBranch(*node, Elements(elements.begin() + std::ptrdiff_t(index), elements.end()));
}

// An element counts as a block when the model finds a block node by its id, or when the node
// attached to its drawable is a block node of this same model.
bool HighlightRequest::isBlockNodeOf(const OdGiPathNode& element) const {
  if (OdDbStub* id = element.persistentDrawableId())
    if (m_model.findBlockNode(id)) return true;
  const OdGiDrawable* drawable = element.transientDrawable();
  auto* node = drawable ? dynamic_cast<OdGsNode*>(drawable->attachedGsNode()) : nullptr;
  return node && node->baseModel() == &m_model && node->nodeKind() == OdGsNode::kBlockNode;
}

bool HighlightRequest::processContainer(const Elements& elements, OdGsNode& node, bool last) {
  const int n = (!last && processElement(elements, 1)) ? 1 : 0;
  auto& container = static_cast<OdGsContainerNode&>(node);
  const int count = container.highlightedCount();
  // Turning on at count 2 with a change inside gives 3; turning off at count 1 gives 0, which lets
  // the flag go below. The count is held at zero or above.
  container.setHighlightedCount(m_on ? count + n : std::max(0, count - n));
  if (hlrHighlighted(node) != m_on) {
    if (m_on || container.highlightedCount() == 0) {
      node.highlight(m_on, last);
      return true;
    }
    // Still holding highlighted items, the list gives up only its whole highlight and stays
    // highlighted for their sake.
    if (last && hlrWhole(node)) node.highlight(true, false);
    return false;
  }
  // Already highlighted for something inside, the list now becomes highlighted whole; the flag
  // does not flip, hence the false answer.
  if (m_on && last && !hlrWhole(node)) node.highlight(true, true);
  return false;
}

bool HighlightRequest::highlightNode(OdGsNode& node, OdInt32 marker) {
  auto* entity = dynamic_cast<OdGsEntityNode*>(&node);
  if (marker == 0 || !entity) {
    node.highlight(m_on, true);
    return false;
  }
  if (m_on && hlrWhole(node)) return false;
  bool changed = false;
  GsPathBranch* branch = entity->highlightBranch();
  if (m_on) {
    if (branch) {
      changed = branch->addMarker(marker);
    } else if (std::shared_ptr<GsPathBranch> made =
                   GsPathBranch::createBranch(hlrKeyOf(node), marker)) {
      entity->setHighlightBranch(std::move(made));
      changed = true;
    }
  } else if (branch) {
    changed = branch->removeMarker(marker);
    // An emptied branch must go: drawInBranch takes a branch without markers and children as
    // highlighted whole. The highlight call below also reads the state from whether a branch is
    // left.
    if (branch->isEmpty()) entity->setHighlightBranch(nullptr);
  }
  node.highlight(entity->highlightBranch() != nullptr, false);
  return changed;
}

bool HighlightRequest::applyBranch(OdGsNode& node, const Elements& path) {
  auto* entity = dynamic_cast<OdGsEntityNode*>(&node);
  if (!entity) return false;
  GsPathBranch* branch = entity->highlightBranch();
  const OdInt32 marker = path.front()->selectionMarker();
  const bool before = hlrHighlighted(node);
  if (m_on && branch) {
    // A node with a branch is already highlighted, so only the tree beneath it grows.
    addBelow(branch, path, 1);
    return false;
  }
  if (!m_on && branch) {
    // Starts at index 0 so that the node's own marker is removed as well; addBelow starts at 1
    // because the root stands for the node itself.
    removeBelow(*branch, path, 0);
    if (!branch->isEmpty()) return false;
    entity->setHighlightBranch(nullptr);
    node.highlight(false, true);
    const bool changed = before != hlrHighlighted(node);
    if (changed) m_stateChanged = true;
    return changed;
  }
  if (!m_on) return false;
  std::shared_ptr<GsPathBranch> made = GsPathBranch::createBranch(hlrKeyOf(node), marker);
  if (!made) return false;  // a drawable that is gone
  if (marker != 0) m_markersChanged = true;
  // Filled before the move, which leaves the local pointer empty.
  addBelow(made.get(), path, 1);
  entity->setHighlightBranch(std::move(made));
  node.highlight(true, false);
  return before != hlrHighlighted(node);
}

void HighlightRequest::addBelow(GsPathBranch* branch, const Elements& path, std::size_t from) {
  for (std::size_t i = from; i < path.size() && branch; ++i) {
    const GsPathBranch::Key key = hlrKeyOf(*path[i]);
    // An element with neither id nor drawable has no key; what was added above it stays.
    if (!key.key) return;
    GsPathBranch* child = branch->findChild(key);
    if (!child) {
      child = &branch->childFor(key);
      m_stateChanged = true;
    }
    if (const OdInt32 marker = path[i]->selectionMarker(); marker != 0 && child->addMarker(marker))
      m_markersChanged = true;
    branch = child;
  }
}

void HighlightRequest::removeBelow(GsPathBranch& branch, const Elements& path, std::size_t from) {
  if (const OdInt32 marker = path[from]->selectionMarker();
      marker != 0 && branch.removeMarker(marker))
    m_markersChanged = true;
  if (from + 1 >= path.size()) return;
  GsPathBranch* child = branch.findChild(hlrKeyOf(*path[from + 1]));
  if (!child) return;
  // The deepest element is handled first, so emptied children fall away on the way back up. With
  // insert, inner insert and line and nothing else in the tree, the line goes, then the inner
  // insert, and applyBranch drops the root. A child with other markers or children stops this.
  removeBelow(*child, path, from + 1);
  if (child->isEmpty()) {
    branch.removeChild(*child);
    m_stateChanged = true;
  }
}
