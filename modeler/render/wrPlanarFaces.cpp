/*
 * Turns a planar face's closed (u, v) loops into triangles in two steps that must run in order.
 * The loops are first sorted by box area and regrouped, so that each outer loop stands directly
 * before its holes. The triangulation then relies on that order to cut the list into groups,
 * tessellates one group at a time and records the triangle numbers on the graph edges. The kinds
 * stored in the loops (2 outer, 1 hole) carry the grouping from one step to the other.
 */
#include "modeler/render/wrPlanarFaces.h"
#include <cmath>
#include "modeler/render/wrCurveFunctions.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeTess2.h"
#include "platform/ge/OdGeTol.h"

namespace {

constexpr int kOuter = 2;
constexpr int kHole = 1;

double boxArea(const OdGeExtents2d& box) {
  const OdGePoint2d lo = box.minPoint(), hi = box.maxPoint();
  return (hi.y - lo.y) * (hi.x - lo.x);
}

OdGeExtents2d boxOf(const wrFaceLoop& loop) {
  OdGeExtents2d box;
  extentsOfNodes(loop.nodes, box);
  return box;
}

bool strictlyInside(const OdGeExtents2d& inner, const OdGeExtents2d& outer) {
  const double m = 1e-10;
  return outer.minPoint().x + m < inner.minPoint().x &&
         outer.minPoint().y + m < inner.minPoint().y &&
         outer.maxPoint().x - m > inner.maxPoint().x && outer.maxPoint().y - m > inner.maxPoint().y;
}

bool sameLoop(const wrFaceLoop& a, const wrFaceLoop& b) { return a.nodes == b.nodes; }

// A closed loop repeats its first node at the end; the tessellator wants each corner once.
std::size_t cornerCount(const wrFaceLoop& loop) {
  // Nodes A, B, C, A give 3 corners. A loop of a single node keeps its 1, although its first and
  // last node are the same.
  std::size_t n = loop.nodes.size();
  if (n > 1 && loop.nodes.back() == loop.nodes.front()) --n;
  return n;
}

}  // namespace

bool wrOrderPlanarLoops(wrFaceLoops& faceLoops) {
  std::vector<wrFaceLoop>& loops = faceLoops.loops();
  if (loops.empty()) return false;
  std::vector<OdGeExtents2d> boxes;
  boxes.reserve(loops.size());
  for (const wrFaceLoop& loop : loops) boxes.push_back(boxOf(loop));
  std::size_t outer = 0;
  for (std::size_t i = 1; i < loops.size(); ++i)
    if (boxArea(boxes[i]) > boxArea(boxes[outer])) outer = i;
  bool swapped = false;
  // The largest loop has to be an outer one. The kinds are swapped before the regrouping below,
  // which selects by kind and would otherwise drop the loop that bounds the face.
  if ((loops[outer].kind & kOuter) == 0) {
    faceLoops.flipLoopKinds();
    swapped = true;
  }
  // Largest box first; loops of equal area keep their order.
  for (std::size_t p = 0; p < loops.size(); ++p)
    for (std::size_t b = loops.size() - 1; b > p; --b)
      if (boxArea(boxes[p]) + 1e-10 < boxArea(boxes[b])) {
        // Loops and boxes move together: the containment test below looks boxes up by loop index.
        std::swap(loops[p], loops[b]);
        std::swap(boxes[p], boxes[b]);
      }
  std::vector<wrFaceLoop> ordered;
  for (std::size_t d = 0; d < loops.size(); ++d) {
    // A loop that is not an outer one enters the new list only through an outer loop that contains
    // it.
    if (loops[d].kind != kOuter) continue;
    ordered.push_back(loops[d]);
    for (std::size_t f = d + 1; f < loops.size(); ++f)
      if (loops[f].kind == kHole && strictlyInside(boxes[f], boxes[d])) ordered.push_back(loops[f]);
  }
  // A hole listed after several nested outer loops stays after the last (the smallest) one.
  while (ordered.size() > loops.size()) {
    bool removed = false;
    for (std::size_t i = 0; i < ordered.size() && !removed; ++i)
      for (std::size_t j = i + 1; j < ordered.size(); ++j)
        if (sameLoop(ordered[i], ordered[j])) {
          // The earlier copy goes, the later stays. With outer A, outer B inside it and hole H
          // inside both, the list A, H, B, H has 4 entries for 3 loops; dropping the first H
          // leaves A, B, H.
          ordered.erase(ordered.begin() + std::ptrdiff_t(i));
          removed = true;
          break;
        }
    if (!removed) break;
  }
  loops = std::move(ordered);
  return swapped;
}

void wrTriangulatePlanarFace(wrFaceLoops& faceLoops, std::vector<stTriangle>& triangles,
                             stEdgePool& edgePool) {
  const std::vector<wrFaceLoop>& loops = faceLoops.loops();
  // With an outer loop in front, a group already exists when the first hole is appended.
  if (loops.empty() || loops.front().kind != kOuter) return;
  // Groups: an outer loop and the holes after it.
  std::vector<std::vector<const wrFaceLoop*>> groups;
  for (const wrFaceLoop& loop : loops) {
    if (loop.kind == kOuter)
      groups.emplace_back();
    else if (loop.kind != kHole)
      continue;
    groups.back().push_back(&loop);
  }
  const OdGeTol& tol = OdGeContext::gTol;
  std::vector<std::int32_t> contour;
  std::vector<OdGeTess2::Polygon> polygons;
  for (const std::vector<const wrFaceLoop*>& group : groups) {
    OdGePoint2dArray points;
    std::vector<stNode*> nodes;
    OdGeTess2 tess;
    for (const wrFaceLoop* loop : group) {
      const std::size_t n = cornerCount(*loop);
      contour.clear();
      for (std::size_t i = 0; i < n; ++i) {
        // All contours of a group share one point array, so indices run on from loop to loop: an
        // outer loop of 4 corners takes 0 to 3 and its first hole starts at 4. `nodes` grows in
        // step with `points`.
        contour.push_back(std::int32_t(points.size()));
        points.push_back(loop->nodes[i]->point());
        nodes.push_back(loop->nodes[i]);
      }
      tess.addContour(contour.data(), unsigned(contour.size()));
    }
    tess.setPoints(points);
    polygons.clear();
    // A group that fails to tessellate is passed over; the other groups still get their triangles.
    if (!tess.tessellate(polygons, -1.0)) continue;
    // Points made where loops cross: nodes of their own, evaluated on the plane at output.
    auto nodeOf = [&](std::int32_t index) -> stNode* {
      if (index < 0) return nullptr;
      // Indices beyond the input points mean points added by the tessellator. With 8 input points,
      // index 9 first creates node 8 from added point 0, then node 9 from added point 1. Each is
      // made once, so polygons that share the point share the node.
      while (std::size_t(index) >= nodes.size()) {
        const std::size_t added = nodes.size() - points.size();
        if (added >= tess.addedPoints().size()) return nullptr;
        nodes.push_back(faceLoops.nodePool().newNode(tess.addedPoints()[added], -1));
      }
      return nodes[std::size_t(index)];
    };
    for (const OdGeTess2::Polygon& polygon : polygons) {
      if (polygon.size() < 3) continue;
      stNode* p0 = nodeOf(polygon[0].index);
      // Each polygon is split into a fan around its first corner: five corners give (0,1,2),
      // (0,2,3) and (0,3,4).
      for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        stNode* pi = nodeOf(polygon[i].index);
        stNode* pj = nodeOf(polygon[i + 1].index);
        if (!p0 || !pi || !pj) continue;
        if (!triangleHasArea(p0->point(), pi->point(), pj->point(), tol)) continue;
        // The number is taken after the triangles without area are skipped, so it equals the
        // triangle's index in the array the edges refer to.
        const std::int32_t t = std::int32_t(triangles.size());
        stTriangle triangle;
        triangle.nodes[0] = p0;
        triangle.nodes[1] = pi;
        triangle.nodes[2] = pj;
        triangles.push_back(triangle);
        const std::pair<stNode*, stNode*> sides[3] = {{p0, pi}, {pi, pj}, {pj, p0}};
        for (const auto& [from, to] : sides) {
          // A boundary side finds its existing edge and keeps that edge's kind. An inner side gets
          // its edge from the first triangle, and the neighbour finds the same one.
          stEdge* e = from->findStarEdge(to);
          if (!e) {
            e = edgePool.newEdge();
            e->connect(from, to, 2);
          }
          e->addTriangle(t);
        }
      }
    }
  }
}
