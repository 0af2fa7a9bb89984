// One vertex of a grid triangulation (the NURBS cell grid's triangles): its (u, v), whether its
// 3D point is known already (a boundary point the neighbouring face shares) and whether it lies
// on the face's boundary (edges between two boundary corners have no neighbour across them).
// The shell output evaluates the surface at (u, v) when the point is not known.
#pragma once

#include <cstdint>
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"

struct wrGridVertex {
  OdGePoint2d uv;
  std::uint8_t hasPoint = 0;
  std::uint8_t onBoundary = 0;
  // Valid when hasPoint is set.
  OdGePoint3d point;
};
