// Where a leader meets block content: not at the block's insertion point but at the edge of what
// the block draws. A ray is shot from a point of the content and the farthest point at which it
// crosses the content's drawn geometry is kept.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// The entity's graphics (nested blocks drawn into the same pass) are crossed with the line
// through `origin` along `direction`; of the crossings strictly in front of the origin the
// farthest along the direction is answered (the earlier of two at the same distance), else the
// origin itself. Circles, arcs and line segments are crossed exactly, other curves through
// their points at fine parameter steps; texts and images are not crossed. Errors the entity
// raises while it draws pass through.
OdGePoint3d odMLeaderRayContentHit(const OdDbEntity* entity, const OdGePoint3d& origin,
                                   const OdGeVector3d& direction);
