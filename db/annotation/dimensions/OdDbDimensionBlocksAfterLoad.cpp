// After a drawing is read, every dimension is settled: older versions' data taken back, a block
// built for one that came without (generated DXF files often write none; such a dimension would
// otherwise draw nothing), annotative ones left to their per-scale records.
#include "db/annotation/dimensions/OdDbDimensionBlocksAfterLoad.h"
#include <vector>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/annotation/dimensions/OdDbDimensionVersions.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/symboltables/blocks/OdDbEntitiesOfKind.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"

void odDbDimensionSetBlockRead(OdDbDimension* dimension, const OdDbObjectId& block) {
  dimension->assertWriteEnabled();
  OdDbDimensionImpl::getImpl(dimension)->m_blockId = block;
}

void odDbDimensionSettleAfterLoad(OdDbDimension* dimension, int format, int version) {
  if (version <= OdDb::vAC24) odDbDimensionRestoreAfterLoad(dimension, format, version);
  if (dimension->isConstraintDimension()) {
    // Its display draws closed blank arrowheads: the block is made here, not while drawing.
    OdDbDatabase* db = dimension->hostDatabase();
    if (db && OdDbDatabaseImpl::getImpl(db)->m_header.dynconstraintdisplay)
      odArrowBlockIdFromName(u"_ClosedBlank", db);
  } else if (dimension->findDimBlock().isNull()) {
    OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(dimension);
    if (!recompute.isNull()) recompute->rebuildDimensionBlock(dimension);
  }
  odDbDimensionSettleAnnotativeScale(dimension);
}

void odDbDimensionsAfterLoad(OdDbDatabase* db, int format, int version, OdDbAuditInfo* audit,
                             const OdDbStubSet* among) {
  if (!db) return;
  // Collected first: each rebuild adds a block to the table being walked.
  for (const OdDbObjectId& id : odDbEntityIdsOfKind(db, OdDbDimension::desc(), among)) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
      if (!dimension) continue;
      odAuditDstyleOverrides(dimension, db, audit);
      odDbDimensionSettleAfterLoad(dimension, format, version);
    } catch (const OdError&) {
      // What failed stays as read; a dimension left without a block is counted as not drawn.
    }
  }
}
