// The module "RecomputeDimBlock": on load it attaches the dimension recompute extension to the
// nine dimension classes, so that a dimension without its block gets one built; on unload it
// takes them off again.
#pragma once

#include "platform/kernel/OdRxModule.h"

class OdRecomputeDimBlockModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};

// The rebuild a loaded module runs, for callers that hold a dimension open for write: builds the
// block from the dimension's points and effective variables, stores it (in a new "*D" block when
// the dimension's own is shared or missing) and writes the measurement and text position back.
class OdDbDimension;
void odDimRebuildBlock(OdDbDimension* dimension);
