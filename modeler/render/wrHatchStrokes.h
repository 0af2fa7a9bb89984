// Cutting parallel lines by a closed boundary: the pieces of the lines u = const (sweep along
// u) or v = const that lie inside the boundary by the even-odd rule, with the numbers of the
// boundary segments at their two ends. Isolines of faces and the parameter grid of the shaded
// path are such pieces.
#pragma once

#include <cstdint>
#include <vector>
#include "platform/ge/OdGePoint2d.h"

struct wrBoundarySegment {
  OdGePoint2d start, end;
  std::int32_t loop = 0;
};

struct wrStroke {
  OdGePoint2d start, end;
  std::int32_t startSegment = -1, endSegment = -1;
};

// The most lines one cut makes; a lattice from a hostile drawing stops there.
inline constexpr std::size_t kMaxStrokeLines = 100000;

// The values offset + k * step within [lo, hi], ascending; none for a step that is not
// positive or finite.
std::vector<double> wrEqualStepValues(double offset, double step, double lo, double hi);

// direction 0: lines of constant u, each stroke running along v from its lower end; 1: lines
// of constant v, running along u.
void wrCutLines(const std::vector<wrBoundarySegment>& boundary, const std::vector<double>& values,
                int direction, std::vector<wrStroke>& strokes);
