// The outline of a curved shell for one view direction. A shell that approximates a curved
// surface marks the edges between its facets as silhouette edges: such an edge is drawn only
// where the shape turns away from the viewer across it, so the picture shows the surface's
// outline and not its facets.
//
// While the shell's edges go out, every edge of a drawn face that is not plainly visible is
// noted with its face's normal. Afterwards the noted edges are grouped by their end points
// (vertices that agree within the tolerance count as one, so the seam of a closed surface,
// where the same point is listed twice, joins its two sides), and a group is drawn when it
// bounds one face only, or when two faces along it in turn do not face the same way (one
// towards the viewer, the other away, or either seen edge-on).
#pragma once

#include <cstddef>
#include <vector>
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

class OdGiShellSilhouettes {
 public:
  struct Edge {
    OdInt32 number;  // the shell's edge number
    OdInt32 face;    // the face it belongs to
    OdInt32 from, to;
    OdUInt8 visibility;
    std::size_t normal;  // index into the noted face normals
  };

  // A face whose edges are noted from now on; answers its index for note().
  std::size_t noteFace(const OdGeVector3d& normal);
  void note(const Edge& edge);
  bool anySilhouette() const { return m_anySilhouette; }

  // The edges to draw, in the order they are to be drawn: of each drawn group, its edges from
  // the first silhouette edge on. `vertices` are the shell's, `count` of them.
  std::vector<Edge> outline(const OdGePoint3d* vertices, OdInt32 count, double tolerance,
                            const OdGeVector3d& viewDirection) const;

 private:
  std::vector<OdGeVector3d> m_normals;
  std::vector<Edge> m_edges;
  bool m_anySilhouette = false;
};

// The normal a silhouette test judges a face by: the first non-degenerate
// (P[k + 1] - P[0]) x (P[k] - P[0]) of its outer loop (its sides not parallel within 1e-10),
// zero when every one is degenerate.
OdGeVector3d odGiLoopNormal(const OdGePoint3d* vertices, const OdInt32* loop, OdInt32 count);
