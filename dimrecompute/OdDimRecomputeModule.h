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
// An annotative dimension gets one block per per-scale record (OdDimScaleRebuild.cpp).
class OdDbDimension;
struct OdDimScaleRecord;
void odDimRebuildBlock(OdDbDimension* dimension);
// One block: the dimension's own (`scale` null), or the block of one per-scale record, built at
// its scale and stored on it (the record's block when it has one of its own, else a new "*D"
// block; the default record shares the dimension's own).
void odDimRebuildBlockForScale(OdDbDimension* dimension, const OdDimScaleRecord* scale);
// A new anonymous "*D" block of the dimension's drawing (eNoDatabase outside one).
class OdDbObjectId;
OdDbObjectId odDimAddAnonymousBlock(OdDbDimension* dimension);
