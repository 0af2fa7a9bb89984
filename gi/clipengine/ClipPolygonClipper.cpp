/*
 * Feeds both contour sets as paths to a fresh clipper, runs one operation into a tree and flattens
 * that into flagged contours. The sign from contourArea decides which inputs are reversed first.
 */
#include "gi/clipengine/ClipPolygonClipper.h"
#include <algorithm>

namespace ExClip {

double contourArea(const std::vector<PolyPoint>& points) {
  double a = 0.0;
  const std::size_t n = points.size();
  // j trails i and starts at the last point, closing the contour: the square (0,0), (1,0), (1,1),
  // (0,1) sums to 2, area 1.
  for (std::size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++)
    a += points[j].x * points[i].y - points[i].x * points[j].y;
  return a * 0.5;
}

namespace {

void addContours(PolyClip& clipper, const ClipContourSet& set, PolyPathRole role,
                 PolyFillRule fill) {
  for (const ClipContour& c : set) {
    // An outer contour of area -4 winds clockwise, fails this test and goes in reversed.
    if (fill == PolyFillRule::kEvenOdd || (contourArea(c.points) < 0) == c.isHole) {
      clipper.addPath(c.points, role, true);
      continue;
    }
    std::vector<PolyPoint> turned(c.points.rbegin(), c.points.rend());
    clipper.addPath(turned, role, true);
  }
}

}  // namespace

bool clipContours(const ClipContourSet& subject, const ClipContourSet& clip,
                  PolyClipOperation operation, ClipContourSet& result, PolyFillRule fill) {
  result.clear();
  PolyClip clipper(PolyClip::kAutoTolerance);
  addContours(clipper, subject, PolyPathRole::kSubject, fill);
  addContours(clipper, clip, PolyPathRole::kClip, fill);
  PolyTree tree;
  if (!clipper.execute(operation, tree, fill, fill)) return false;
  for (const PolyNode* node : tree.collectContours())
    result.push_back({node->contour(), node->isHole()});
  return true;
}

}  // namespace ExClip
