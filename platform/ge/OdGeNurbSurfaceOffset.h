#pragma once
// The offset of a NURBS surface: the surface at a fixed distance along its unit normal. The
// exact offset of a NURBS surface is in general no NURBS surface, so it is approximated: the
// offset points on a grid fine within every knot span are interpolated by a non-rational
// bicubic over the same parameters, so that (u, v) on the offset lies above (u, v) on the
// surface.
#include "platform/ge/OdGeNurbSurface.h"

// samplesPerSpan: grid steps in each knot span (at most 512 parameters a direction). False,
// result untouched, for an empty surface, a zero-area direction, non-finite points or an
// interpolation that cannot be solved.
bool offsetNurbSurface(const OdGeNurbSurface& surface, double distance, OdGeNurbSurface& result,
                       int samplesPerSpan = 12);
