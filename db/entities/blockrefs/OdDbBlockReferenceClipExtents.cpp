#include "db/entities/blockrefs/OdDbBlockReferenceClipExtents.h"
#include <algorithm>
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/blockrefs/OdDbBlockRefDraw.h"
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
// one whose prism does not run along the world z axis, which are left unnarrowed. A boundary
// whose transforms cannot be inverted throws.
bool clipFootprint(const OdDbBlockReference& ref, Footprint& footprint) {
  OdDbSpatialFilterPtr filter = odDbSpatialFilterOf(&ref);
  // An inverted clip keeps what lies outside its boundary: the block's own extents stand.
  if (filter.isNull() || !filter->isEnabled() || filter->isInverted()) return false;
  OdGiClipBoundary boundary;
  bool enabled = true;
  filter->clipBoundaryForDraw(boundary, enabled, false);
  const std::vector<OdGePoint3d> outline = odDbClipOutline(boundary, boundary.m_Points);
  if (outline.empty()) return false;
  const OdGeMatrix3d toWorld = ref.blockTransform();
  OdGeVector3d axis = OdGeVector3d::kZAxis;
  axis.transformBy(toWorld * boundary.m_xInverseBlockRefXForm * boundary.m_xToClipSpace.inverse());
  if (axis.isZeroLength() || !axis.isParallelTo(OdGeVector3d::kZAxis)) return false;
  OdGeExtents3d box;
  for (const OdGePoint3d& p : outline) box.addPoint(toWorld * p);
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
