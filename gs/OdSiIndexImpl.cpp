/*
 * Collects entities at first, then sorts them into a binary tree of halved boxes when the tree is
 * first needed. From then on insert doubles the root until the entity fits and descends from
 * there; remove retraces the descent and undoes growth where halves have emptied. Because nodes
 * store no box or axis, growth, shrinkage and every walk must halve the box and advance the axis
 * in the same way, or entities would be sought in the wrong half. Entities without usable extents
 * wait in a separate list that each query reports.
 */
#include "gs/OdSiIndexImpl.h"
#include <algorithm>
#include <cmath>
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdSiSpatialIndex, OdRxObject)

void OdSiSpatialIndex::createIndexInto(OdSiSpatialIndexPtr& index, int flags,
                                       unsigned reservedPending, int maxDepth, int nodeCapacity,
                                       double tolerance) {
  index = OdRxObjectImpl<OdSi::IndexImpl, OdSiSpatialIndex>::createObject(
      flags, reservedPending, maxDepth, nodeCapacity, tolerance);
}

namespace OdSi {
namespace {

constexpr double kUsableLimit = 1e10;
constexpr std::size_t kFirstPendingCapacity = 1000;

bool removeFirst(std::vector<OdSiEntity*>& list, OdSiEntity* entity) {
  auto found = std::find(list.begin(), list.end(), entity);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

bool isPoint(const OdGeExtents3d& box, double tolerance, unsigned axes = 3) {
  for (unsigned axis = 0; axis < axes; ++axis)
    if (std::fabs(box.maxPoint()[axis] - box.minPoint()[axis]) > tolerance) return false;
  return true;
}

}  // namespace

IndexImpl::IndexImpl(int flags, unsigned reservedPending, int maxDepth, int nodeCapacity,
                     double tolerance)
    : m_maxDepth(maxDepth),
      m_nodeCapacity(nodeCapacity),
      m_planar((flags & kSiPlanar) != 0),
      m_tolerance(tolerance, tolerance),
      m_flags(flags) {
  m_pending.reserve(reservedPending);
}

bool IndexImpl::usableExtents(const OdSiEntity& entity, OdGeExtents3d& extents) {
  extents = OdGeExtents3d();
  if (!entity.extents(extents)) return false;
  // An inverted box placed in the tree would sink to the deepest level on one side; NaN fails
  // every comparison here and so is rejected too.
  for (unsigned axis = 0; axis < 3; ++axis) {
    const double lo = extents.minPoint()[axis], hi = extents.maxPoint()[axis];
    if (!(lo > -kUsableLimit && hi < kUsableLimit && lo <= hi)) return false;
  }
  return true;
}

// Null means that no mutex is taken: the flag was not asked for, or fewer than two threads are
// counted.
OdMutex* IndexImpl::lockFor(int flag) {
  if ((m_flags & flag) == 0 || odThreadsCounter().count() < 2) return nullptr;
  return &m_mutex;
}

// Cycles x, y, z, or x, y in planar mode; growRoot steps the same cycle backwards.
unsigned IndexImpl::nextAxis(unsigned axis) const {
  ++axis;
  return axis > (m_planar ? 1u : 2u) ? 0u : axis;
}

// An entity belongs to a half only if it clears the middle by more than the absolute tolerance. In
// a box from 0 to 8 the middle is 4: 5..6 is upper, 1..3 is lower, and 3..5 straddles and stays at
// the node.
IndexImpl::Side IndexImpl::classify(const OdGeExtents3d& extents, const OdGeExtents3d& box,
                                    unsigned axis) const {
  const double mid = (box.minPoint()[axis] + box.maxPoint()[axis]) / 2;
  const double t = m_tolerance.equalVector();
  if (mid + t < extents.minPoint()[axis]) return kUpper;
  if (extents.maxPoint()[axis] < mid - t) return kLower;
  return kStraddling;
}

OdGeExtents3d IndexImpl::half(const OdGeExtents3d& box, unsigned axis, Side side) {
  OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const double mid = (lo[axis] + hi[axis]) / 2;
  (side == kLower ? hi : lo)[axis] = mid;
  return OdGeExtents3d(lo, hi);
}

// Scales the relative tolerance by the largest coordinate of the root box: 1e-10 with a box
// reaching 1000 gives 1e-7. The maximum needs no fabs, because when it is negative the minimum is
// at least as large in size.
void IndexImpl::recomputeAbsoluteTolerance() {
  const double relative = m_tolerance.equalPoint();
  const OdGeExtents3d& box = m_rootBox.box();
  if (!box.isValidExtents()) {
    m_tolerance.setEqualVector(relative);
    return;
  }
  double magnitude = 0.0;
  for (unsigned axis = 0; axis < 3; ++axis)
    magnitude = std::max({magnitude, std::fabs(box.minPoint()[axis]), box.maxPoint()[axis]});
  m_tolerance.setEqualVector(relative * magnitude);
}

// Stretches the box from its minimum corner to equal sides, so 4 by 2 by 1 becomes 4 by 4 by 4.
// Planar mode leaves z alone, and a point stays as it is.
void IndexImpl::makeRootCubic() {
  OdGeExtents3d& box = m_rootBox.box();
  if (!box.isValidExtents() || isPoint(box, OdGeContext::gTol.equalPoint())) return;
  const unsigned axes = m_planar ? 2 : 3;
  double side = 0.0;
  for (unsigned axis = 0; axis < axes; ++axis)
    side = std::max(side, box.maxPoint()[axis] - box.minPoint()[axis]);
  OdGePoint3d hi = box.maxPoint();
  for (unsigned axis = 0; axis < axes; ++axis) hi[axis] = box.minPoint()[axis] + side;
  box.set(box.minPoint(), hi);
}

// While collecting, insert has already extended m_rootBox over the pending entities, so they
// descend from the root without any growth.
void IndexImpl::buildPending() {
  makeRootCubic();
  m_dirty = false;
  recomputeAbsoluteTolerance();
  OdGeExtents3d& box = m_rootBox.box();
  if (box.isValidExtents()) {
    // A flat collection would give a box with no room to split across its flat axis.
    const double grow = box.diagonal().length() / 2;
    const double t = m_tolerance.equalVector();
    OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    for (unsigned axis = 0; axis < (m_planar ? 2u : 3u); ++axis) {
      if (std::fabs(hi[axis] - lo[axis]) <= t) {
        lo[axis] -= grow;
        hi[axis] += grow;
      }
    }
    box.set(lo, hi);
  }
  std::vector<OdSiEntity*> pending;
  pending.swap(m_pending);
  for (OdSiEntity* entity : pending) {
    OdGeExtents3d extents;
    // An entity that lost its extents since it was collected cannot be placed; it is kept where
    // every query still reports it and remove still finds it.
    if (!usableExtents(*entity, extents))
      m_unbounded.push_back(entity);
    else
      descend(*m_root, box, m_rootAxis, 0, entity, extents);
  }
}

void IndexImpl::insert(OdSiEntity* entity) {
  OdMutexAutoLock lock(lockFor(kSiLockModify));
  OdGeExtents3d extents;
  if (!usableExtents(*entity, extents)) {
    m_unbounded.push_back(entity);
    return;
  }
  if (m_dirty) {
    if (m_pending.capacity() == 0) m_pending.reserve(kFirstPendingCapacity);
    m_pending.push_back(entity);
    m_rootBox.box().addExt(extents);
    return;
  }
  insertIntoTree(entity, extents);
}

void IndexImpl::insertIntoTree(OdSiEntity* entity, const OdGeExtents3d& extents) {
  OdGeExtents3d& box = m_rootBox.box();
  if (!box.isValidExtents()) {
    box = extents;
    makeRootCubic();
    recomputeAbsoluteTolerance();
  } else if (isPoint(box, m_tolerance.equalVector(), m_planar ? 2 : 3)) {
    // In planar mode a box without size in x and y is a point for placement, whatever its z.
    box.addExt(extents);
    // A box without size has no halves to sort into, so it is stretched over the entity and
    // squared up instead of being doubled.
    makeRootCubic();
    recomputeAbsoluteTolerance();
  } else {
    if (m_planar) {
      // Growth never runs along z in planar mode, yet the containment test still looks at z:
      // the root's z range must take the entity in or the growth would never end.
      OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
      lo.z = std::min(lo.z, extents.minPoint().z);
      hi.z = std::max(hi.z, extents.maxPoint().z);
      box.set(lo, hi);
    }
    while (!m_rootBox.contains(extents, m_planar, m_tolerance)) growRoot(extents);
  }
  descend(*m_root, m_rootBox.box(), m_rootAxis, 0, entity, extents);
}

// Doubles the root along one axis, with the old root as one child and an empty leaf as the other.
// The axis steps back first, so that nextAxis of the new root is the old root's axis and the
// subtree below stays valid. A range of 0..4 becomes 0..8 for an entity reaching 6, and -4..4 for
// one that does not stick out above.
void IndexImpl::growRoot(const OdGeExtents3d& extents) {
  m_rootAxis = m_rootAxis > 0 ? m_rootAxis - 1 : (m_planar ? 1 : 2);
  const unsigned axis = m_rootAxis;
  auto grown = std::make_unique<Node>();
  OdGePoint3d lo = m_rootBox.box().minPoint(), hi = m_rootBox.box().maxPoint();
  double size = hi[axis] - lo[axis];
  // A root without size along the axis could never double its way to the entity.
  if (!(size > 0.0)) size = std::max(extents.maxPoint()[axis] - extents.minPoint()[axis], 1.0);
  if (hi[axis] < extents.maxPoint()[axis]) {
    grown->lower = std::move(m_root);
    grown->upper = std::make_unique<Node>();
    hi[axis] += size;
  } else {
    grown->upper = std::move(m_root);
    grown->lower = std::make_unique<Node>();
    lo[axis] -= size;
  }
  m_root = std::move(grown);
  m_rootBox.box().set(lo, hi);
  recomputeAbsoluteTolerance();
}

// Stops at a leaf with room, at the depth limit, or where the entity straddles the middle. In the
// last two cases the node may hold more than m_nodeCapacity entities.
void IndexImpl::descend(Node& start, OdGeExtents3d box, unsigned axis, int depth,
                        OdSiEntity* entity, const OdGeExtents3d& extents) {
  Node* node = &start;
  for (;;) {
    if ((node->isLeaf() && int(node->entities.size()) < m_nodeCapacity) || depth >= m_maxDepth)
      break;
    const Side side = classify(extents, box, axis);
    if (side == kStraddling) break;
    if (node->isLeaf()) {
      // A full leaf first hands its own entities down. If all of them straddle, split leaves it
      // without children, and they are made here because the new entity does belong to one side.
      split(*node, box, axis, depth);
      if (node->isLeaf()) {
        node->lower = std::make_unique<Node>();
        node->upper = std::make_unique<Node>();
      }
    }
    node = side == kLower ? node->lower.get() : node->upper.get();
    box = half(box, axis, side);
    axis = nextAxis(axis);
    ++depth;
  }
  node->entities.push_back(entity);
}

// The list is swapped out first, because straddling entities go back into the same vector. Those
// whose extents are no longer usable stay here too, so they are not lost. Children are made in
// pairs, as isLeaf looks only at the lower one.
void IndexImpl::split(Node& node, const OdGeExtents3d& box, unsigned axis, int depth) {
  std::vector<OdSiEntity*> entities;
  entities.swap(node.entities);
  for (OdSiEntity* entity : entities) {
    OdGeExtents3d extents;
    const Side side = usableExtents(*entity, extents) ? classify(extents, box, axis) : kStraddling;
    if (side == kStraddling) {
      node.entities.push_back(entity);
      continue;
    }
    if (node.isLeaf()) {
      node.lower = std::make_unique<Node>();
      node.upper = std::make_unique<Node>();
    }
    Node& child = side == kLower ? *node.lower : *node.upper;
    descend(child, half(box, axis, side), nextAxis(axis), depth + 1, entity, extents);
  }
}

void IndexImpl::query(const OdSiShape& shape, OdSiVisitor& visitor) {
  {
    OdMutexAutoLock lock(m_dirty ? lockFor(kSiLockQuery) : nullptr);
    if (m_dirty) buildPending();
  }
  if (m_rootBox.box().isValidExtents()) visit(*m_root, m_rootBox.box(), m_rootAxis, shape, visitor);
  // Reported untested and not as inside, because nothing is known about where these entities lie.
  for (OdSiEntity* entity : m_unbounded) visitor.visit(entity, false);
}

// A node whose box misses the shape is skipped with its subtree, and one lying inside is reported
// whole. Only a partial overlap makes its entities face the shape one by one.
void IndexImpl::visit(const Node& node, const OdGeExtents3d& box, unsigned axis,
                      const OdSiShape& shape, OdSiVisitor& visitor) const {
  if (!shape.intersects(box, m_planar, m_tolerance)) return;
  if (shape.contains(box, m_planar, m_tolerance)) {
    reportSubtree(node, visitor);
    return;
  }
  for (OdSiEntity* entity : node.entities) {
    OdGeExtents3d extents;
    if (!entity->extents(extents) || shape.intersects(extents, m_planar, m_tolerance))
      visitor.visit(entity, false);
  }
  if (node.isLeaf()) return;
  visit(*node.lower, half(box, axis, kLower), nextAxis(axis), shape, visitor);
  visit(*node.upper, half(box, axis, kUpper), nextAxis(axis), shape, visitor);
}

void IndexImpl::reportSubtree(const Node& node, OdSiVisitor& visitor) {
  for (OdSiEntity* entity : node.entities) visitor.visit(entity, true);
  if (node.isLeaf()) return;
  reportSubtree(*node.lower, visitor);
  reportSubtree(*node.upper, visitor);
}

bool IndexImpl::remove(OdSiEntity* entity) {
  OdMutexAutoLock lock(lockFor(kSiLockModify));
  OdGeExtents3d extents;
  const bool usable = usableExtents(*entity, extents);
  if (m_dirty) {
    // The extents only suggest which list to try first; they may have changed since the insert, so
    // the other is searched as well.
    auto& first = usable ? m_pending : m_unbounded;
    auto& second = usable ? m_unbounded : m_pending;
    return removeFirst(first, entity) || removeFirst(second, entity);
  }
  if (!usable) {
    if (removeFirst(m_unbounded, entity)) return true;
    // Its extents may have gone since it was placed: it must not stay behind as a dangling entry.
    exhaustiveRemove(*m_root, entity);
    return false;
  }
  if (m_rootBox.box().isValidExtents() &&
      guidedRemove(*m_root, m_rootBox.box(), m_rootAxis, entity, extents)) {
    // One promoted half may itself have a single occupied half, so shrinking repeats until neither
    // side can be dropped.
    while (shrinkRoot(kLower) || shrinkRoot(kUpper)) {
    }
    if (m_root->isEmptyLeaf()) {
      // With nothing left in the tree the box is dropped, so the next entity starts a new one at
      // its own position.
      m_rootBox.box().setInvalid();
      recomputeAbsoluteTolerance();
    }
    return true;
  }
  // Moved since it was inserted: still taken out, but reported as not found where expected.
  if (!exhaustiveRemove(*m_root, entity)) removeFirst(m_unbounded, entity);
  return false;
}

// Follows classify down as descend did; where the entity straddles, or at a leaf, the rest of the
// subtree is searched in full. Collapsing on the way back lets emptied branches fold level by
// level.
bool IndexImpl::guidedRemove(Node& node, const OdGeExtents3d& box, unsigned axis,
                             OdSiEntity* entity, const OdGeExtents3d& extents) {
  const Side side = node.isLeaf() ? kStraddling : classify(extents, box, axis);
  if (side == kStraddling) return exhaustiveRemove(node, entity);
  Node& child = side == kLower ? *node.lower : *node.upper;
  const bool found = guidedRemove(child, half(box, axis, side), nextAxis(axis), entity, extents);
  collapse(node);
  return found;
}

bool IndexImpl::exhaustiveRemove(Node& node, OdSiEntity* entity) {
  if (removeFirst(node.entities, entity)) return true;
  if (node.isLeaf()) return false;
  if (!exhaustiveRemove(*node.lower, entity) && !exhaustiveRemove(*node.upper, entity))
    return false;
  collapse(node);
  return true;
}

// Both children go together, since the rest of the code takes a node to have two or none.
void IndexImpl::collapse(Node& node) {
  if (node.isLeaf() || !node.lower->isEmptyLeaf() || !node.upper->isEmptyLeaf()) return;
  node.lower.reset();
  node.upper.reset();
}

// Reverses growRoot: a root without entities of its own and with one empty half gives way to the
// other. A box of 0..8 whose upper half is empty returns to 0..4, and the axis advances to the one
// the kept half was split by.
bool IndexImpl::shrinkRoot(Side emptySide) {
  Node& root = *m_root;
  if (!root.entities.empty() || root.isLeaf()) return false;
  Node& empty = emptySide == kLower ? *root.lower : *root.upper;
  Node& other = emptySide == kLower ? *root.upper : *root.lower;
  if (!empty.isEmptyLeaf() || other.isEmptyLeaf()) return false;
  const Side kept = emptySide == kLower ? kUpper : kLower;
  m_rootBox.box() = half(m_rootBox.box(), m_rootAxis, kept);
  std::unique_ptr<Node> survivor = std::move(kept == kLower ? root.lower : root.upper);
  m_root = std::move(survivor);
  m_rootAxis = nextAxis(m_rootAxis);
  recomputeAbsoluteTolerance();
  return true;
}

// Returns to collecting, so the next entities are again built in one pass. The absolute tolerance
// can stay as it is, because buildPending derives it anew.
void IndexImpl::clear() {
  OdMutexAutoLock lock(lockFor(kSiLockModify));
  m_root = std::make_unique<Node>();
  m_rootAxis = 0;
  m_rootBox.box().setInvalid();
  m_unbounded.clear();
  m_pending.clear();
  m_dirty = true;
}

bool IndexImpl::extents(OdGeExtents3d& extents) {
  {
    OdMutexAutoLock lock(m_dirty ? lockFor(kSiLockQuery) : nullptr);
    if (m_dirty) buildPending();
  }
  if (!m_rootBox.box().isValidExtents()) return false;
  extents = m_rootBox.box();
  return true;
}

const OdGeTol& IndexImpl::tolerance() {
  OdMutexAutoLock lock(m_dirty ? lockFor(kSiLockQuery) : nullptr);
  if (m_dirty) buildPending();
  return m_tolerance;
}

// Building comes first because buildPending would overwrite the absolute part given here. Later
// changes of the root box derive that part again from equalPoint.
void IndexImpl::setTolerance(const OdGeTol& tolerance) {
  OdMutexAutoLock lock(lockFor(kSiLockQuery));
  if (m_dirty) buildPending();
  m_tolerance = tolerance;
}

}  // namespace OdSi
