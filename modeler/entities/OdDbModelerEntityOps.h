// The operations every modeler entity passes on to its modeler-geometry part in the same way:
// the traits step, transformation, explode and the subentity paths of a selection marker.
#pragma once

#include "db/core/entity/OdDbEntityEditTypes.h"
#include "gi/materials/OdGiMapper.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdResult.h"

class OdDbEntity;
class OdDbModelerGeometryImpl;
class OdGiDrawableTraits;
class OdDbObjectId;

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
// Read check; the markers of the path's face or edge.
OdResult odDbModelerMarkersAtSubentPath(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                        const OdDbFullSubentPath& path, OdGsMarkerArray& markers);
// Read check; the path's face, edge or vertex as an entity of its own (null when it cannot be
// made).
OdSmartPtr<OdDbEntity> odDbModelerSubentityEntity(const OdDbEntity& entity,
                                                  OdDbModelerGeometryImpl& impl,
                                                  const OdDbSubentId& id);

// The attributes of one face or edge of the model. Setting takes the write check, reading the
// read check; a colour belongs to a face or an edge, a material and a mapper to a face, and any
// other subentity is 5 "Invalid input". Otherwise the answer is the modeler's.
OdResult odDbModelerSetSubentColor(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                   const OdDbSubentId& id, const OdCmEntityColor& color);
OdResult odDbModelerSubentColor(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                const OdDbSubentId& id, OdCmEntityColor& color);
OdResult odDbModelerSetSubentMaterial(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                      const OdDbSubentId& id, const OdDbObjectId& material);
// The face's material as an object of the entity's database: 5 outside a database.
OdResult odDbModelerSubentMaterial(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                   const OdDbSubentId& id, OdDbObjectId& material);
// The mapper's projection, its (U) tiling and its automatic transform, with its transform.
OdResult odDbModelerSetSubentMaterialMapper(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                            const OdDbSubentId& id, const OdGiMapper& mapper);
OdResult odDbModelerSubentMaterialMapper(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                         const OdDbSubentId& id, OdGiMapper& mapper);
