// The mark an object of a later version carries in a file of an older one: its "ACAD" extended
// data names "AcDbSavedByObjectVersion" (and a 0 after it). Lights and the sun travel so in files
// up to AC1021.
#pragma once

#include "db/core/object/OdDbObject.h"

// The last file version whose objects of later versions carry the mark.
inline constexpr int kLastVersionWithObjectVersionMark = 25;

// Adds the mark to the object's "ACAD" extended data (the application registered).
void odDbAddObjectVersionMark(OdDbObject* object);
// Takes the mark (and the 0 after it) out of the object's "ACAD" extended data, if there.
void odDbRemoveObjectVersionMark(OdDbObject* object);
