// Text styles by name, as the file fields of text entities name them.
#pragma once

#include "db/core/database/OdDbDatabase.h"

// The style record's name; "Standard" for a null id or one that does not lead to a record.
OdString odTextStyleNameOf(const OdDbObjectId& styleId);
// The id of the drawing's text style of that name; null without a drawing, a name or a match.
OdDbObjectId odTextStyleIdByName(OdDbDatabase* db, const OdString& name);
