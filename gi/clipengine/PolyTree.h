// The result of the boolean polygon clipper: a tree of contours. Children of the tree are
// outer contours (and open paths); the children of an outer contour are its holes, the
// children of a hole the islands inside it, and so on.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ExClip {

// A point as the clipper carries it: only x and y take part in the geometry, z travels along
// (interpolated where a subject edge is cut).
struct PolyPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

class PolyTree;
struct PolyTreeAccess;  // how the clipper fills a tree

class PolyNode {
 public:
  PolyNode() = default;
  PolyNode(const PolyNode&) = delete;
  PolyNode& operator=(const PolyNode&) = delete;
  virtual ~PolyNode() = default;

  // Outer contours counter-clockwise (positive signed area, y up), holes clockwise, unless the
  // clipper was asked to reverse the orientation.
  const std::vector<PolyPoint>& contour() const { return m_contour; }
  const std::vector<PolyNode*>& children() const { return m_children; }
  PolyNode* parent() const { return m_parent; }
  // Position among the parent's children.
  int index() const { return m_index; }
  bool isOpen() const { return m_open; }
  // A closed contour is a hole when an odd number of closed contours encloses it.
  bool isHole() const;

 private:
  friend class PolyTree;
  friend struct PolyTreeAccess;
  void addChild(PolyNode& child);

  std::vector<PolyPoint> m_contour;
  std::vector<PolyNode*> m_children;
  PolyNode* m_parent = nullptr;
  int m_index = 0;
  bool m_open = false;
  bool m_hasContour = false;
};

class PolyTree : public PolyNode {
 public:
  void clear();
  // Every node the tree owns, in creation order.
  std::size_t totalCount() const { return m_nodes.size(); }

  // The closed contours in the order the loop builders want them: each outer contour followed
  // by all of its holes, then the islands inside those holes in the same way.
  std::vector<const PolyNode*> collectContours() const;

 private:
  friend struct PolyTreeAccess;
  PolyNode& newNode();

  std::vector<std::unique_ptr<PolyNode>> m_nodes;
};

}  // namespace ExClip
