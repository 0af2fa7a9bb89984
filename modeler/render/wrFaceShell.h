// The last step of shading a face: its triangles, made in the face's (u, v) space, are lifted
// onto the surface and written as one render cache element and one Gi shell, with the face's
// colour under the material, mapper and marker the driver assigned. Every triangle is turned
// to one winding, every mesh edge classified (boundary: visible; between triangles of one
// plane: invisible; across a crease: a silhouette edge) and, for the cache, told which
// triangle lies across it, so that silhouettes can be found in the cache later.
//
// Boundary points come from the shared point array of the drawing, so neighbouring faces meet
// at exactly the same points; interior nodes are evaluated on the surface. Triangles without
// area in (u, v) stay in the cached element (replay and silhouettes see the whole mesh) but are
// left out of the shell drawn now.
#pragma once

#include <cstdint>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/OdBrFace.h"
#include "modeler/render/stGraph.h"
#include "modeler/render/wrGridVertex.h"
#include "modeler/render/wrRenderCache.h"
#include "modeler/render/wrSurface.h"
#include "platform/ge/OdGeArrays.h"

// Triangles of the face's graph (planar and general paths): each side must be a graph edge.
// The triangles are turned to the output winding in place. A null draw object draws nothing
// and leaves the traits alone; a null cache keeps nothing.
void writeFaceShell(OdGiCommonDraw* drawObject, std::vector<stTriangle>& triangles,
                    const OdBrFace& face, wrSurface& adapter, const OdGePoint3dArray& points,
                    wrRenderCache* cache, std::int32_t marker, double areaTol);

// Triangles of the NURBS cell grid: groups (3, a, b, c) of the face list index the vertex
// records; every corner becomes a vertex of its own, and edges are matched by their records.
// Triangles without area in space (not in (u, v): the grid's parameter scale is the surface's)
// are cached but not drawn; areaTol is not read.
void writeGridShell(OdGiCommonDraw* drawObject, std::vector<wrGridVertex> vertexRecords,
                    std::vector<std::int32_t> faceList, const OdBrFace& face, wrSurface& adapter,
                    wrRenderCache* cache, std::int32_t marker, double areaTol);
