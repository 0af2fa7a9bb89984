// The general shaded path of a curved face: the face's grid lines (cut to the face as graph
// edges, lines of constant u and of constant v) are made to cross in grid nodes, their loose
// ends are joined to the boundary, and every cell of the resulting planar graph is walked and
// triangulated in (u, v); triangles that meet across a seam learn of each other through the
// seam links. The result is the face's triangle array over graph nodes, whose edges carry the
// triangle numbers on either side: what the shell output lifts onto the surface.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/stGraph.h"
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrMeshSteps.h"

// Row i, column j: the node where u-line i meets v-line j; null where they do not meet.
using wrParamGridNodes = std::vector<std::vector<stNode*>>;

// Grids with more crossings than this are refused: a lattice that fine is broken data.
inline constexpr std::size_t kMaxGridCrossings = 4000000;

// Splits the lines at their crossings and joins their loose ends to the boundary; false (the
// graph untouched) when the grid would have more than kMaxGridCrossings entries.
bool wrBuildParamGrid(wrParamGridNodes& grid, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
                      wrIsolineEnds& lineEnds, stEdgePool& edgePool, stNodePool& nodePool,
                      const wrFaceLoops& faceLoops);

// Walks every cell from the grid nodes and the loop nodes and triangulates each one into
// `triangles`. The outer sides of the boundary edges must be marked walked first.
void wrTriangulateCells(const wrParamGridNodes& grid, const wrFaceLoops& faceLoops,
                        std::vector<stTriangle>& triangles, stEdgePool& edgePool);

// The cells around one node not walked yet, each as a polygon of its nodes in walking order.
void wrWalkCell(stNode* node, std::vector<wrFaceLoop>& cellPolygons);

// Triangles on the two sides of a seam: the two copies of a seam edge get the same pair.
void wrLinkSeamTriangles(std::vector<stTriangle>& triangles);

// The whole general path for a face whose loops are prepared (closed, cleaned, with their
// boundary edges) and subdivided to the lattice: the adapter's grid lines, the grid, the
// outer sides marked, the cells triangulated and the seam triangles linked. False when the
// grid is refused; `triangles` then stays empty.
bool wrTriangulateOverGrid(wrFaceLoops& loops, std::vector<stTriangle>& triangles);
