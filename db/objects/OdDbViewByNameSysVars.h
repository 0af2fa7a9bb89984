// The computations behind DIMUNIT and VIEWCTR.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

// DIMUNIT of a DIMLUNIT and DIMFRAC pair (2 for a pair outside the table), and back (any value
// outside 1..8 gives DIMLUNIT 2 with DIMFRAC 2).
OdInt16 odDimUnitOf(OdInt16 dimlunit, OdInt16 dimfrac);
void odDimUnitParts(OdInt16 dimunit, OdInt16& dimlunit, OdInt16& dimfrac);
// Where the line through the target along the view direction meets the UCS's XY plane (else its
// ZX plane, else the origin), in UCS coordinates.
OdGePoint3d odViewCenterInUcs(const OdGePoint3d& target, const OdGeVector3d& direction,
                              const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                              const OdGeVector3d& yAxis);
