/*
 * A break update looks up the recompute extension through the multileader's class, loads the
 * module that supplies it if the first lookup finds none, and passes the multileader on to it.
 */
#include "db/annotation/leaders/OdDbMLeaderRecomputePE.h"
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxModule.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbMLeaderRecomputePE, OdRxObject)

namespace {
OdDbMLeaderRecomputePEPtr mleaderRecomputeOf(const OdDbMLeader* mleader) {
  if (!OdDbMLeaderRecomputePE::desc()) return OdDbMLeaderRecomputePEPtr();
  return OdDbMLeaderRecomputePE::cast(mleader->isA()->getX(OdDbMLeaderRecomputePE::desc()).get());
}
}  // namespace

OdResult OdDbMLeader::updateBreaks() {
  // Checked first, so that a multileader without break data never causes the module to load.
  if (odDbBreakDataIdOf(this).isNull()) return eNotApplicable;
  OdDbMLeaderRecomputePEPtr recompute = mleaderRecomputeOf(this);
  if (recompute.isNull()) {
    odrxLoadModule(OdString(u"RecomputeDimBlock"), true);
    recompute = mleaderRecomputeOf(this);
  }
  // Still null when the load failed or attached nothing to the class; the leader lines are then
  // left untouched.
  if (recompute.isNull()) return eTxError;
  return recompute->recomputeBreaks(this);
}

void odDbMLeaderRecomputePEInitClass() {
  if (!OdDbMLeaderRecomputePE::desc()) OdDbMLeaderRecomputePE::rxInitClass();
}

void odDbMLeaderRecomputePEUninitClass() {
  if (OdDbMLeaderRecomputePE::desc()) OdDbMLeaderRecomputePE::rxUninitClass();
}
