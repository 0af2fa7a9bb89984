// The argument and result records of clip-space queries: crossing parameters on lines,
// polylines and curves, the visible intervals they bound, open section chains, and the boxes,
// spheres and prisms that the classifications take.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>
#include "gi/clipengine/ClipLoop.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

namespace ExClip {

// Where a primitive crosses a shape boundary: the segment index (0 for lines, rays and
// curves; for a polyline the segment, the value being the fraction along it) and the value.
struct ClipParam {
  double value = 0.0;
  std::int32_t segment = 0;
  bool entering = false;  // the visible part starts here going forward

  bool isBefore(const ClipParam& o) const {
    return segment < o.segment || (segment == o.segment && value < o.value);
  }
  bool isAfter(const ClipParam& o) const { return o.isBefore(*this); }
};

// Crossings kept in increasing order.
using ClipParamChain = std::vector<ClipParam>;
// Inserts keeping the order; an equal key lands after the existing ones.
void insertSorted(ClipParamChain& chain, const ClipParam& param);

// One visible range; an absent start or end is unbounded on that side.
struct ClipInterval {
  std::optional<ClipParam> start, end;
};
using ClipIntervalList = std::vector<ClipInterval>;

// An open chain of points (a section outline that does not close) with its visible ranges.
struct ClipChain {
  std::vector<OdGePoint3d> points;
  int tag = -1;
  ClipIntervalList intervals;
};
using ClipChainList = std::vector<ClipChain>;

struct ClipExtents {
  OdGePoint3d min, max;
};

// Corners in order: O, O+A, O+A+B, O+B, O+C, O+C+A, O+C+A+B, O+C+B.
struct ClipOrientedBox {
  OdGePoint3d origin;
  OdGeVector3d a, b, c;
  std::array<OdGePoint3d, 8> corners() const;
};

struct ClipSphere {
  OdGePoint3d centre;
  double radius = 0.0;
};

// A rectangle (corners centre-U-V, centre-U+V, centre+U+V, centre+U-V) extruded along the
// axis; shapes narrow the kept axial range, measured along the axis from the centre.
struct ClipPrism {
  OdGePoint3d centre;
  OdGeVector3d axis, u, v;
  bool result = true;  // something of the prism stays
  std::optional<double> min, max;
  std::array<OdGePoint3d, 4> corners() const {
    return {centre - u - v, centre - u + v, centre + u + v, centre + u - v};
  }
};

// Loops wholly inside, wholly outside and cut, accumulated over the shapes of a space.
struct ClipLoopStats {
  std::int32_t inside = 0;
  std::int32_t outside = 0;
  std::int32_t cut = 0;
};

}  // namespace ExClip
