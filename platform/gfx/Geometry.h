#pragma once

#include <cstdint>

namespace kx::gfx {

// A point in whole pixels; y grows downwards from the top edge of the picture.
struct PointI {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PointI&, const PointI&) = default;
};

// A point with real coordinates in pixels; y grows downwards.
struct PointF {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

// A rectangle given by its top-left corner and its size (a negative size mirrors).
struct RectF {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

}  // namespace kx::gfx
