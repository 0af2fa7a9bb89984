// Checks a hatch makes of its boundary before it trusts the shape (its area): a tolerance
// relative to the boundary's size, closure of edge loops, crossings between boundary segments,
// and which loops are filled or holes under the island style.
//
// The segment checks work on the boundary flattened into line segments, listed loop after loop
// (each loop's segments consecutive and in boundary order, the last ending where the first
// starts), with a parallel list of loop indices and a list of each loop's type bits.
#pragma once

#include <cstdint>
#include <vector>
#include "db/entities/hatches/OdDbHatch.h"
#include "gi/simplifier/OdGiHatchStrokes.h"

// Loop bits the checks read beyond the named ones of OdDbHatchLoop.
namespace odDbHatchLoopBits {
constexpr OdInt32 kNotClosed = 0x20;
constexpr OdInt32 kTextIsland = 0x80;
constexpr OdInt32 kDuplicate = 0x100;
}  // namespace odDbHatchLoopBits

// 1e-7 of the diagonal of the box around every vertex (polyline loops) and every edge end
// (edge loops).
double odHatchLoopTolerance(const std::vector<OdDbHatchLoop>& loops);

// Each edge ends where the next starts (the last where the first starts) within `tolerance`;
// an empty list is closed.
bool odHatchEdgeLoopIsClosed(const std::vector<OdDbHatchEdge>& edges, double tolerance);
// Every edge loop with geometry is closed; polyline loops are not tested.
bool odHatchEdgeLoopsAreClosed(const std::vector<OdDbHatchLoop>& loops, double tolerance);

// False when the loops cannot be used: a loop marked not closed, no loop or segment that
// counts, or a loop that crosses itself. `loopsCross` tells whether two different loops cross.
bool odHatchCheckLoopIntersections(const std::vector<OdDbHatchLoop>& loops,
                                   const std::vector<OdGeHatchSegment>& segments,
                                   const std::vector<std::int32_t>& loopOfSegment,
                                   bool& loopsCross);

// Crossings of the upward ray from the start of loop `loop`'s first segment with the other
// loops. Mode 0 counts every loop, 1 only external or outermost ones, 2 only external ones
// (with or without outermost) plus external text boxes. `inTextBox` is set when the ray crosses
// text boxes an odd number of times.
int odHatchCountLoopCrossings(const std::vector<OdGeHatchSegment>& segments,
                              const std::vector<std::int32_t>& loopOfSegment,
                              const std::vector<OdInt32>& loopFlags, int mode, int loop,
                              bool& inTextBox);

// Whether loop `loop` counts under the island style (0 normal, 1 outer, 2 ignore), and if so
// whether it is a hole.
bool odHatchLoopIsFilled(const std::vector<OdGeHatchSegment>& segments,
                         const std::vector<std::int32_t>& loopOfSegment,
                         const std::vector<OdInt32>& loopFlags, int style, int loop, bool& isHole);

// The neighbouring segments of the same loop, wrapping around within it.
std::size_t odHatchPreviousSegment(std::size_t segment,
                                   const std::vector<std::int32_t>& loopOfSegment,
                                   const std::vector<OdGeHatchSegment>& segments);
std::size_t odHatchNextSegment(std::size_t segment, const std::vector<std::int32_t>& loopOfSegment,
                               const std::vector<OdGeHatchSegment>& segments);
