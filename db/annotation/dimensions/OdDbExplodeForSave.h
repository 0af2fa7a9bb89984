// Replacing an entity that an older file version cannot hold by what it explodes into, before
// the drawing is written in that version.
#pragma once

#include "platform/kernel/OdResult.h"

class OdDbEntity;

// Explodes `entity` (open for write, in a block of a database) and hands its place to the
// pieces: no piece erases it; one piece, with `replace`, goes into the entity's block in its
// place; several go into a new anonymous block "*X" whose reference takes the entity's place.
// The entity is erased in every case but a failed explode, whose result is returned (an entity
// that draws nothing has no pieces).
OdResult odExplodeGeometryForSave(OdDbEntity* entity, bool replace);
// The same with the pieces of what the entity draws (the explode draw), for entities whose own
// explode makes nothing of use in an older file.
OdResult odExplodeGraphicsForSave(OdDbEntity* entity, bool replace);
