// Small helpers shared by entity code: angles brought into the turn of a reference angle, 2D
// points compared within the zero tolerance, the vertical mode of a multiline text attachment.
// (The ellipse's angle and parameter conversions live with the ellipse, db/entities.)
#pragma once

#include "platform/ge/OdGePoint2d.h"

// The value moved by whole turns towards the reference when it lies half a turn or more away.
double odAngleIntoSameTurn(double value, double reference);
// Equal when both coordinates differ by at most 1e-10.
bool odPoint2dEqualWithinTolerance(const OdGePoint2d& a, const OdGePoint2d& b);
// Attachments 1-3 (top) give 3, 4-6 (middle) 2, 7-9 (bottom) 1; any other value 3.
int odMTextVerticalModeFromAttachment(int attachment);
