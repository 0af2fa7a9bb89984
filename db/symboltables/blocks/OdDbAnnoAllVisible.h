// The annotations-all-visible setting of a viewport or a layout: whether annotative objects of
// every scale are shown, or only those of the current annotation scale. It lives in the
// object's extended data of the application "AcadAnnoAV" as one 16-bit item, 1 for on.
#pragma once

#include "db/core/object/OdDbObject.h"

// True only when the application's data holds an item after its name and that item is 1.
bool readAnnoAllVisibleFlag(const OdDbObject* object);
// On: the item 1 (the application registered when the object is in a database). Off: the
// application's data removed. The object open for write.
void writeAnnoAllVisibleFlag(OdDbObject* object, bool on);
