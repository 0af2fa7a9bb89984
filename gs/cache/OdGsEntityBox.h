// The box a list keeps of an entity's extents: single precision, rounded outward, so that it
// still holds every point of the entity. What it serves (culling, a list's merged extents, the
// test whether a view holds the whole list) only needs a box around the entity.
#pragma once

#include "platform/ge/OdGeExtents3d.h"

class OdGiDrawable;

struct OdGsEntityBox {
  enum Kind { kNone, kBounded, kUnbounded };
  // kNone: the drawable has no valid extents; kUnbounded: some coordinate lies outside
  // (-1e10, 1e10), beyond what the box is kept for (`exact` holds it as it came).
  Kind kind = kNone;
  float box[6] = {0, 0, 0, 0, 0, 0};
  OdGeExtents3d exact;

  // The drawable's extents, as a list node keeps them.
  static OdGsEntityBox of(const OdGiDrawable& drawable);
  // Extents measured otherwise, kept as the drawable's would be.
  static OdGsEntityBox ofExtents(const OdGeExtents3d& extents);
  // The rounded box as extents (kBounded only).
  OdGeExtents3d extents() const;
};
