// The clip of a DWFx element cut into what the element hands the sink: stroked polylines and
// filled contours are cut to the bounds of the clip (in logical coordinates). A clip that is
// not a rectangle is taken by its bounds.
#pragma once

#include <span>
#include <vector>
#include "dwfimport/W2dTypes.h"

namespace TD_DWF_IMPORT {

struct XamlClipBox {
  double minX, minY, maxX, maxY;
  bool contains(const W2dPoint& p) const {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
  }
  // The whole plane: nothing is cut.
  bool unbounded() const;
};

// The runs of the polyline that lie inside the box, each of two points or more.
std::vector<std::vector<W2dPoint>> xamlClipPolyline(std::span<const W2dPoint> points,
                                                    const XamlClipBox& box);

// The closed contour cut to the box; fewer than three points when nothing of it is left.
std::vector<W2dPoint> xamlClipContour(std::span<const W2dPoint> points, const XamlClipBox& box);

}  // namespace TD_DWF_IMPORT
