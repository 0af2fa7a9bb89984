// Copies of the referenced drawing's objects made in the host while an external reference
// loads. A copy is placed at once, so that it has its host id and owner before anything refers
// to it, and is filled afterwards, once every object the merge takes over has its pair: from its
// source's fields, with each id the mapping holds replaced by the host's that stands for it.
#pragma once

#include <functional>
#include "db/core/object/OdDbIdMapping.h"
#include "db/core/object/OdDbObject.h"

// A new, empty object of the source's class, made resident in the host by `place` (which
// answers its id), entered as the pair (source, copy) cloned with its owner not translated yet.
// NotThatKindOfClass for a class that makes no database object; the source's open errors.
OdDbObjectId odXrefCloneObject(OdDbIdMapping& mapping, const OdDbObjectId& source,
                               const std::function<OdDbObjectId(OdDbObject*)>& place);

// Fills the copy from its source and marks its pair translated. A symbol record keeps the name,
// the dependency bits and the xref block id it was placed with; the copy owns nothing of the
// referenced drawing (an owned object that has no copy is left out) and keeps only reactors of
// the host.
void odXrefFillClone(OdDbIdMapping& mapping, const OdDbObjectId& source, const OdDbObjectId& copy);

// Fills every copy whose pair is not translated yet, in the order they were made.
void odXrefFillClones(OdDbIdMapping& mapping);
