// Where a viewport's view of model space lands on its sheet: the camera's up vector and the
// matrix from model space to paper space. Exploding a viewport and exploding the block
// references of a drawing view both place model geometry on paper through it.
#pragma once

#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbViewport;

// The up vector of a view looking along `direction` and turned by `twist` radians: the Y axis
// of the direction's arbitrary-axis frame rotated by -twist about the direction. A direction of
// zero length counts as (0, 0, 1).
OdGeVector3d odViewUpVector(const OdGeVector3d& direction, double twist);

// Maps model space through the viewport's view onto its place on the sheet: the view's eye
// frame (target, direction, twist), the view centre moved to the viewport's centre and model
// units scaled to paper units (height over view height). Depth is kept, scaled alike, so the
// map stays a similarity and circles stay circles; the sheet shows the xy plane of the result.
// Throws 5 "Invalid input" for a viewport without a usable view height or size.
OdGeMatrix3d odDbViewportModelToSheet(const OdDbViewport* viewport);
