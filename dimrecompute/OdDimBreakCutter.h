// Cutting a dimension block's lines and arcs where other objects cross them, or between two
// points the user gave: each crossed line or arc is replaced by the pieces that remain, with a
// gap of the break size at every crossing. The drawing read does not bring break data yet, so
// the cutter is given what crosses as plain geometry in world coordinates.
#pragma once

#include <vector>
#include "dimrecompute/OdDimRecomputor.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

// One break of the break data.
struct OdDimBreak {
  enum Kind { kCrossingObject = 0, kTwoPoints = 2 };
  Kind kind = kCrossingObject;
  // Two-point breaks: the points (world) and the index tag of the entity they cut (0 first
  // extension line, 1 second, 3 dimension-line pieces).
  OdGePoint3d first, second;
  int entityIndex = -1;
  // Crossing objects, as straight segments (pairs of points) and circles (centre, radius; full
  // circles), in world coordinates.
  std::vector<OdGePoint3d> segments;
  std::vector<std::pair<OdGePoint3d, double>> circles;
};

// Where the segment p-q meets the segment a-b, in x and y (`tolerance` past either end counts).
bool odDimSegmentsMeet(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& a,
                       const OdGePoint3d& b, double tolerance, OdGePoint3d& at);
// Where the segment p-q meets the circle (in x and y); up to two points, in order from p.
int odDimSegmentMeetsCircle(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& center,
                            double radius, OdGePoint3d at[2]);

class OdDimBreakCutter {
 public:
  // The break size; half of it is left on either side of a crossing.
  void init(double breakSize) { m_halfGap = breakSize * 0.5; }
  // The block's entities with their index tags (-1 for none), and the block-to-world transform.
  void setUp(const OdDimEntityList& entities, const std::vector<int>& indexTags,
             const OdGeMatrix3d& blockToWorld);
  // The entities cut at the breaks, in the order of the input.
  OdDimEntityList cutEntities(const std::vector<OdDimBreak>& breaks);

 private:
  struct Interval {
    int kind =
        1;  // 1 around a point, 2 between two points widened, 3 between two points as they are
    OdGePoint3d first, second;
    double key = 0.0;  // distance from a line's start, or an arc's first angle
    double firstAngle = 0.0, secondAngle = 0.0;
  };
  void addLineInterval(const OdGePoint3d& s, const OdGePoint3d& e, int kind, OdGePoint3d first,
                       OdGePoint3d second);
  void addArcInterval(const OdGePoint3d& center, double radius, double start, double end, int kind,
                      const OdGePoint3d& first, const OdGePoint3d& second);

  double m_halfGap = 0.0;
  double m_tolerance = 1e-10;
  OdGeMatrix3d m_toWorld, m_toBlock;
  OdDimEntityList m_input;
  std::vector<int> m_tags;
  std::vector<Interval> m_intervals;
};
