// A spatial index over axis-aligned boxes: a binary space partition whose nodes halve their
// box along the axes in turn, leaves splitting when they collect too many objects. Used to
// merge points that coincide within a tolerance and to find pairs of overlapping outlines.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeExtents3d.h"

namespace ExClip {

// A point tolerance and an equality tolerance; point equality uses the second.
struct ExtentsTolerance {
  double point = 1e-10;
  double equality = 1e-10;
};

// What the index stores; it never owns the objects.
class OdGiExtentsSpaceObject {
 public:
  virtual ~OdGiExtentsSpaceObject() = default;
  virtual bool overlaps2d(const OdGeExtents2d&) const { return false; }
  virtual bool overlaps3d(const OdGeExtents3d&) const { return false; }
  virtual bool isEqual(const OdGiExtentsSpaceObject&, const ExtentsTolerance&) const {
    return false;
  }
};

class OdGiExtents3dSpacePoint : public OdGiExtentsSpaceObject {
 public:
  OdGiExtents3dSpacePoint(int index, const OdGePoint3d& point) : index(index), point(point) {}
  // Inside the box grown by 1e-10, so that a point on a boundary between leaves is in both.
  bool overlaps3d(const OdGeExtents3d& box) const override;
  bool isEqual(const OdGiExtentsSpaceObject& other, const ExtentsTolerance& tol) const override;

  int index = 0;
  int identifier = 0;
  std::set<std::pair<int, int>> edges;
  std::set<std::pair<int, int>> others;
  bool used = false;
  OdGePoint3d point;
};

template <class E>
struct OdGiExtentsSpaceNode {
  OdGiExtentsSpaceNode* firstChild = nullptr;
  OdGiExtentsSpaceNode* secondChild = nullptr;
  OdGiExtentsSpaceNode* parent = nullptr;
  E extents;
  std::map<int, std::vector<OdGiExtentsSpaceObject*>> objects;
  int typeCount = 0;
  int depth = 0;
  bool isLeaf() const { return !firstChild; }
};

// Dim 2 over OdGeExtents2d (axes x, y), Dim 3 over OdGeExtents3d (axes z, x, y).
template <int Dim>
class ExtentsSpaceIndex {
 public:
  using Extents = std::conditional_t<Dim == 2, OdGeExtents2d, OdGeExtents3d>;
  using Node = OdGiExtentsSpaceNode<Extents>;

  static constexpr int kDepthLimit = Dim == 2 ? 10 : 5;

  ExtentsSpaceIndex() = default;
  ExtentsSpaceIndex(const ExtentsSpaceIndex&) = delete;
  ExtentsSpaceIndex& operator=(const ExtentsSpaceIndex&) = delete;

  void init(const Extents& extents, int typeCount, int levels);
  // Stores the object in every leaf whose box it touches. With checkDuplicates, every touched
  // leaf is searched first: when one holds an equal object, the new one is stored nowhere (a
  // caller that then discards it leaves no dangling entry) and the equal objects are listed.
  void insert(OdGiExtentsSpaceObject& object, int type, bool checkDuplicates,
              const ExtentsTolerance& tol);
  // The stored equal object, or null when the object was stored.
  OdGiExtentsSpaceObject* findOrInsert(OdGiExtentsSpaceObject& object, int type,
                                       bool checkDuplicates, const ExtentsTolerance& tol);
  void clearIndex();

  const std::vector<Node*>& leaves() const { return m_leaves; }
  const std::vector<OdGiExtentsSpaceObject*>& duplicates() const { return m_duplicates; }
  Node* root() const { return m_root; }

  bool splitting = false;
  int maxObjects = Dim == 2 ? 10 : 20;
  int suppressSplitting = 0;

 private:
  enum Axis { kX = 0, kY = 1, kZ = 2 };
  static Axis firstAxis() { return Dim == 2 ? kX : kZ; }
  static Axis nextAxis(Axis a) {
    if (Dim == 2) return a == kX ? kY : kX;
    return a == kZ ? kX : a == kX ? kY : kZ;
  }
  static bool overlaps(const OdGiExtentsSpaceObject& o, const Extents& box) {
    if constexpr (Dim == 2)
      return o.overlaps2d(box);
    else
      return o.overlaps3d(box);
  }
  Node* newNode(Node* parent, const Extents& box, int depth);
  std::pair<Node*, Node*> split(Node* node, Axis axis);
  void subdivide(Node* node, Axis axis, int levels);
  void touchedLeaves(const OdGiExtentsSpaceObject& object, std::vector<Node*>& out) const;
  void splitLeaf(Node* leaf, const ExtentsTolerance& tol);

  Node* m_root = nullptr;
  std::vector<std::unique_ptr<Node>> m_nodes;
  std::vector<Node*> m_leaves;
  std::vector<OdGiExtentsSpaceObject*> m_duplicates;
};

using ExtentsSpaceIndex2d = ExtentsSpaceIndex<2>;
using ExtentsSpaceIndex3d = ExtentsSpaceIndex<3>;

extern template class ExtentsSpaceIndex<2>;
extern template class ExtentsSpaceIndex<3>;

}  // namespace ExClip
