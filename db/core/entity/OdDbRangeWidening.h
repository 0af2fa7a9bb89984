// Widening of a depth range that sections keep, so that later objects rarely force another
// widening: ten times the width about the midpoint, or a width of 10 for a degenerate range.
#pragma once

// The upper end comes first. A width of at most 1e-10 either way (or not a number) counts as 1.
void odWidenRangeTenfold(double& upper, double& lower);
