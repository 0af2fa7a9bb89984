// The grid lines of the shaded path cut to a face: the face's loops as boundary segments, the
// lines of constant u and of constant v cut by them, a middle line for a loop that no line
// crosses, and the pieces sorted and cleaned before they become graph edges.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrHatchStrokes.h"
#include "modeler/render/wrMeshSteps.h"

// The segments of every loop with at least two nodes, the closing one included, each with the
// number of its loop among all loops.
std::vector<wrBoundarySegment> wrLoopSegments(const wrFaceLoops& loops);

// Sorts one direction's pieces by their line's value (ties by their lower end) and drops
// pieces without length and repeats of the piece kept before.
void wrSortGridPieces(std::vector<wrStroke>& pieces, int direction);

// One face's grid: the line values of each direction, whether each direction's pieces are
// handed on, and the extra middle lines of loops that no line crosses.
struct wrGridLines {
  std::vector<double> values[2];
  bool handOn[2] = {false, false};
  std::vector<double> extra[2];
  // Extra lines are cut only in a direction with lines (the lattice), or always (knots).
  bool extrasNeedLines = true;

  // The extra middle lines of every loop (a face with a counter-clockwise loop only); `nearest`
  // says whether a line near the middle is looked for among the values (knots) or on the
  // lattice of start and step.
  void addExtraLines(const wrFaceLoops& loops, const double start[2], const double step[2],
                     bool onLattice);
  // Cuts everything and hands the pieces to the line groups and the ends, u first.
  void cut(wrFaceLoops& loops, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
           wrIsolineEnds& ends) const;
};
