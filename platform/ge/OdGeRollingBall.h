#pragma once
// The surface a ball sweeps while it rolls between two surfaces: its centre runs along a spine
// curve, and at each place it touches both surfaces. Across, the surface is the circular arc
// of the ball between its two touching points (rational quadratic, exact); along the spine it
// runs through sections placed at the spine's sample points, straight between them.
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"

// The touching points are the surfaces' nearest points to the centre (an external surface
// that answers only its own nearest point answers them that way). u runs across from the first
// surface to the second over [0, 1], v along the spine over its interval. False, out
// untouched, when the spine's interval is not bounded, a touching point cannot be found, or
// the ball touches a surface in no arc (a touching point at the centre, or the two opposite).
bool odgeRollingBallSurface(const OdGeCurve3d& spine, const OdGeSurface& first,
                            const OdGeSurface& second, double radius, OdGeNurbSurface& out);
