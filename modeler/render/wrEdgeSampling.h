// How the edges of a B-rep are sampled for shaded faces and for the loops of wire drawing:
// how many samples an edge gets and at which parameters of its curve, whether any face around
// an edge limits its grid step, and the width tolerance of a loop, a fraction of the narrowest
// gap between its edges, which keeps point inversion from jumping across a thin face.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrFaceTable.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeCurve3d.h"

// The parameters of the edge's samples over [t0, t1] appended to params, their points to
// points and the points' indices to pointIndex. faces (may be null) tells whether a face around
// the edge limits its step; context is handed to the adapters' step queries.
void sampleEdge(const wrRenderSettings& settings, const OdBrEdge& edge, const OdGeCurve3d& curve,
                OdGeDoubleArray& params, std::vector<std::int32_t>& pointIndex, double t0,
                double t1, const wrFaceTable* faces, const wrIsolineRequest* context,
                OdGePoint3dArray& points);

// True when no face in the table that uses the edge has a grid step limit.
bool noSteppedFaceAround(const OdBrEdge& edge, const wrFaceTable& faces,
                         const wrIsolineRequest* context);

// The width tolerance of the loop under the traverser (which it restarts), only for loops of
// NURBS-like faces with more than three edges with curves; false and gap 0 otherwise.
bool loopWidthTolerance(OdBrLoopEdgeTraverser& coedges, double& gap);
