// The boolean polygon clipper in its plainest form: contours with hole flags in, contours with
// hole flags out. Each outer contour of the result is followed by its holes.
#pragma once

#include <vector>
#include "gi/clipengine/PolyClip.h"

namespace ExClip {

struct ClipContour {
  std::vector<PolyPoint> points;
  bool isHole = false;
};

using ClipContourSet = std::vector<ClipContour>;

// Combines two contour sets. Under the even-odd rule the hole flags of the input change
// nothing; under the winding rules each contour is first turned so that outer contours wind
// counter-clockwise and holes clockwise. Outer contours of the result are counter-clockwise,
// holes clockwise. False (and `result` empty) when the clipping failed.
bool clipContours(const ClipContourSet& subject, const ClipContourSet& clip,
                  PolyClipOperation operation, ClipContourSet& result,
                  PolyFillRule fill = PolyFillRule::kEvenOdd);

// The signed area of a contour (positive counter-clockwise, y up).
double contourArea(const std::vector<PolyPoint>& points);

}  // namespace ExClip
