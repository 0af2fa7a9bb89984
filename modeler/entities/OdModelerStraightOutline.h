// What a body of planes and straight edges draws in wireframe, kept in place of its model.
//
// Such a body draws nothing but its edges as two-point polylines (a plane has no isolines of
// its own count), so once they are known the model need not be held for the picture: a drawing
// of thousands of boxes kept thousands of models from the zoom to the display. The edges are
// the model's edge list in order, each from its first vertex to its second, under the first
// body's placement, as the edge drawing gives them; their ends are kept once each (a box's 24
// ends are 8 points). `facesWithoutIsolines` is what tracing the faces' loops for isolines
// reported (a face whose data is broken).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

struct OdModelerStraightOutline {
  std::vector<OdGePoint3d> points;
  std::vector<std::uint32_t> edges;         // two indices into `points` an edge
  std::unique_ptr<OdGeMatrix3d> placement;  // null when none is pushed (the identity)
  int facesWithoutIsolines = 0;

  // From the ends of the edges, two an edge: equal points (to the bit) kept once.
  void setEnds(const std::vector<OdGePoint3d>& ends);
  std::size_t edgeCount() const { return edges.size() / 2; }
};
