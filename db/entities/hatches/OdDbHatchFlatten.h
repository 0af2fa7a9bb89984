// The boundary of a hatch as line segments in its plane: what the fill, the strokes and the
// checks of the boundary's shape all work on.
#pragma once

#include <cstdint>
#include <vector>
#include "db/entities/hatches/OdDbHatch.h"
#include "gi/simplifier/OdGiHatchStrokes.h"

struct OdDbHatchFlattened {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;  // the type bits of each segment's loop
  std::vector<std::int32_t> loops;   // the index of each segment's loop
};

// Every loop in order, curves cut into chords (finer for longer sweeps, bounded for hostile
// radii). The segments of one loop are consecutive and in boundary order.
OdDbHatchFlattened odDbFlattenHatchLoops(const std::vector<OdDbHatchLoop>& loops);

// The tolerances the fill and the strokes work with: relative to the boundary's size.
OdGeHatchTolerance odDbHatchFillTolerance(const OdDbHatchFlattened& boundary);
