#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint2d.h"

// Polygon tessellator: fills a set of contours over indexed 2D points with triangles.
//
// The contours are outer boundaries and holes given together; which areas are filled follows
// the winding rule (even-odd by default, so a hole needs no particular orientation and an
// island inside a hole is filled again). Contours may touch, overlap and cross themselves or
// each other: where edges cross, a new point is made; new points are numbered after the
// caller's points and can be read with addedPoints().
//
// Usage:
//   OdGeTess2 tess;
//   tess.setPoints(points);
//   tess.addContour({0, 1, 2, 3});   // outer
//   tess.addContour({4, 5, 6, 7});   // hole
//   std::vector<OdGeTess2::Triangle> triangles;
//   tess.triangulate(triangles);
class OdGeTess2 {
 public:
  // One vertex of a contour or of a result: the index of its point and a caller's value
  // carried through unchanged (-1 for points the tessellator made).
  struct Vertex {
    std::int32_t index = -1;
    std::int32_t tag = -1;
  };

  class Contour {
   public:
    explicit Contour(int flags = 0) : m_flags(flags) {}
    Contour& addVertex(std::int32_t index, std::int32_t tag = -1) {
      m_vertices.push_back({index, tag});
      return *this;
    }
    const std::vector<Vertex>& vertices() const { return m_vertices; }
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }

   private:
    std::vector<Vertex> m_vertices;
    int m_flags;
  };

  // Counter-clockwise triangle (the orientation of the plane's x and y axes).
  struct Triangle {
    Vertex v[3];
  };
  using Polygon = std::vector<Vertex>;

  enum WindingRule { kEvenOdd, kNonZero, kPositive, kNegative, kAbsGeqTwo };

  OdGeTess2() = default;
  // Room hints for the vertices and contour entries a run will hold.
  OdGeTess2(unsigned vertexHint, unsigned contourHint);

  void setPoints(const OdGePoint2d* points, unsigned count);
  void setPoints(const OdGePoint2dArray& points) { setPoints(points.getPtr(), points.length()); }
  unsigned pointCount() const { return static_cast<unsigned>(m_points.size()); }
  // The point of a result index: a caller's point or one the tessellator added. (A crossing
  // found again at a point already there is merged into it; its entry stays, unused.)
  OdGePoint2d point(std::int32_t index) const;
  const std::vector<OdGePoint2d>& addedPoints() const { return m_added; }

  Contour& newContour(int flags = 0);
  Contour& addContour(std::initializer_list<std::int32_t> indices, int flags = 0);
  Contour& addContour(const std::int32_t* indices, unsigned count, int flags = 0);
  const std::deque<Contour>& contours() const { return m_contours; }
  void clearContours();

  void setWindingRule(WindingRule rule) { m_rule = rule; }
  WindingRule windingRule() const { return m_rule; }

  // Triangulates the contours. `tolerance` is the distance within which vertices count as
  // one; a value that is not positive means 1e-9 of the contours' size. Indices outside the
  // points, NaN or infinite coordinates and contours with fewer than three distinct vertices
  // are ignored. Returns false only when the engine failed; the output is then empty.
  bool triangulate(std::vector<Triangle>& triangles, double tolerance = -1.0);
  // The same, with each triangle as a three-vertex polygon.
  bool tessellate(std::vector<Polygon>& polygons, double tolerance = -1.0);

 private:
  void cleanUp(std::vector<Triangle>& triangles, const std::vector<std::vector<Vertex>>& rings, double tol,
               double mergeRadius) const;

  std::vector<OdGePoint2d> m_points;
  std::vector<OdGePoint2d> m_added;
  std::deque<Contour> m_contours;
  WindingRule m_rule = kEvenOdd;
  unsigned m_vertexHint = 0;
};

// Fills a set of loops the way a hatch style asks and writes the result as a shell face list.
// `points` holds all loops one after another, `counts` the number of points of each loop.
// Styles: 0 normal (areas alternate: even-odd), 1 outer (only the area between the outermost
// loops and the loops directly inside them), 2 ignore (everything inside the outermost loops).
// `vertices` receives the points the faces use (the input points, then any crossing points),
// `faceList` "3, a, b, c" per triangle. False when the counts do not fit the points or the
// tessellation failed.
bool odgePolygonSetToFaceList(const OdGePoint2dArray& points, const OdInt32Array& counts, int style,
                              OdGePoint2dArray& vertices, OdInt32Array& faceList, double tolerance = -1.0);
