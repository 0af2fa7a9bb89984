// A clipped block reference draws only what lies inside its boundary's prism. A picture zoomed
// to the whole block would frame mostly empty paper, so the extents a picture measures are
// narrowed to the clip's footprint; elsewhere a reference's extents stay its whole block's.
#pragma once

#include "platform/ge/OdGeExtents3d.h"

class OdDbBlockReference;

// Narrows `extents` (the reference's own, in world coordinates) to the world xy box of its
// enabled, not inverted clip whose prism runs along the world z axis; the box of a frame the
// clip shows is kept whole. False when the clip lets nothing of the block be drawn; true, and
// `extents` as it was, for a reference without such a clip.
bool odDbNarrowToClip(const OdDbBlockReference& ref, OdGeExtents3d& extents);
