// The planar graph a face is triangulated and clipped in, in its surface's (u, v) space: nodes
// are points, edges straight segments between two nodes, and every node keeps the edges that
// end at it sorted by direction, so that the cells of the graph can be walked by turning from
// one edge of a node to its neighbour. The records are handed out by pools and never freed one
// by one: a face's graph is dropped whole by rewinding the pools, so the pointers between
// nodes and edges are plain and valid until the next rewind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint2d.h"

class OdGeSurface;
struct stEdge;

// Seen from a node, the angle 500 means "not a direction": the edge does not touch the node.
inline constexpr double kNoAngle = 500.0;

struct stNode {
  double u = 0.0;
  double v = 0.0;
  // Index of the node's 3D point in the B-rep's shared point array; -1 for none yet.
  std::int32_t pointIndex = -1;
  // The edges ending here, by their angle seen from this node.
  std::vector<stEdge*> star;
  // Link edges to nodes that stand for the same surface point across a seam; never walked.
  std::vector<stEdge*> links;
  bool facesDone = false;
  bool removed = false;

  stNode() { star.reserve(4); }
  void reset();

  OdGePoint2d point() const { return OdGePoint2d(u, v); }
  void setPoint(const OdGePoint2d& p) {
    u = p.x;
    v = p.y;
  }

  // The first star edge touching other; null when none.
  stEdge* findStarEdge(const stNode* other) const;
  stEdge* linkAt(std::size_t i) const;
  std::size_t linkCount() const { return links.size(); }
  stEdge* starAt(std::size_t i) const;
  std::size_t starCount() const { return star.size(); }
  bool hasLinkTo(const stNode* other) const;
  bool hasStarEdgeTo(const stNode* other) const { return findStarEdge(other) != nullptr; }
  // After the edges of equal angle.
  void insertStar(stEdge* edge);
  // The edge already there at the same angle (within 1e-10), inserting nothing; else inserts
  // before the first larger angle and answers null.
  stEdge* insertStarUnlessParallel(stEdge* edge);
  void appendLink(stEdge* edge) { links.push_back(edge); }
  bool removeStarEdgeTouching(const stNode* other);
  bool removeStarEdge(const stEdge* edge);
  // The entry before edge, cyclically; null when edge is not in the star.
  stEdge* previousInStar(const stEdge* edge) const;
  void clearLinks() { links.clear(); }
  // Takes over the links of other that lead to nodes this one is not linked to yet.
  void absorbLinks(stNode& other);
  // The 3D point, evaluated on the surface and appended to points when there is none yet.
  const OdGePoint3d& point3d(const OdGeSurface& surface, OdGePoint3dArray& points);
  bool coincides(stNode& other, const OdGeSurface& surface, OdGePoint3dArray& points, double tol);
  void setFacesDone() { facesDone = true; }
  void setRemoved() { removed = true; }
  // Empties the star and marks the node removed.
  void detach() {
    star.clear();
    removed = true;
  }
  // With e0 the first star edge to x: a link neighbour y of this node and a link neighbour z
  // of x joined by a star edge r of y.
  bool findQuad(const stNode* x, stEdge*& e0, stEdge*& r) const;
  // A star edge d of this node (far end p) and a star edge o of r's far end (far end q), o not
  // d, such that a link of q touches p.
  bool findLinkedPair(const stEdge* r, stEdge*& d, stEdge*& o) const;
};

struct stEdge {
  stNode* a = nullptr;
  stNode* b = nullptr;
  // 0 unclassified, 1 real boundary, 2 smooth interior, 3 interior with a crease.
  std::int32_t edgeKind = 0;
  std::int32_t tri[2] = {-1, -1};
  // Direction of a - b in [0, 2 pi); kNoAngle when not computed.
  double angle = kNoAngle;
  bool usedAB = false;
  bool usedBA = false;
  bool deleted = false;

  void reset() { *this = stEdge(); }

  double angleFrom(const stNode* n) const;
  void set(stNode* na, stNode* nb, std::int32_t kind);
  // set, then into the stars of both ends.
  void connect(stNode* na, stNode* nb, std::int32_t kind);
  stNode* firstEnd() const { return a; }
  bool touches(const stNode* n) const { return n == a || n == b; }
  stNode* otherEnd(const stNode* n) const { return n == a ? b : a; }
  void setUsed(const stNode* from, const stNode* to, bool value);
  bool isUsedFrom(const stNode* n) const;
  void addTriangle(std::int32_t k);
  void setTriangles(std::int32_t k0, std::int32_t k1) {
    tri[0] = k0;
    tri[1] = k1;
  }
  // Re-points the end oldEnd to newEnd and hands oldEnd's links to newEnd.
  void replaceEnd(stNode* oldEnd, stNode* newEnd);
  template <class Pool>
  void splitAt(stNode* n, Pool& edgePool);
};

// Three nodes of one triangle, counter-clockwise.
struct stTriangle {
  stNode* nodes[3] = {nullptr, nullptr, nullptr};
  std::int32_t kind = 0;
  std::uint8_t flag = 0;
};

// The direction of p - q: 0 for a zero vector.
double directionAngle(const OdGePoint2d& p, const OdGePoint2d& q);
// False when the two points coincide within the default tolerance.
bool distinctNodes(const stNode& p, const stNode& q);

// Records handed out from blocks that start at 30 records and double; rewinding hands the
// same blocks out again, each record reset before its reuse.
template <class T>
class stPool {
 public:
  stPool() = default;
  stPool(const stPool&) = delete;
  stPool& operator=(const stPool&) = delete;

  T* take() {
    if (m_next == m_end) enterNextBlock();
    T* record = m_next++;
    if (m_current != m_newest) record->reset();
    return record;
  }
  void reserveHint(std::size_t n) {
    if (n > m_blockSize) m_blockSize = n;
  }
  void rewind() {
    if (m_blocks.empty()) return;
    m_current = 0;
    m_next = m_blocks[0]->data();
    m_end = m_next + m_blocks[0]->size();
    m_newest = kNone;
  }
  std::size_t blockCount() const { return m_blocks.size(); }
  std::size_t blockSize() const { return m_blockSize; }

 private:
  static constexpr std::size_t kNone = ~std::size_t(0);
  void enterNextBlock() {
    const std::size_t following = m_current == kNone ? 0 : m_current + 1;
    if (following >= m_blocks.size()) {
      m_blocks.push_back(std::make_unique<std::vector<T>>(m_blockSize));
      m_newest = m_blocks.size() - 1;
      if (m_blocks.size() > 1) m_blockSize *= 2;
    }
    m_current = following;
    m_next = m_blocks[m_current]->data();
    m_end = m_next + m_blocks[m_current]->size();
  }

  std::vector<std::unique_ptr<std::vector<T>>> m_blocks;
  std::size_t m_current = kNone;
  std::size_t m_newest = kNone;
  T* m_next = nullptr;
  T* m_end = nullptr;
  std::size_t m_blockSize = 30;
};

class stNodePool : public stPool<stNode> {
 public:
  stNode* newNode() { return take(); }
  stNode* newNode(const OdGePoint2d& p, std::int32_t pointIndex) {
    stNode* node = take();
    node->setPoint(p);
    node->pointIndex = pointIndex;
    return node;
  }
};

class stEdgePool : public stPool<stEdge> {
 public:
  stEdge* newEdge() { return take(); }
  // An edge between two nodes with its angle, in no star; error 20 for a missing node.
  stEdge* newEdge(stNode* a, stNode* b, std::int32_t kind);
};

template <class Pool>
void stEdge::splitAt(stNode* n, Pool& edgePool) {
  stEdge* na = n->findStarEdge(a);
  stEdge* nb = n->findStarEdge(b);
  if (!na) {
    if (nb) {
      nb->edgeKind = edgeKind;
    } else {
      stEdge* half = edgePool.newEdge();
      half->connect(b, n, edgeKind);
    }
    b->removeStarEdge(this);
    b = n;
    angle = directionAngle(a->point(), n->point());
    n->insertStar(this);
    return;
  }
  if (nb) {
    a->removeStarEdge(this);
    b->removeStarEdge(this);
    na->edgeKind = edgeKind;
    nb->edgeKind = edgeKind;
  } else {
    na->edgeKind = edgeKind;
    stEdge* half = edgePool.newEdge(b, n, edgeKind);
    b->insertStar(half);
    n->insertStar(half);
    b->removeStarEdge(this);
    a->removeStarEdge(this);
  }
  deleted = true;
}
