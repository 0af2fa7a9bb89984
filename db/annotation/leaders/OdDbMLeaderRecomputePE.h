// How a multileader reaches the code that cuts breaks into its leader lines: the recompute module
// above the database ("RecomputeDimBlock") attaches an implementation to the multileader class
// when it is loaded.
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"

class OdDbMLeader;

class OdDbMLeaderRecomputePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbMLeaderRecomputePE);

 public:
  // Gives the leader lines of the multileader's current context the gaps its break data asks
  // for; the multileader must be open for write.
  virtual OdResult recomputeBreaks(OdDbMLeader* mleader) = 0;
};
using OdDbMLeaderRecomputePEPtr = OdSmartPtr<OdDbMLeaderRecomputePE>;

void odDbMLeaderRecomputePEInitClass();
void odDbMLeaderRecomputePEUninitClass();
