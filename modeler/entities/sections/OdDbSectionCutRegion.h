// The space a section cuts: which side of it a point lies on, the planes that bound its sides,
// and the splitting of polylines and planar faces along them. The model has no booleans, so a
// cut is made on what the solids draw: their edges and their faceted faces.
#pragma once

#include <cstddef>
#include <vector>
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbSectionCutRegion {
 public:
  enum Kind { kPlane = 1, kBoundary = 2, kVolume = 4 };
  struct Wall {
    OdGePoint3d origin;
    OdGeVector3d normal;  // unit, towards the kept side for a section line
  };

  // A section line (kPlane: at least two vertices, extended past both ends) or a closed
  // boundary (every vertex, heights along `vertical` bounding a volume); false for a line that
  // spans no direction or a degenerate set.
  bool set(Kind kind, const std::vector<OdGePoint3d>& vertices, const OdGeVector3d& vertical,
           bool keepAlongNormal, double bottom, double top);
  // 1 kept, -1 cut away; a point on the surface counts as kept.
  int classify(const OdGePoint3d& point) const;
  // Whether a point of wall `index` lies on the part of its plane that bounds the region.
  bool onWall(const OdGePoint3d& point, size_t index) const;
  const std::vector<Wall>& walls() const { return m_walls; }
  // True once the splits have spent the budget of one cut: what they answer is then incomplete.
  bool overBudget() const { return m_work > kWorkBudget; }
  static constexpr size_t kWorkBudget = size_t(1) << 24;
  double tolerance() const { return m_tolerance; }

  // The runs of a polyline on each side.
  void splitPolyline(const std::vector<OdGePoint3d>& points,
                     std::vector<std::vector<OdGePoint3d>>& kept,
                     std::vector<std::vector<OdGePoint3d>>& removed) const;
  // A planar face (its outline, then its holes) split into the pieces on each side, each piece
  // a list of loops (outline first) of one cell between the walls.
  using Loops = std::vector<std::vector<OdGePoint3d>>;
  void splitFace(const Loops& face, std::vector<Loops>& kept, std::vector<Loops>& removed) const;
  // The segments (pairs of points) where a planar face meets the plane of each wall.
  void cutSegments(const Loops& face, std::vector<std::vector<OdGePoint3d>>& segmentsByWall) const;
  // The pieces of a face lying in the plane of wall `wall` that bound the region.
  std::vector<Loops> partsOnWall(const Loops& face, size_t wall) const;
  // The runs of a polyline in the plane of wall `wall` that bound the region.
  std::vector<std::vector<OdGePoint3d>> runsOnWall(const std::vector<OdGePoint3d>& points,
                                                   size_t wall) const;

 private:
  struct Local {
    double x, y, h;
  };
  Local local(const OdGePoint3d& p) const;
  double signedDistance(const OdGePoint3d& p, size_t wall) const;
  // The face split along every wall but `skip` (none when past the walls).
  std::vector<Loops> splitByWalls(const Loops& face, size_t skip) const;
  // Every crossing of segment a-b with a wall, as parameters in (0, 1), sorted.
  std::vector<double> crossings(const OdGePoint3d& a, const OdGePoint3d& b) const;

  Kind m_kind = kPlane;
  OdGePoint3d m_origin;
  OdGeVector3d m_e1, m_e2, m_vertical;
  std::vector<Local> m_line;  // the section line or the boundary in the local frame
  std::vector<Wall> m_walls;
  std::vector<double> m_sign;  // per segment of a line: +1 or -1, the kept side of its 2D normal
  double m_bottom = 0.0, m_top = 0.0;
  double m_tolerance = 1e-9;
  mutable size_t m_work = 0;
};
