// The entities of one kind in every block of a drawing, for the read's closing steps that
// settle each of them after the whole drawing is in.
#pragma once

#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbStubSet.h"

// The ids of the entities of `kind` (or derived from it) in every block, in block table order
// and each block's entity order. With `among`, the stubs of every such entity in the database,
// entities in memory that are of no such kind are passed over without opening them. Entities
// whose record is not loaded are left out.
std::vector<OdDbObjectId> odDbEntityIdsOfKind(OdDbDatabase* db, const OdRxClass* kind,
                                              const OdDbStubSet* among);
