// The block of a drawing named by text read from a file (a dimension style override, a
// dimension's per-scale record): a lookup that answers null instead of raising.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// The id of the block record of that name (matched without case), or null when there is no
// drawing, no name, no such block or no readable block table.
OdDbObjectId odDbBlockIdByName(OdDbDatabase* db, const OdString& name);
