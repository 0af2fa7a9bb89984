/*
 * Builds a binary tree of boxes and files object pointers in the leaves they touch. init lays out
 * a regular grid of leaves; insert walks down from the root, optionally looks for equal objects,
 * and then stores the pointer, splitting a leaf that grows too full. Nodes are owned by one flat
 * list, so the links between them are plain pointers that stay valid until clearIndex. The objects
 * must outlive their entries.
 */
#include "gi/clipengine/ExtentsSpaceIndex.h"
#include <algorithm>
#include <cmath>

namespace ExClip {

bool OdGiExtents3dSpacePoint::overlaps3d(const OdGeExtents3d& box) const {
  constexpr double kGrow = 1e-10;
  const OdGePoint3d& lo = box.minPoint();
  const OdGePoint3d& hi = box.maxPoint();
  return point.x >= lo.x - kGrow && point.x <= hi.x + kGrow && point.y >= lo.y - kGrow &&
         point.y <= hi.y + kGrow && point.z >= lo.z - kGrow && point.z <= hi.z + kGrow;
}

bool OdGiExtents3dSpacePoint::isEqual(const OdGiExtentsSpaceObject& other,
                                      const ExtentsTolerance& tol) const {
  // An object of another class never equals a point, whatever its position.
  const auto* p = dynamic_cast<const OdGiExtents3dSpacePoint*>(&other);
  if (!p) return false;
  const double dx = p->point.x - point.x, dy = p->point.y - point.y, dz = p->point.z - point.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= tol.equality;
}

namespace {

template <class E>
double coord(const E& e, bool max, int axis) {
  const auto& p = max ? e.maxPoint() : e.minPoint();
  // Decided at compile time because a 2d point has no z member to name.
  if constexpr (std::is_same_v<E, OdGeExtents2d>) {
    return axis == 0 ? p.x : p.y;
  } else {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  }
}

// The box with one bound replaced along an axis.
template <class E>
E withBound(const E& e, bool max, int axis, double value) {
  auto lo = e.minPoint();
  auto hi = e.maxPoint();
  auto& p = max ? hi : lo;
  if (axis == 0)
    p.x = value;
  else if (axis == 1)
    p.y = value;
  else if constexpr (!std::is_same_v<E, OdGeExtents2d>)
    p.z = value;
  return E(lo, hi);
}

}  // namespace

template <int Dim>
typename ExtentsSpaceIndex<Dim>::Node* ExtentsSpaceIndex<Dim>::newNode(Node* parent,
                                                                       const Extents& box,
                                                                       int depth) {
  m_nodes.push_back(std::make_unique<Node>());
  Node* n = m_nodes.back().get();
  n->parent = parent;
  n->extents = box;
  n->typeCount = parent ? parent->typeCount : 0;
  n->depth = depth;
  return n;
}

template <int Dim>
std::pair<typename ExtentsSpaceIndex<Dim>::Node*, typename ExtentsSpaceIndex<Dim>::Node*>
ExtentsSpaceIndex<Dim>::split(Node* node, Axis axis) {
  const double mid = (coord(node->extents, false, axis) + coord(node->extents, true, axis)) * 0.5;
  // The y axis comes last in both axis orders, so depth counts complete rounds of halving, not
  // single splits.
  const int depth = node->depth + (axis == kY ? 1 : 0);
  node->firstChild = newNode(node, withBound(node->extents, true, axis, mid), depth);
  node->secondChild = newNode(node, withBound(node->extents, false, axis, mid), depth);
  return {node->firstChild, node->secondChild};
}

// Recurses into the first half and loops on the second. A level is used up only by a y split, so
// one level makes 4 leaves in 2d and 8 in 3d, and two levels make 16 and 64. With 0 levels the
// node itself becomes a leaf.
template <int Dim>
void ExtentsSpaceIndex<Dim>::subdivide(Node* node, Axis axis, int levels) {
  while (levels > 0) {
    auto [first, second] = split(node, axis);
    const int nextLevels = axis == kY ? levels - 1 : levels;
    const Axis next = nextAxis(axis);
    subdivide(first, next, nextLevels);
    node = second;
    axis = next;
    levels = nextLevels;
  }
  m_leaves.push_back(node);
}

template <int Dim>
void ExtentsSpaceIndex<Dim>::init(const Extents& extents, int typeCount, int levels) {
  clearIndex();
  m_root = newNode(nullptr, extents, 0);
  // Must be set before subdividing, since each new node copies the count from its parent.
  m_root->typeCount = typeCount;
  subdivide(m_root, firstAxis(), std::clamp(levels, 0, kDepthLimit));
}

template <int Dim>
void ExtentsSpaceIndex<Dim>::clearIndex() {
  m_root = nullptr;
  m_nodes.clear();
  m_leaves.clear();
  m_duplicates.clear();
}

template <int Dim>
void ExtentsSpaceIndex<Dim>::touchedLeaves(const OdGiExtentsSpaceObject& object,
                                           std::vector<Node*>& out) const {
  if (!m_root) return;
  std::vector<Node*> stack{m_root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!overlaps(object, n->extents)) continue;
    if (n->isLeaf()) {
      out.push_back(n);
      continue;
    }
    // The second child is pushed first so that the first is visited first, which gives leaves in
    // the same order on every walk.
    stack.push_back(n->secondChild);
    stack.push_back(n->firstChild);
  }
}

template <int Dim>
void ExtentsSpaceIndex<Dim>::insert(OdGiExtentsSpaceObject& object, int type, bool checkDuplicates,
                                    const ExtentsTolerance& tol) {
  // Valid types run from 0 to typeCount - 1; anything else, or an index before init, is ignored
  // without a report.
  if (!m_root || type < 0 || type >= m_root->typeCount) return;
  std::vector<Node*> leaves;
  touchedLeaves(object, leaves);
  if (checkDuplicates) {
    bool found = false;
    for (Node* leaf : leaves) {
      auto it = leaf->objects.find(type);
      if (it == leaf->objects.end()) continue;
      for (OdGiExtentsSpaceObject* o : it->second) {
        if (o->isEqual(object, tol)) {
          // An object on a boundary is stored in several leaves and would be met once in each, so
          // it is listed only once. The list is not cleared here and grows over successive calls.
          if (std::find(m_duplicates.begin(), m_duplicates.end(), o) == m_duplicates.end())
            m_duplicates.push_back(o);
          found = true;
          break;
        }
      }
    }
    if (found) return;
  }
  for (Node* leaf : leaves) {
    std::vector<OdGiExtentsSpaceObject*>& list = leaf->objects[type];
    // The limit applies to each type separately: with the 3d default of 20, the 21st object of one
    // type triggers the split. Splitting inside this loop is fine because the loop runs over its
    // own list of leaves and a split changes only the current one.
    list.push_back(&object);
    if (splitting && suppressSplitting == 0 && int(list.size()) > maxObjects &&
        leaf->depth <= kDepthLimit)
      splitLeaf(leaf, tol);
  }
}

template <int Dim>
void ExtentsSpaceIndex<Dim>::splitLeaf(Node* leaf, const ExtentsTolerance&) {
  // The node stops being a leaf here, while subdivide adds its new descendants to the list.
  m_leaves.erase(std::find(m_leaves.begin(), m_leaves.end(), leaf));
  // A leaf is either the root or the result of a y split, so starting again at the first axis
  // keeps the axis order. The full round yields 4 or 8 leaves one level deeper.
  auto [first, second] = split(leaf, firstAxis());
  subdivide(first, nextAxis(firstAxis()), 1);
  subdivide(second, nextAxis(firstAxis()), 1);
  // Re-insert below the old leaf only, without duplicate checks.
  const auto objects = std::move(leaf->objects);
  leaf->objects.clear();
  std::vector<Node*> stack;
  for (const auto& [type, list] : objects) {
    for (OdGiExtentsSpaceObject* o : list) {
      // Starts at the two children because the old leaf's own box was already tested. The new
      // leaves are not split again here, even if all objects land in the same one.
      stack = {leaf->secondChild, leaf->firstChild};
      while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!overlaps(*o, n->extents)) continue;
        if (n->isLeaf()) {
          n->objects[type].push_back(o);
          continue;
        }
        stack.push_back(n->secondChild);
        stack.push_back(n->firstChild);
      }
    }
  }
}

template <int Dim>
OdGiExtentsSpaceObject* ExtentsSpaceIndex<Dim>::findOrInsert(OdGiExtentsSpaceObject& object,
                                                             int type, bool checkDuplicates,
                                                             const ExtentsTolerance& tol) {
  // Clearing first ensures that the front entry belongs to this call. Without checkDuplicates the
  // list stays empty and the result is null.
  m_duplicates.clear();
  insert(object, type, checkDuplicates, tol);
  return m_duplicates.empty() ? nullptr : m_duplicates.front();
}

// The header declares these two instantiations extern, so the member code is generated here;
// another dimension would need its own line.
template class ExtentsSpaceIndex<2>;
template class ExtentsSpaceIndex<3>;

}  // namespace ExClip
