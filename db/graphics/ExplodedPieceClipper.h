// Cuts the entities an explode made to an outline on the sheet: the part of each piece whose
// projection on the xy plane lies inside the outline's loops (even-odd; a point on an edge is
// inside) is kept. Lines, rays and construction lines are cut exactly; arcs, circles, ellipses
// and splines are cut where sampling finds them crossing the outline (the crossing itself is
// found to full precision) and stay arcs, ellipses and splines; a 3D face that crosses the
// outline gives the inside parts of its visible edges as lines. Pieces of any other kind are
// kept whole when their box touches the inside, else dropped.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "platform/ge/OdGePoint2d.h"

class ExplodedPieceClipper {
 public:
  using Loop = std::vector<OdGePoint2d>;

  // Loops of fewer than three points are ignored; with none left every piece is outside.
  explicit ExplodedPieceClipper(std::vector<Loop> loops);

  // Appends to `out` what is left of `piece` (the piece itself when wholly inside).
  void clip(const OdDbEntity* piece, OdRxObjectPtrArray& out) const;

  bool contains(const OdGePoint2d& point) const { return containsWithin(point, m_tolerance); }

  // Samples along a curve between crossings that sampling looks for; more finds smaller
  // excursions across the outline.
  static constexpr int kCurveSamples = 256;

 private:
  // Inside, or within `tolerance` of an edge. Crossings are narrowed down with no tolerance so
  // that they land on the edge itself.
  bool containsWithin(const OdGePoint2d& point, double tolerance) const;
  struct Interval {
    double from, to;
  };
  // Parameters where the segment a→b (t in 0..1) crosses an edge, unsorted.
  void segmentCrossings(const OdGePoint2d& a, const OdGePoint2d& b, bool unboundedBack,
                        bool unboundedAhead, std::vector<double>& params) const;
  // The inside stretches between consecutive breaks, neighbours merged.
  template <class PointAt>
  std::vector<Interval> insideIntervals(std::vector<double> breaks, PointAt pointAt) const;
  bool boxTouches(const OdGePoint2d& low, const OdGePoint2d& high) const;
  bool boxInside(const OdGePoint2d& low, const OdGePoint2d& high) const;

  void clipLine(const OdDbEntity* piece, const OdGePoint3d& start, const OdGePoint3d& end,
                OdRxObjectPtrArray& out) const;
  void clipUnbounded(const OdDbEntity* piece, const OdGePoint3d& base,
                     const OdGeVector3d& direction, bool bothWays, OdRxObjectPtrArray& out) const;
  void clipCurve(const OdDbEntity* piece, OdRxObjectPtrArray& out) const;
  void clipFace(const OdDbEntity* piece, OdRxObjectPtrArray& out) const;

  std::vector<Loop> m_loops;
  OdGePoint2d m_low, m_high;
  double m_tolerance = 1e-10;
};
