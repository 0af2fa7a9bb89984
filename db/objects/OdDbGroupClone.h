// The copy of a group that a deep clone (within a drawing) or a wblock clone (into another one)
// makes: its members are the copies the clone's id mapping holds for them.
#pragma once

#include "db/core/object/OdDbIdMapping.h"
#include "db/objects/OdDbGroup.h"

// How the copy is made: a deep clone clears the group's clone mark (flag bit 2), a wblock clone
// sets it when the mapping's clone context is 3 or 9 and clears it otherwise.
enum class OdDbGroupCloneKind { kDeepClone, kWblockClone };

// Copies `source` into `owner`, which must be a dictionary (187 "Invalid owner Object"
// otherwise, and nothing is made): the copy is unnamed, stored under "*A" (numbered by the
// dictionary), takes the description, selectability and flags, and the members in order
// through the mapping. A member the mapping has no copy of stays a member when the copy lies in
// the source's drawing and is left out when it lies in another; a member mapped to a copy held
// already is taken once. The pair source-to-copy is entered in the mapping; the copy's id.
OdDbObjectId odDbCloneGroup(const OdDbGroup* source, OdDbObject* owner, OdDbIdMapping& mapping,
                            OdDbGroupCloneKind kind);
