#include "gi/clipengine/PolyTree.h"

namespace ExClip {

bool PolyNode::isHole() const {
  if (m_open || !m_hasContour) return false;
  bool hole = false;
  for (const PolyNode* p = m_parent; p && p->m_hasContour; p = p->m_parent) hole = !hole;
  return hole;
}

void PolyNode::addChild(PolyNode& child) {
  child.m_parent = this;
  child.m_index = static_cast<int>(m_children.size());
  m_children.push_back(&child);
}

void PolyTree::clear() {
  m_children.clear();
  m_nodes.clear();
}

PolyNode& PolyTree::newNode() {
  m_nodes.push_back(std::make_unique<PolyNode>());
  m_nodes.back()->m_hasContour = true;
  return *m_nodes.back();
}

std::vector<const PolyNode*> PolyTree::collectContours() const {
  // Each outer contour is followed by all of its holes; the islands of every hole (not only
  // the first one, which would lose islands of later holes) come after, depth first. An
  // explicit stack keeps deeply nested input off the call stack.
  std::vector<const PolyNode*> out;
  std::vector<const PolyNode*> pending;
  for (auto it = children().rbegin(); it != children().rend(); ++it)
    if (!(*it)->isOpen()) pending.push_back(*it);
  while (!pending.empty()) {
    const PolyNode* outer = pending.back();
    pending.pop_back();
    out.push_back(outer);
    std::vector<const PolyNode*> islands;
    for (const PolyNode* hole : outer->children()) {
      if (hole->isOpen()) continue;
      out.push_back(hole);
      for (const PolyNode* island : hole->children())
        if (!island->isOpen()) islands.push_back(island);
    }
    pending.insert(pending.end(), islands.rbegin(), islands.rend());
  }
  return out;
}

}  // namespace ExClip
