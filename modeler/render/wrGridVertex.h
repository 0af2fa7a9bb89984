// One corner of the NURBS cell grid's triangles: its (u, v), whether its 3D point is known
// already (a boundary point the neighbouring face shares) and whether it lies on the face's
// boundary (edges between two boundary corners have no neighbour across them).
#pragma once

#include <cstdint>
#include "platform/ge/OdGePoint3d.h"

struct wrGridVertex {
  double u = 0.0;
  double v = 0.0;
  std::uint8_t hasPoint = 0;
  std::uint8_t onBoundary = 0;
  // Valid when hasPoint is set.
  OdGePoint3d point;
};
