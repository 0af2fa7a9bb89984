// The prism that an orthogonal clipper keeps, in the forms its clipping needs: a boundary in
// the xy plane (two corners of a rectangle, or a polygon) with an optional lower and upper z
// bound, and the routines that clip polylines, construction lines and rays against it and tell
// whether a point lies inside. Results are reported through clip reactors, so that the same
// clipping serves drawing (a reactor that emits polylines) and classification (one that emits
// nothing).
#pragma once

#include <vector>
#include "gi/OdGiConveyorGeometry.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

namespace OdGiClip {

constexpr double kNoLowerZ = -1.7976931348623157e308;
constexpr double kNoUpperZ = 1.7976931348623157e308;

// One vertex of a ring: the next vertex (the last leads back to the first) and its point.
struct VertexNode {
  const VertexNode* next = nullptr;
  const OdGePoint2d* point = nullptr;
};
using Ring = std::vector<VertexNode>;

// Receives each crossing of a line with the boundary as it is found.
class Intersections {
 public:
  virtual ~Intersections() = default;
  // `param` along the line; `edge` and `fraction` locate it on the boundary; `at` is the vertex
  // where it was found.
  virtual void addIntersection(double param, int edge, double fraction, const VertexNode* at) = 0;
};

// What clipping reports: pieces made of points (with the index of the polyline segment each
// lies on), ended by endPiece, or a single point.
class Reactor {
 public:
  virtual ~Reactor() = default;
  // The point with z = 0 and no vertex index.
  virtual void addPoint2d(const OdGePoint2d& point) {
    addPoint(OdGePoint3d(point.x, point.y, 0.0), -1);
  }
  virtual void addPoint(const OdGePoint3d& point, OdInt32 vertexIndex) = 0;
  virtual void endPiece() = 0;
  virtual void reserved(void*) {}
  virtual void singlePoint(const OdGePoint3d& point, OdInt32 vertexIndex) = 0;
};

class Environment : public Intersections {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // A boundary of one point raises OdError 5 and changes nothing; none removes the xy clipping.
  // Two points are the opposite corners of a rectangle. `tolerance` is relative to the size of
  // the coordinates.
  void setBoundary(const OdGePoint2dArray& points, double lowerZ, double upperZ,
                   double tolerance = 1e-10);
  void setBoundary(OdUInt32 count, const OdGePoint2d* points, double lowerZ, double upperZ,
                   double tolerance = 1e-10);

  // Narrows [t0, t1] of start + t * direction to the z bounds; false when nothing is left.
  bool clipSegmentZ(const OdGePoint3d& start, const OdGeVector3d& direction, double& t0,
                    double& t1) const;
  // Strictly between the bounds that are on.
  bool zInRange(double z) const;
  bool containsPoint2d(const OdGePoint2d& point);
  bool containsPointByCrossings(const OdGePoint2d& point);
  // Reports through addIntersection every crossing of point + t * direction with the ring for
  // t in [a, b); each true crossing once, also through vertices and along edges.
  void collectCrossings(const OdGePoint2d& point, const OdGeVector2d& direction, double a, double b,
                        const Ring& ring);
  // For construction lines and rays: -1 nothing inside, -2 the whole narrowed range is inside,
  // else the number of crossings collected (crossings()).
  int classifyLine(const OdGePoint3d& start, const OdGeVector3d& direction, double& t0, double& t1);
  // 1 the polyline lies inside and was reported as one piece, 0 it was cut, 2 nothing is inside.
  int clipPolyline(const Ring& ring, OdInt32 count, const OdGePoint3d* points, Reactor& reactor);

  void addIntersection(double param, int edge, double fraction, const VertexNode* at) override;

  const Ring& counterClockwise() const { return m_ccw; }
  const Ring& clockwise() const { return m_cw; }
  const std::vector<double>& crossings() const { return m_crossings; }
  double lowerZ() const { return m_lowerZ; }
  double upperZ() const { return m_upperZ; }
  double xyTolerance() const { return m_xyTolerance; }
  double zTolerance() const { return m_zTolerance; }
  bool isRectangle() const { return m_points.size() == 2; }

 private:
  bool clipRectangle(const OdGePoint3d& start, const OdGeVector3d& direction, double& t0,
                     double& t1) const;
  static void link(Ring& ring);

  OdGePoint2dArray m_points;
  OdGePoint2d m_corners[2];
  double m_lowerZ = kNoLowerZ;
  double m_upperZ = kNoUpperZ;
  double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
  double m_width = 1.0, m_height = 1.0;
  double m_tolerance = 1e-10;
  double m_xyTolerance = 1e-10;
  double m_zTolerance = 0.0;
  Ring m_ccw;
  Ring m_cw;
  std::vector<double> m_crossings;
};

}  // namespace OdGiClip

// The first element of the sorted range not less than `value`.
const double* odGiLowerBound(const double* first, const double* last, double value);

// Clips the range [tmin, tmax] of p0 + t * d against one bound along one axis (the upper bound
// when `upper`); false when nothing is left.
bool odGiClipParamRange(double p0, double d, double bound, bool upper, double& tmin, double& tmax,
                        double tol);

// The parameters where the line p + t * d meets the edge a + s * (b - a); false when they are
// parallel.
bool odGiLineEdgeIntersection(const OdGePoint2d& p, const OdGeVector2d& d, const OdGePoint2d& a,
                              const OdGePoint2d& b, double& t, double& s);

// A reactor that reports nothing: clipping for its answer alone.
class EmptyClipReactor : public OdGiClip::Reactor {
 public:
  void addPoint(const OdGePoint3d&, OdInt32) override {}
  void endPiece() override {}
  void singlePoint(const OdGePoint3d& point, OdInt32 vertexIndex) override {
    addPoint(point, vertexIndex);
    endPiece();
  }
};

// What a drawing reactor sends its pieces with.
class BaseClipReactor {
 public:
  BaseClipReactor(OdGiConveyorGeometry& destination, OdGePoint3dArray& buffer,
                  const OdGeVector3d* normal, const OdGeVector3d* extrusion, OdInt32 baseMarker)
      : m_destination(&destination),
        m_buffer(&buffer),
        m_normal(normal),
        m_extrusion(extrusion),
        m_baseMarker(baseMarker) {}

 protected:
  OdGiConveyorGeometry* m_destination;
  OdGePoint3dArray* m_buffer;  // the caller's, reused between pieces
  const OdGeVector3d* m_normal;
  const OdGeVector3d* m_extrusion;
  OdInt32 m_firstIndex = -1;
  OdInt32 m_baseMarker;  // -1 when the geometry carries none
};

// Draws each piece as a polyline whose marker is the base marker plus the index of its first
// vertex.
class PolylineClipReactor : public BaseClipReactor, public OdGiClip::Reactor {
 public:
  using BaseClipReactor::BaseClipReactor;
  void addPoint(const OdGePoint3d& point, OdInt32 vertexIndex) override;
  void endPiece() override;
  void singlePoint(const OdGePoint3d& point, OdInt32 vertexIndex) override;
};

// The same with every point moved to one z.
class PolylineClipReactorMoveZ : public PolylineClipReactor {
 public:
  PolylineClipReactorMoveZ(OdGiConveyorGeometry& destination, OdGePoint3dArray& buffer,
                           const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                           OdInt32 baseMarker, double z)
      : PolylineClipReactor(destination, buffer, normal, extrusion, baseMarker), m_z(z) {}
  void addPoint(const OdGePoint3d& point, OdInt32 vertexIndex) override;

 private:
  double m_z;
};
