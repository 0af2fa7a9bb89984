// Closed loops of vertices, the engine's form of polygons: a list holds each outer loop
// followed by its holes. A loop caches its plane normal, extents and a point inside it.
#pragma once

#include <cstdint>
#include <vector>
#include "gi/clipengine/ClipVertexAttrs.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

namespace ExClip {

enum ClipLoopFlag : std::uint32_t {
  kClipLoopHole = 0x001,  // belongs to the nearest preceding outer loop
  kClipLoopConvexComputed = 0x002,
  kClipLoopConvex = 0x004,
  kClipLoopSimpleChecked = 0x008,
  kClipLoopSimple = 0x010,
  kClipLoopNormalValid = 0x020,
  kClipLoopExtentsValid = 0x040,
  kClipLoopOrientationComputed = 0x080,
  kClipLoopOrientationNegative = 0x100,
  kClipLoopReversed = 0x200,
  kClipLoopCallerBit = 0x400,  // not inherited by derived loops
  kClipLoopInteriorValid = 0x800,
};

struct ClipLoop {
  std::vector<OdGePoint3d> vertices;
  // Either empty or one record per vertex: within a loop every vertex has attributes or none.
  std::vector<ClipVertexAttrs> attrs;
  int tag = -1;
  std::uint32_t flags = 0;
  OdGeVector3d normal;
  OdGeExtents3d extents{OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20)};
  OdGePoint3d interiorPoint;

  bool hasAttrs() const { return !attrs.empty() && attrs.size() == vertices.size(); }
  // Appends a vertex with its attributes when the loop carries them.
  void append(const OdGePoint3d& point, const ClipVertexAttrs* attributes) {
    vertices.push_back(point);
    if (attributes) attrs.push_back(*attributes);
  }
  bool isHole() const { return (flags & kClipLoopHole) != 0; }
  void setHole(bool hole) { flags = hole ? flags | kClipLoopHole : flags & ~kClipLoopHole; }

  // A new loop without vertices that inherits this loop's header.
  ClipLoop derived() const;
  // Takes the header (tag, every flag, caches) of another loop, keeping the vertices.
  void takeHeader(const ClipLoop& other);

  // Newell's normal, unit length, zero for a loop without area; cached.
  const OdGeVector3d& cachedNormal();
  const OdGeExtents3d& cachedExtents();
  // The midpoint of the first vertex pair two apart that lies inside; the first vertex when
  // none does. Cached.
  const OdGePoint3d& computeInteriorPoint();
  void reverse();
  // The signed area of the loop's x and y (positive counter-clockwise).
  double signedArea2d() const;
};

using ClipLoopList = std::vector<ClipLoop>;

// Fewer than three vertices: not convex; a triangle: convex; otherwise no two consecutive
// corner cross products point against each other.
bool isConvexLoop(const ClipLoop& loop);

// Inside the loop, tested by crossing parity in the loop's plane; no tolerance.
bool pointInLoop(const OdGePoint3d& point, ClipLoop& loop);
// B's interior point, first vertex and middle vertex all inside A.
bool loopInLoop(ClipLoop& a, ClipLoop& b, bool refresh = false);
// The loop's x and y only: 1 inside, 0 outside, -1 within t of its boundary.
int pointInLoop2d(const OdGePoint3d& point, const ClipLoop& loop, double t);

}  // namespace ExClip
