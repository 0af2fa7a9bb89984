#include "db/entities/blockrefs/OdDbBlockReferenceClipExtents.h"
#include <algorithm>
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "gi/OdGiClipBoundary.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {

struct Footprint {
  OdGeExtents3d box;    // the boundary's corners in world coordinates
  bool framed = false;  // the boundary is drawn as a visible frame
};

// The footprint of a plan clip; false for a reference without an enabled, not inverted clip, or
// one whose prism does not run along the world z axis, which are left unnarrowed.
bool clipFootprint(const OdDbBlockReference& ref, Footprint& footprint) {
  OdDbSpatialFilterPtr filter = odDbSpatialFilterOf(&ref);
  // An inverted clip keeps what lies outside its boundary: the block's own extents stand.
  if (filter.isNull() || !filter->isEnabled() || filter->isInverted()) return false;
  OdGiClipBoundary boundary;
  bool enabled = true;
  filter->clipBoundaryForDraw(boundary, enabled, false);
  const OdGePoint2dArray& points = boundary.m_Points;
  if (points.size() < 2) return false;
  const OdGeMatrix3d toWorld =
      ref.blockTransform() * boundary.m_xInverseBlockRefXForm * boundary.m_xToClipSpace.inverse();
  OdGeVector3d axis = OdGeVector3d::kZAxis;
  axis.transformBy(toWorld);
  if (axis.isZeroLength() || !axis.isParallelTo(OdGeVector3d::kZAxis)) return false;
  OdGeExtents3d box;
  if (points.size() == 2) {
    for (const OdGePoint2d corner : {points[0], points[1], OdGePoint2d(points[0].x, points[1].y),
                                     OdGePoint2d(points[1].x, points[0].y)})
      box.addPoint(toWorld * OdGePoint3d(corner.x, corner.y, 0.0));
  } else {
    for (const OdGePoint2d& p : points) box.addPoint(toWorld * OdGePoint3d(p.x, p.y, 0.0));
  }
  if (!box.isValidExtents()) return false;
  footprint.box = box;
  footprint.framed = boundary.m_bDrawBoundary;
  return true;
}

}  // namespace

bool odDbNarrowToClip(const OdDbBlockReference& ref, OdGeExtents3d& extents) {
  Footprint footprint;
  try {
    if (!clipFootprint(ref, footprint)) return true;
  } catch (const OdError&) {
    // A damaged filter is drawn without its clip too.
    return true;
  }
  const OdGeExtents3d& clip = footprint.box;
  OdGePoint3d lo(std::max(extents.minPoint().x, clip.minPoint().x),
                 std::max(extents.minPoint().y, clip.minPoint().y), extents.minPoint().z);
  OdGePoint3d hi(std::min(extents.maxPoint().x, clip.maxPoint().x),
                 std::min(extents.maxPoint().y, clip.maxPoint().y), extents.maxPoint().z);
  if (footprint.framed) {
    // The frame is drawn wherever the block lies: its whole box shows.
    lo.set(clip.minPoint().x, clip.minPoint().y, std::min(lo.z, clip.minPoint().z));
    hi.set(clip.maxPoint().x, clip.maxPoint().y, std::max(hi.z, clip.maxPoint().z));
  } else if (lo.x > hi.x || lo.y > hi.y) {
    return false;  // the clip shows none of the block
  }
  extents.set(lo, hi);
  return true;
}
