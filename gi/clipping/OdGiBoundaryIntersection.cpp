/*
 * Converts loops to clipper contours, intersects them and groups the flat result into regions. Old
 * regions are dropped first, so a false return leaves the list empty; an empty intersection still
 * gives true.
 */
#include "gi/clipping/OdGiBoundaryIntersection.h"
#include "gi/clipengine/ClipPolygonClipper.h"
#include "platform/kernel/OdError.h"

namespace {

ExClip::ClipContour contourOf(const std::vector<OdGePoint2d>& loop, bool hole) {
  ExClip::ClipContour contour;
  contour.isHole = hole;
  contour.points.reserve(loop.size());
  for (const OdGePoint2d& p : loop) contour.points.push_back({p.x, p.y, 0.0});
  return contour;
}

std::vector<OdGePoint2d> loopOf(const ExClip::ClipContour& contour) {
  std::vector<OdGePoint2d> loop;
  loop.reserve(contour.points.size());
  for (const ExClip::PolyPoint& p : contour.points) loop.emplace_back(p.x, p.y);
  return loop;
}

}  // namespace

bool odGiIntersectWithBoundary(const std::vector<std::vector<OdGePoint2d>>& face,
                               const std::vector<std::vector<OdGePoint2d>>& boundary,
                               std::vector<OdGiClippedRegion>& regions) {
  regions.clear();
  ExClip::ClipContourSet subject, clip, result;
  // Position alone decides the role: of three loops, loop 0 is the outer one and loops 1 and 2 are
  // holes, whatever their winding.
  for (std::size_t i = 0; i < face.size(); ++i) subject.push_back(contourOf(face[i], i > 0));
  for (const std::vector<OdGePoint2d>& loop : boundary) clip.push_back(contourOf(loop, false));
  try {
    if (!ExClip::clipContours(subject, clip, ExClip::PolyClipOperation::kIntersection, result))
      return false;
  } catch (const OdError&) {
    return false;
  }
  // Each outer contour is followed by its holes.
  for (const ExClip::ClipContour& contour : result) {
    // A hole that arrives before any region starts one of its own, because back() on an empty
    // vector is undefined.
    if (!contour.isHole || regions.empty())
      regions.push_back({loopOf(contour), {}});
    else
      regions.back().holes.push_back(loopOf(contour));
  }
  return true;
}
