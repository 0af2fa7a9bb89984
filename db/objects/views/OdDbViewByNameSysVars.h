// The computation behind VIEWCTR.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

// Where the line through the target along the view direction meets the UCS's XY plane (else its
// ZX plane, else the origin), in UCS coordinates.
OdGePoint3d odViewCenterInUcs(const OdGePoint3d& target, const OdGeVector3d& direction,
                              const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                              const OdGeVector3d& yAxis);
