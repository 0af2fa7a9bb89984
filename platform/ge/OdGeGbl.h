#pragma once
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeTol.h"

// Library-wide settings. gTol is the default tolerance of every comparison that takes one;
// gZeroTol is for callers that want exact-but-finite tests (e.g. a length that must not be 0).
struct OdGeContext {
  static OdGeTol gTol;
  static OdGeTol gZeroTol;
};
