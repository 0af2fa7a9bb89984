// The options a lofted surface was made with: the normal option, the drafts at both ends and
// the shape switches.
#pragma once

#include "platform/kernel/OdTypes.h"

struct OdDbLoftOptions {
  OdInt16 normalOption = 0;
  double startDraftAngle = 1.5707963267948966;
  double endDraftAngle = 1.5707963267948966;
  double startDraftMagnitude = 0.0;
  double endDraftMagnitude = 0.0;
  bool arcLengthParameterization = false;
  bool noTwist = true;
  bool alignDirection = true;
  bool simpleSurfaces = true;
  bool closedSurfaces = false;
  bool ruledSurface = false;
  bool virtualGuide = true;
};
