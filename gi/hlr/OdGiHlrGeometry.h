// The geometry of hidden-line removal, free of the conveyor: triangles with their boxes, the
// box tree that finds the triangles near a segment, the test of one segment against one
// triangle, and the interval lists (parameters along a segment) of hidden and visible parts.
#pragma once

#include <cstdint>
#include <vector>
#include "platform/ge/OdGePoint3d.h"

namespace OdGiHlr {

struct Triangle {
  OdGePoint3d v[3];
  double lo[3], hi[3];  // smallest and largest x, y, z
  explicit Triangle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c);
};

struct Box {
  double lo[3], hi[3];
};

// Triangles in a tree of boxes. A query visits the triangles whose box overlaps the segment's
// box in x and y (within `tol`) and that are not wholly behind it.
class TriangleTree {
 public:
  void build(const std::vector<Triangle>* triangles);
  // Appends to `found` the indices of the candidate triangles. `work` counts the tree nodes
  // and triangles looked at.
  void query(const Box& segment, double tol, bool zInverted, std::vector<std::uint32_t>& found,
             std::uint64_t& work) const;
  bool empty() const { return m_nodes.empty(); }
  // The box of every triangle; false when there is none.
  bool extents(Box& box) const;

 private:
  struct Node {
    Box box;
    std::uint32_t first = 0, count = 0;  // a leaf's range of m_order
    std::uint32_t left = 0, right = 0;   // an inner node's children
  };
  std::uint32_t buildRange(std::uint32_t first, std::uint32_t count);
  const std::vector<Triangle>* m_triangles = nullptr;
  std::vector<std::uint32_t> m_order;
  std::vector<Node> m_nodes;
};

// Result of a segment tested against a triangle.
enum class Cover { kWhole = 0, kPart = 1, kNone = 2 };

struct SegmentTest {
  Cover cover = Cover::kNone;
  double tIn = 0.0, tOut = 0.0;  // the covered parameters when kPart (may reach beyond [0, 1])
  bool onEdge = false;           // the segment runs along an edge of the triangle
};

// `eps` the base tolerance, `zTol` the depth tolerance.
SegmentTest segmentVersusTriangle(const OdGePoint3d& s, const OdGePoint3d& e, const Triangle& t,
                                  double eps, double zTol, bool zInverted);

// A point (a segment too short to have a direction) hidden by the triangle.
bool pointHiddenBy(const OdGePoint3d& p, const Triangle& t, double eps, double zTol,
                   bool zInverted);

// Sorted disjoint parameter intervals along a segment.
class Intervals {
 public:
  struct Span {
    double a, b;
  };
  void clear() { m_spans.clear(); }
  bool empty() const { return m_spans.empty(); }
  // Adds [a, b], joining intervals that meet or lie within eps of each other.
  void merge(double a, double b, double eps);
  // True when the first interval covers [0, 1] within eps.
  bool coversUnit(double eps) const;
  // The gaps of [0, 1] longer than eps that no interval covers.
  Intervals complementInUnit(double eps) const;
  const std::vector<Span>& spans() const { return m_spans; }

 private:
  std::vector<Span> m_spans;
};

// Appends to `pairs` the pieces of the segment s..e that `hidden` leaves uncovered, as point
// pairs; a piece shorter than eps in parameter is dropped.
void appendUncovered(const OdGePoint3d& s, const OdGePoint3d& e, const Intervals& hidden,
                     double eps, std::vector<OdGePoint3d>& pairs);

}  // namespace OdGiHlr
