// The fill hatches of a section: one hatch for each planar face of a region's or surface's
// model, its loops the face's loops laid into the face's plane.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "platform/kernel/OdRxObject.h"

// Appends the hatches of `entity` (a region, else a surface; nothing for other entities) to
// `fills`, each with the drawing's current properties when `database` is given. Faces that are
// not planar get no hatch; their count is returned.
int odAppendSectionFills(const OdDbEntity* entity, OdDbDatabase* database,
                         OdRxObjectPtrArray& fills);
