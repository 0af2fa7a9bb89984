/*
 * Keeps a planar graph in parameter space linked up while its nodes and edges are joined,
 * re-pointed and searched. An edge stores one direction computed from its two ends, and a node
 * gets its own view of it through angleFrom. Stars are sorted by that view, so an edge needs its
 * ends set before it is inserted. Links are held apart from the stars, and 3D points are evaluated
 * on demand into an array the nodes share.
 */
#include "modeler/render/stGraph.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "platform/ge/OdGeSurface.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

double directionAngle(const OdGePoint2d& p, const OdGePoint2d& q) {
  const double du = p.x - q.x, dv = p.y - q.y;
  const double len = std::sqrt(du * du + dv * dv);
  if (!(len > 0.0)) return 0.0;
  const double c = du / len;
  // Rounding can push c just past 1 or -1, where acos has no value. The result covers only half a
  // turn, so a negative dv mirrors it: p - q = (0, -2) gives c = 0, theta = pi / 2 and then 3 pi /
  // 2. A dv between -1e-10 and 0 is not mirrored, which keeps a nearly level edge at about 0
  // instead of just under 2 pi.
  const double theta = c > 1.0 ? 0.0 : (c < -1.0 ? std::numbers::pi : std::acos(c));
  return dv < -1e-10 ? kTwoPi - theta : theta;
}

bool distinctNodes(const stNode& p, const stNode& q) {
  const double tol = OdGeContext::gTol.equalPoint();
  const double du = p.u - q.u, dv = p.v - q.v;
  if (std::fabs(du) <= tol && std::fabs(dv) <= tol) return false;
  return std::sqrt(du * du + dv * dv) > tol;
}

void stNode::reset() {
  u = v = 0.0;
  pointIndex = -1;
  star.clear();
  links.clear();
  facesDone = removed = false;
}

stEdge* stNode::findStarEdge(const stNode* other) const {
  for (stEdge* e : star)
    if (e->touches(other)) return e;
  return nullptr;
}

stEdge* stNode::linkAt(std::size_t i) const {
  if (i >= links.size()) throw OdError_InvalidIndex();
  return links[i];
}

stEdge* stNode::starAt(std::size_t i) const {
  if (i >= star.size()) throw OdError_InvalidIndex();
  return star[i];
}

bool stNode::hasLinkTo(const stNode* other) const {
  for (const stEdge* e : links)
    if (e->touches(other)) return true;
  return false;
}

void stNode::insertStar(stEdge* edge) {
  if (star.empty()) star.reserve(6);
  const double angle = edge->angleFrom(this);
  auto at = std::find_if(star.begin(), star.end(),
                         [&](const stEdge* e) { return e->angleFrom(this) > angle; });
  star.insert(at, edge);
}

stEdge* stNode::insertStarUnlessParallel(stEdge* edge) {
  const double angle = edge->angleFrom(this);
  auto at = star.end();
  for (auto it = star.begin(); it != star.end(); ++it) {
    const double other = (*it)->angleFrom(this);
    if (std::fabs(other - angle) <= 1e-10) return *it;
    if (other > angle && at == star.end()) at = it;
  }
  star.insert(at, edge);
  return nullptr;
}

bool stNode::removeStarEdgeTouching(const stNode* other) {
  auto it =
      std::find_if(star.begin(), star.end(), [&](const stEdge* e) { return e->touches(other); });
  if (it == star.end()) return false;
  star.erase(it);
  return true;
}

bool stNode::removeStarEdge(const stEdge* edge) {
  auto it = std::find(star.begin(), star.end(), edge);
  if (it == star.end()) return false;
  star.erase(it);
  return true;
}

stEdge* stNode::previousInStar(const stEdge* edge) const {
  auto it = std::find(star.begin(), star.end(), edge);
  if (it == star.end()) return nullptr;
  return it == star.begin() ? star.back() : *(it - 1);
}

void stNode::absorbLinks(stNode& other) {
  // Without this a node merged with itself would find its links already present and then clear
  // them.
  if (&other == this) {
    return;
  }
  for (stEdge* link : other.links) {
    stNode* far = link->otherEnd(&other);
    // A link to a node already reached is dropped, not re-pointed. A kept one is changed in place,
    // so a list at the far node holding the same record needs no update.
    if (hasLinkTo(far)) continue;
    link->set(this, far, link->edgeKind);
    links.push_back(link);
  }
  other.links.clear();
}

const OdGePoint3d& stNode::point3d(const OdGeSurface& surface, OdGePoint3dArray& points) {
  // An index beyond the array counts as no point yet. The returned reference points into the
  // array, so a later append may invalidate it.
  if (pointIndex < 0 || std::size_t(pointIndex) >= points.size()) {
    points.push_back(surface.evalPoint(point()));
    pointIndex = std::int32_t(points.size() - 1);
  }
  return points[std::size_t(pointIndex)];
}

bool stNode::coincides(stNode& other, const OdGeSurface& surface, OdGePoint3dArray& points,
                       double tol) {
  if (point().distanceTo(other.point()) <= tol) return true;
  // Copied, because the second point3d call may grow the array and move its elements. Nodes at u =
  // 0 and u = 2 pi of a closed surface lie far apart in (u, v) and meet only in this 3D test.
  const OdGePoint3d p = point3d(surface, points);
  return p.distanceTo(other.point3d(surface, points)) <= tol;
}

bool stNode::findQuad(const stNode* x, stEdge*& e0, stEdge*& r) const {
  // e0 is written even when the search then fails, r only on success.
  e0 = findStarEdge(x);
  if (!e0) return false;
  for (const stEdge* ly : links) {
    const stNode* y = ly->otherEnd(this);
    if (y == x) continue;
    for (const stEdge* lz : x->links) {
      const stNode* z = lz->otherEnd(x);
      if (z == this) continue;
      if (stEdge* found = y->findStarEdge(z)) {
        r = found;
        return true;
      }
    }
  }
  return false;
}

bool stNode::findLinkedPair(const stEdge* r, stEdge*& d, stEdge*& o) const {
  const stNode* o0 = r->otherEnd(this);
  for (stEdge* dd : star) {
    const stNode* p = dd->otherEnd(this);
    for (stEdge* oo : o0->star) {
      if (oo == dd) continue;
      const stNode* q = oo->otherEnd(o0);
      if (q->hasLinkTo(p)) {
        d = dd;
        o = oo;
        return true;
      }
    }
  }
  return false;
}

double stEdge::angleFrom(const stNode* n) const {
  if (n == a) return angle;
  // Half a turn on, kept inside [0, 2 pi): pi / 2 at a is 3 pi / 2 at b, and 3 pi / 2 at a is pi /
  // 2 at b.
  if (n == b)
    return angle >= std::numbers::pi ? angle - std::numbers::pi : angle + std::numbers::pi;
  return kNoAngle;
}

void stEdge::set(stNode* na, stNode* nb, std::int32_t kind) {
  a = na;
  b = nb;
  edgeKind = kind;
  angle = directionAngle(na->point(), nb->point());
}

void stEdge::connect(stNode* na, stNode* nb, std::int32_t kind) {
  set(na, nb, kind);
  na->insertStar(this);
  nb->insertStar(this);
}

void stEdge::setUsed(const stNode* from, const stNode* to, bool value) {
  if (from == a && to == b)
    usedAB = value;
  else if (from == b && to == a)
    usedBA = value;
}

bool stEdge::isUsedFrom(const stNode* n) const {
  if (n == a) return usedAB;
  if (n == b) return usedBA;
  return false;
}

void stEdge::addTriangle(std::int32_t k) {
  if (tri[0] == -1)
    tri[0] = k;
  else
    tri[1] = k;
}

void stEdge::replaceEnd(stNode* oldEnd, stNode* newEnd) {
  if (a == oldEnd)
    a = newEnd;
  else if (b == oldEnd)
    b = newEnd;
  // The direction changes with the new end, but no star is re-sorted or updated here; that is left
  // to the caller.
  angle = directionAngle(a->point(), b->point());
  for (stEdge* link : oldEnd->links) {
    stNode* far = link->otherEnd(oldEnd);
    // Re-pointing this link would make it run from newEnd to itself, so it only disappears with
    // the cleared list.
    if (far == newEnd) continue;
    link->set(newEnd, far, link->edgeKind);
    newEnd->links.push_back(link);
  }
  oldEnd->links.clear();
}

stEdge* stEdgePool::newEdge(stNode* a, stNode* b, std::int32_t kind) {
  // Checked before take, so a failed call uses up no record of the pool.
  if (!a || !b) throw OdError(eNullObjectPointer);
  stEdge* edge = take();
  edge->set(a, b, kind);
  return edge;
}
