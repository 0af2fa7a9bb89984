// The volume a clipping node keeps: a boundary polygon in the xy plane extruded along z, cut by
// an optional lower and upper z bound. Pure geometry, shared by the nodes that clip against it:
// classifying points and boxes, cutting polylines into the runs that lie inside and cutting
// planar faces by the z bounds.
#pragma once

#include <vector>
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"

class OdGiClipPrism {
 public:
  static constexpr double kNoLowerZ = -1.7976931348623157e308;
  static constexpr double kNoUpperZ = 1.7976931348623157e308;

  // Two points stand for the axis-aligned rectangle with those opposite corners; a boundary of
  // one point is refused with OdError 5; none leaves xy unrestricted. Points that are not finite
  // are refused the same way.
  void setBoundary(const OdGePoint2d* points, unsigned count);
  // A boundary of several loops, inside by the even-odd rule (an outline with holes). Loops of
  // fewer than three points are refused with OdError 5.
  void setBoundaryLoops(std::vector<std::vector<OdGePoint2d>> loops);
  void setZBounds(bool clipLower, double lowerZ, bool clipUpper, double upperZ);

  const std::vector<std::vector<OdGePoint2d>>& loops() const { return m_loops; }
  bool hasBoundary() const { return !m_loops.empty(); }
  bool clipsLower() const { return m_lowerZ > kNoLowerZ; }
  bool clipsUpper() const { return m_upperZ < kNoUpperZ; }
  double lowerZ() const { return m_lowerZ; }
  double upperZ() const { return m_upperZ; }
  bool isActive() const { return hasBoundary() || clipsLower() || clipsUpper(); }
  // The box of the boundary (invalid without one).
  const OdGeExtents3d& boundaryBox() const { return m_box; }
  // The boundary is an axis-aligned rectangle: a box test decides exactly.
  bool isRectangle() const { return m_rectangle; }

  bool containsXY(const OdGePoint2d& point) const;
  // The box lies inside the boundary in xy: its corners are inside and no boundary edge enters
  // it (a slit or notch of the boundary can pass between the corners).
  bool containsBoxXY(const OdGeExtents3d& box) const;
  bool containsZ(double z) const {
    return z >= m_lowerZ - m_tolerance && z <= m_upperZ + m_tolerance;
  }
  bool contains(const OdGePoint3d& point) const {
    return containsZ(point.z) && containsXY(OdGePoint2d(point.x, point.y));
  }

  // The pieces of an open polyline that lie inside, in order; a closed run stays one piece
  // when its first and last points are inside (the caller closes it by repeating the start).
  using Run = std::vector<OdGePoint3d>;
  void clipPolyline(const OdGePoint3d* points, int count, std::vector<Run>& runs) const;
  // The face cut by the two z bounds (a planar loop; empty when nothing is left).
  Run cutByZBounds(const OdGePoint3d* points, int count) const;

  double tolerance() const { return m_tolerance; }

 private:
  void segmentCrossings(const OdGePoint3d& a, const OdGePoint3d& b,
                        std::vector<double>& params) const;
  void measureBoundary();
  // Calls edge(a, b) for every edge of every loop; stops early when it answers false.
  template <class Edge>
  bool allEdges(const Edge& edge) const;

  std::vector<std::vector<OdGePoint2d>> m_loops;
  OdGeExtents3d m_box;
  double m_lowerZ = kNoLowerZ;
  double m_upperZ = kNoUpperZ;
  double m_tolerance = 1e-10;
  bool m_rectangle = false;
};
