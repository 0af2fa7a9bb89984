// The drawing routines of a block reference, shared by its world and viewport passes and by the
// kinds derived from it.
#pragma once

#include <vector>
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbBlockReference;
struct OdGiClipBoundary;
class OdGiCommonDraw;
class OdGiGeometry;
class OdGiViewport;
class OdGiViewportDraw;

// Draws the block of `ref` nested under its insertion transform, then its attributes. With a
// viewport draw (the view-dependent pass) the paper-orientation correction of an annotative
// block applies. Every transform and clip pushed onto `geometry` is popped again, also when a
// nested drawable throws.
void odDbBlockRefDrawBlock(const OdDbBlockReference* ref, const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                           const OdGiViewportDraw* viewportDraw);

// The turn that keeps a paper-oriented block upright on the sheet: about the block's Z axis
// through its origin when a viewport is given (with a point mirror when the block faces away
// from the viewer), else about the world Z axis. The identity when the block's X axis points
// along the view direction.
OdGeMatrix3d odAnnoPaperOrientationCorrection(const OdGiViewport* viewport, const OdGeMatrix3d& blockXform);

// Pushes the reference's xclip boundary: true when one was pushed (the caller pops it).
bool odDbBlockRefPushXclipBoundary(const OdDbBlockReference* ref, const OdGiCommonDraw* draw, OdGiGeometry& geometry);

// The outline of a clip boundary's `points` (two: the corners of a rectangle) in the space of
// the block the reference inserts; empty for fewer than two points. Not closed.
std::vector<OdGePoint3d> odDbClipOutline(const OdGiClipBoundary& boundary,
                                         const OdGePoint2dArray& points);
