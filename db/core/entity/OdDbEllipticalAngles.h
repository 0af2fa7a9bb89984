// Angle arithmetic of elliptical arcs: a polar angle measured from the major axis to the ellipse
// parameter, and moving angles by whole turns. Radians throughout.
#pragma once

// The parameter of the point at polar angle `angle` on an ellipse whose minor radius is `ratio`
// times its major radius. The parameter lies in the same turn as the angle (7 gives about 7).
double odEllipseAngleToParam(double angle, double ratio);

// Moves `angle` by whole turns into [base - tolerance, base + 2pi + tolerance]; an angle already
// there is left unchanged. The curve entities pass 1e-7.
void odWrapAngleIntoTurn(double base, double tolerance, double& angle);

// `value` moved by whole turns to within half a turn of `reference` (a difference below half a
// turn leaves it unchanged; halves of a turn round up).
double odMoveAngleToNearestTurn(double value, double reference);
