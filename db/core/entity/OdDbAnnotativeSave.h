// What a save for a version without annotation scaling asks of the libraries that know blocks,
// block references and the filed per-scale records: the entity base decides whether an entity
// is decomposed, the extension does it. db/entities attaches it to the database class at module
// start; without it an annotative entity is saved in its representation at the current scale.
#pragma once

#include "platform/kernel/OdRxObject.h"

class OdDbEntity;

class OdDbAnnotativeSavePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbAnnotativeSavePE);

 public:
  // Takes the entity's filed per-scale records (its extension dictionary's) into its in-memory
  // records, when it holds no annotation-scale records in memory yet.
  virtual void takeFiledRecords(OdDbEntity* entity) = 0;
  // An annotative entity with per-scale records, saved at `version` (format 0 DWG, else DXF)
  // under SAVEFIDELITY `fidelity`: with fidelity and several records, replaced by a block
  // reference of an anonymous block of one copy a scale (answers true); otherwise it takes its
  // representation at the current scale and, with fidelity, goes onto that scale's layer.
  virtual bool convertForSave(OdDbEntity* entity, int format, int version, int fidelity) = 0;
};

// The attached extension, or null.
OdDbAnnotativeSavePE* odDbAnnotativeSaveIfAttached();

void odDbAnnotativeSaveInitClass();
void odDbAnnotativeSaveUninitClass();
