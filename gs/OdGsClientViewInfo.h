// What a view keeps of its client: the viewport number and window, the viewport object it was
// set up from, its contextual colours and a word of flags.
#pragma once

#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;

struct OdGsClientViewInfo {
  enum Flags : OdUInt32 {
    kDependentViewport = 0x1,
    kDependentGeometry = 0x2,
    kSetViewportId = 0x8,
  };
  long viewportId = -1;
  long acadWindowId = 0;
  OdDbStub* viewportObjectId = nullptr;
  OdRxObjectPtr contextColors;
  OdUInt32 viewportFlags = 0;
};
