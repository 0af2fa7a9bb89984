// The tree behind OdSiSpatialIndex. A node keeps neither its box, its split axis nor its depth:
// all three follow from the root on the way down (box halved at the midpoint, axis advanced).
#pragma once

#include <memory>
#include <vector>
#include "gs/OdSiSpatialIndex.h"
#include "platform/kernel/OdMutex.h"

namespace OdSi {

struct Node {
  std::unique_ptr<Node> lower;
  std::unique_ptr<Node> upper;
  std::vector<OdSiEntity*> entities;  // those that do not fit wholly into either half

  bool isLeaf() const { return !lower; }
  bool isEmptyLeaf() const { return isLeaf() && entities.empty(); }
};

class IndexImpl : public OdSiSpatialIndex {
 public:
  IndexImpl(int flags, unsigned reservedPending, int maxDepth, int nodeCapacity, double tolerance);

  void insert(OdSiEntity* entity) override;
  bool remove(OdSiEntity* entity) override;
  void query(const OdSiShape& shape, OdSiVisitor& visitor) override;
  void clear() override;
  void setMaxDepth(unsigned char depth) override { m_maxDepth = depth; }
  void setNodeCapacity(unsigned char capacity) override { m_nodeCapacity = capacity; }
  bool extents(OdGeExtents3d& extents) override;
  int maxDepth() const override { return m_maxDepth; }
  int nodeCapacity() const override { return m_nodeCapacity; }
  const OdGeTol& tolerance() override;
  void setTolerance(const OdGeTol& tolerance) override;

  // Inspection for tests and diagnostics.
  const Node& root() const { return *m_root; }
  unsigned rootAxis() const { return m_rootAxis; }
  bool isCollecting() const { return m_dirty; }
  std::size_t unboundedCount() const { return m_unbounded.size(); }
  std::size_t pendingCount() const { return m_pending.size(); }

  // Extents an entity can be placed by: reported, valid, and strictly inside ±1e10.
  static bool usableExtents(const OdSiEntity& entity, OdGeExtents3d& extents);

 private:
  enum Side { kLower, kUpper, kStraddling };

  unsigned nextAxis(unsigned axis) const;
  Side classify(const OdGeExtents3d& extents, const OdGeExtents3d& box, unsigned axis) const;
  static OdGeExtents3d half(const OdGeExtents3d& box, unsigned axis, Side side);
  void recomputeAbsoluteTolerance();
  void makeRootCubic();
  void buildPending();
  void insertIntoTree(OdSiEntity* entity, const OdGeExtents3d& extents);
  void growRoot(const OdGeExtents3d& extents);
  void descend(Node& node, OdGeExtents3d box, unsigned axis, int depth, OdSiEntity* entity,
               const OdGeExtents3d& extents);
  void split(Node& node, const OdGeExtents3d& box, unsigned axis, int depth);
  void visit(const Node& node, const OdGeExtents3d& box, unsigned axis, const OdSiShape& shape,
             OdSiVisitor& visitor) const;
  static void reportSubtree(const Node& node, OdSiVisitor& visitor);
  bool guidedRemove(Node& node, const OdGeExtents3d& box, unsigned axis, OdSiEntity* entity,
                    const OdGeExtents3d& extents);
  static bool exhaustiveRemove(Node& node, OdSiEntity* entity);
  static void collapse(Node& node);
  bool shrinkRoot(Side emptySide);
  OdMutex* lockFor(int flag);

  int m_maxDepth;
  int m_nodeCapacity;
  bool m_planar;
  OdGeTol m_tolerance;  // relative (equalPoint), absolute (equalVector)
  Extent3d m_rootBox;
  std::unique_ptr<Node> m_root = std::make_unique<Node>();
  std::vector<OdSiEntity*> m_unbounded;
  unsigned m_rootAxis = 0;
  std::vector<OdSiEntity*> m_pending;
  bool m_dirty = true;
  int m_flags;
  OdMutex m_mutex;
};

}  // namespace OdSi
