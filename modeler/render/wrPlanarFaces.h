// Planar faces need no parameter grid: once their loops are sorted into outer loops, each
// followed by the holes inside it, the polygon tessellator fills every outer loop with its
// holes in one go, and the triangles are linked into the face's graph so that the shell output
// can tell boundary sides (visible) from the sides between triangles (invisible).
#pragma once

#include <vector>
#include "modeler/render/stGraph.h"
#include "modeler/render/wrFaceLoops.h"

// Sorts the loops by the area of their boxes, largest first, and rebuilds the list as outer
// loops (kind 2), each followed by the holes (kind 1) whose boxes lie strictly inside its box
// (1e-10 to spare); a hole inside nested outer loops stays with the smallest of them. Other
// loops, and holes inside no outer box, are dropped. When the largest loop is not an outer
// loop, the kinds of all loops are swapped first, and the answer is true: the face then runs
// the other way round.
bool wrOrderPlanarLoops(wrFaceLoops& loops);

// Appends the triangles of the ordered loops to `triangles` (in the order the tessellator
// gives them, triangles without area left out) and joins their sides in the graph: a side
// without a graph edge gets a new one of kind 2 (between two triangles of one plane). Nothing
// is appended unless the first loop is an outer loop. Where loops cross, the tessellator's new
// points become nodes without a 3D point.
void wrTriangulatePlanarFace(wrFaceLoops& loops, std::vector<stTriangle>& triangles,
                             stEdgePool& edgePool);
