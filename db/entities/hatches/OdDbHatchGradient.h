// Gradient fills of hatches: the gradient kinds, the position of a point within the gradient and
// the colour there, and the shading of a fill area. The picture devices draw each polygon in one
// colour, so a gradient is shaded as many small pieces, each in the gradient's colour at its
// centre: the fill cut into fine bands across the gradient's direction (linear and cylinder) or
// into small square cells (the round kinds).
#pragma once

#include <array>
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdString.h"

enum class OdDbGradientKind {
  kUnknown = 0,
  kSpherical = 1,
  kHemispherical = 2,
  kCurved = 3,
  kLinear = 4,
  kCylinder = 5
};

// The kind a gradient name names; a leading "INV" inverts it.
OdDbGradientKind odDbGradientKindFromName(const OdString& name, bool& inverted);

struct OdDbGradientBox {
  OdGePoint2d low, high;
};

struct OdDbGradientShape {
  OdDbGradientKind kind = OdDbGradientKind::kLinear;
  bool inverted = false;
  double angle = 0.0;  // radians
  double shift = 0.0;
};

// The linear and cylinder gradients run across the box turned by their angle: the extents of
// the box's corners turned about its centre.
OdDbGradientBox odDbGradientTurnedBox(const OdDbGradientBox& box, double angle);

// Where a point lies in the gradient, 0 (first colour) to 1 (second colour). An unknown kind or
// a box without size gives 0.
double odDbGradientParameter(const OdDbGradientBox& box, const OdGePoint2d& point,
                             const OdDbGradientShape& shape);

using OdDbGradientRgb = std::array<OdUInt8, 3>;

// The first two gradient colours as RGB (index colours through the palette). False with fewer
// than two colours.
bool odDbGradientColorsRgb(const std::vector<OdCmColor>& colors, OdDbGradientRgb& first,
                           OdDbGradientRgb& second);

// The colour at position t, each channel rounded with halves going up.
OdCmEntityColor odDbGradientColorAt(double t, const OdDbGradientRgb& first,
                                    const OdDbGradientRgb& second);

// One shaded piece of a gradient fill, in the hatch plane.
struct OdDbGradientPiece {
  std::vector<OdGePoint2d> corners;  // a convex polygon
  OdCmEntityColor color;
  std::size_t triangle = 0;  // the number of the triangle it was cut from
};

// Shades the triangles (three corners each) of a fill area; the gradient's box is the extents
// of the fill. The cells are made coarser where the fill would otherwise be cut into more than
// `maxPieces` pieces; none are made when even one piece per triangle would be too many.
std::vector<OdDbGradientPiece> odDbShadeGradient(const std::vector<OdGePoint2d>& triangles,
                                                 const OdDbGradientShape& shape,
                                                 const OdDbGradientRgb& first,
                                                 const OdDbGradientRgb& second,
                                                 std::size_t maxPieces);
