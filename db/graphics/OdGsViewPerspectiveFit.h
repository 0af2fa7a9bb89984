// Zoom to extents of a perspective view: the field angles stay, the view moves so that the
// frustum's apex sits where the whole box just fits.
#pragma once

#include "platform/ge/OdGeExtents3d.h"

class OdGsView;

// False, leaving the view as it is, when the view or the box gives no fit (a zero field, an
// invalid box).
bool odGsFitPerspectiveView(OdGsView* view, const OdGeExtents3d& extents);
