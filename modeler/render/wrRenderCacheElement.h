// One tessellated face as the render cache keeps it: the shell's vertices and normals in the
// B-rep's own coordinates, its triangles and the triangle across each of their edges in compact
// storage, one visibility per edge, and the colour, material, mapper and selection marker it
// was drawn with. Enough to draw the face again without the B-rep, and to find the face's
// silhouette edges for any view.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/materials/OdGiMapper.h"
#include "modeler/render/wrCompactStorage.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbStub;

// Arrays one replay reuses for every element it draws, so that drawing a cache allocates once
// for its largest element rather than once per face.
struct wrReplayScratch {
  std::vector<std::uint8_t> edgeBytes;
  std::vector<OdInt32> faceList;
  std::vector<OdGeVector3d> faceNormals;
  std::vector<std::uint8_t> faceVisibility;
};

// Edge e of triangle t has the running number 3t + e and runs from corner e to corner e + 1
// (corner 2 to corner 0); the edge flags and the neighbours are indexed by that number.
struct wrRenderCacheElement {
  // 1 visible, 0 hidden.
  std::uint32_t visible = 1;
  // One per triangle, or exactly one shared by every triangle of a planar face; empty until
  // computed.
  std::vector<OdGeVector3d> triangleNormals;
  std::vector<OdGePoint3d> vertices;
  // One per vertex; empty for planar faces.
  std::vector<OdGeVector3d> vertexNormals;
  // Three vertex numbers per triangle.
  wrIndexStorage triangles;
  // Per edge: the 1-based number of the triangle on its other side, 0 for none.
  wrIndexStorage neighbours;
  // Per edge: 0 invisible, 1 visible, 2 silhouette.
  wrEdgeFlagStorage edgeFlags;
  // The face's selection marker.
  OdInt32 marker = -1;
  OdCmEntityColor color{OdCmEntityColor::kNone};
  // The mapper and material in force when the face was written; none without a draw object.
  std::optional<OdGiMapper> mapper;
  OdDbStub* material = nullptr;

  std::size_t triangleCount() const { return triangles.entryCount() / 3; }

  // Stores the vertex numbers, three per triangle, at the width the vertex count needs.
  void packTriangles(const std::vector<std::uint32_t>& indices);
  // Stores the neighbour of every edge, at the width the edge count needs.
  void packNeighbours(const std::vector<std::uint32_t>& values);
  void packEdgeFlags(const std::vector<std::uint8_t>& visibilities) {
    edgeFlags.pack(visibilities);
  }

  std::uint8_t edgeFlag(std::size_t edge) const { return edgeFlags.flag(edge); }
  void unpackEdgeFlags(std::vector<std::uint8_t>& out) const { edgeFlags.unpack(out); }
  // The Gi shell face list: 3 and the three vertex numbers of every triangle. Unchanged when no
  // triangles were ever stored.
  void expandFaceList(std::vector<OdInt32>& out) const;
  // Fills the triangle normals unless there are some: unit(P1 - P2) x unit(P3 - P2), pointing to
  // the side from which the corners run clockwise, its length the sine of the angle at P2 (the
  // zero vector when two corners coincide), negated with `reverse`. A vertex number beyond the
  // vertices raises OdError_InvalidIndex.
  void computeTriangleNormals(bool reverse);
  // The one normal of a planar face.
  void setPlaneNormal(const OdGeVector3d& normal);
  // Removes the listed triangles (strictly ascending numbers) with their normals (a shared
  // plane normal stays), their three bytes of `edgeVisibility` and, with `withNeighbours`, their
  // neighbour entries, renumbering the others (an entry naming a removed triangle becomes 0);
  // vertices stay. A list that is not ascending or runs past the arrays raises
  // OdError_InvalidIndex and changes nothing.
  void removeDegenerateTriangles(bool withNeighbours, std::vector<std::uint8_t>& edgeVisibility,
                                 const std::vector<std::uint32_t>& list);
  // Cuts every array to its length.
  void shrink();
  // Draws the element as one shell on the draw object's geometry, with the traits in force.
  void replay(OdGiCommonDraw& drawObject, wrReplayScratch& scratch) const;
};
