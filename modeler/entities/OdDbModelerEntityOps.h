// The operations every modeler entity passes on to its modeler-geometry part in the same way:
// the traits step, transformation, explode and the subentity paths of a selection marker.
#pragma once

#include "db/core/OdDbEntityEditTypes.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdResult.h"

class OdDbEntity;
class OdDbModelerGeometryImpl;
class OdGiDrawableTraits;

// After the entity's own traits: what follows can be sectioned, and the geometry depends on the
// regeneration kind (0x40 added to the entity's flags).
OdUInt32 odDbModelerTraitsFlags(OdUInt32 entityFlags, OdGiDrawableTraits* traits);
// Write check (with its undo record), the model moved, then the extended data on success.
OdResult odDbModelerTransform(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                              const OdGeMatrix3d& xform);
// Read check, then the pieces of the model.
OdResult odDbModelerExplode(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                            OdRxObjectPtrArray& pieces);
// Read check; the path below is this entity alone.
OdResult odDbModelerSubentPaths(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                OdDb::SubentType type, OdGsMarker marker,
                                const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                OdDbFullSubentPathArray& paths);
