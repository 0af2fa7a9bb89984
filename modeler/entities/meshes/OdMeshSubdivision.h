// Catmull-Clark smoothing of a polygon mesh with creased edges, sharp boundaries and corners,
// as the subdivision mesh draws itself at its smoothing level. Besides the new vertices and
// faces each pass carries the per-face properties (each new face inherits its parent's) and the
// edges that descend from the control edges, so a wire drawing can show the smoothed control
// edges and none of the inner edges the passes create.
//
// Face lists hold each face as its vertex count n followed by n 0-based vertex indices.
#pragma once

#include <cstdint>
#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;

// Edges as parallel arrays: the control edge each descends from (ids count from 1, 0 none), its
// crease (0 smooth, n > 0 sharp for n more passes, < 0 sharp at every pass) and its two vertex
// indices at 2i and 2i + 1.
struct OdMeshEdgeSet {
  std::vector<OdInt32> ids;
  std::vector<double> creases;
  std::vector<OdInt32> pairs;

  std::size_t size() const { return creases.size(); }
  void clear() {
    ids.clear();
    creases.clear();
    pairs.clear();
  }
};

// One entry per face in each non-empty array; an empty array takes no part.
struct OdMeshFaceProperties {
  std::vector<OdCmEntityColor> colors;
  std::vector<OdInt32> markers;
  std::vector<OdDbStub*> materials;
  std::vector<OdUInt32> transparencies;
};

struct OdMeshData {
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faces;
  OdMeshEdgeSet edges;
};

// One pass: `out` is emptied first, the face properties become those of the new faces. Throws
// OdError(eInvalidIndex) on a face list that runs past its end, a face of no vertices, a vertex
// or edge index outside the vertices, or an edge set whose arrays differ in length.
void odSubdivideMeshOnce(const OdMeshData& in, OdMeshData& out, OdMeshFaceProperties& properties);

// `level` passes (1 to 4), each on the result of the one before. Any other level makes no pass
// and leaves `out` as it was. False (with `out` and the properties in no set state) when a pass
// throws.
bool odSmoothMesh(const OdMeshData& in, OdMeshData& out, OdMeshFaceProperties& properties,
                  int level);

// The faces `level` passes make of the face list: every n-gon becomes n quads, every later pass
// makes four of each. Counts what a well-formed list holds; a broken list counts its readable
// part.
std::uint64_t odSmoothedFaceCount(const std::vector<OdInt32>& faces, int level);
