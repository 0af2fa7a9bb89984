// The "TEXT" field of a multi-line attribute taken back from a file version that keeps it split:
// the fields of its single-line attributes are joined into one again, or the field kept aside
// by the split save comes back when an older program changed none of them.
#pragma once

#include <vector>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbEntity;
class OdDbMText;

// `object` is the attribute (or definition) open for write, `mtext` its rebuilt multiline text,
// `secondaries` the other lines' attributes in line order (still in the drawing) and
// `firstLineText` the attribute's own text as the file had it. Nothing happens unless the
// attribute's field dictionary holds the field the split save kept aside. A field entry or a
// secondary line of the wrong class raises OdError_NotThatKindOfClass.
void odDbAttributeRejoinLineFields(OdDbEntity* object, OdDbMText* mtext,
                                   const std::vector<OdDbObjectId>& secondaries,
                                   const OdString& firstLineText);
