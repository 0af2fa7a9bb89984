// The options a revolved surface was made with.
#pragma once

struct OdDbRevolveOptions {
  double draftAngle = 0.0;
  double twistAngle = 0.0;
  bool closeToAxis = false;
};
