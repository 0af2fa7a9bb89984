// What the file forms of leaders, tolerance frames and multileaders share: a DWG count checked
// against the data left, the packed colour word of DXF groups, the dimension style by name.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDwgFiler;

// Whether `count` items of at least `bitsEach` bits each can still be in the filer's data (a
// filer that cannot tell takes any count not below 0).
bool odDwgCountFits(OdDbDwgFiler* filer, OdInt64 count, OdUInt64 bitsEach);

// A colour from its packed word: the colour methods a stored colour may have are kept, any other
// word gives a by-layer colour.
OdCmColor odColorFromPackedWord(OdInt32 word);

// The name of the dimension style record (erased ones too); empty for an id of no record.
OdString odDimStyleNameOf(const OdDbObjectId& id);
// The dimension style of that name in the database; null without one.
OdDbObjectId odDimStyleIdByName(OdDbDatabase* db, const OdString& name);
