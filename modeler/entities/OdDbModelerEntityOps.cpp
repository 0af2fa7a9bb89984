#include "modeler/entities/OdDbModelerEntityOps.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "gi/OdGiDrawable.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"

OdUInt32 odDbModelerTraitsFlags(OdUInt32 entityFlags, OdGiDrawableTraits* traits) {
  if (auto* subEntityTraits = dynamic_cast<OdGiSubEntityTraits*>(traits))
    subEntityTraits->assignSectionable(true);
  return entityFlags | OdGiDrawable::kDrawableRegenTypeDependantGeometry;
}

OdResult odDbModelerTransform(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                              const OdGeMatrix3d& xform) {
  entity.assertWriteEnabled();
  const OdResult result = impl.transformModeler(xform);
  if (result == eOk) entity.transformXdataByMatrix(xform);
  return result;
}

OdResult odDbModelerExplode(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                            OdRxObjectPtrArray& pieces) {
  entity.assertReadEnabled();
  return impl.explodeModeler(entity, pieces);
}

OdResult odDbModelerSubentPaths(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                OdDb::SubentType type, OdGsMarker marker,
                                const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                OdDbFullSubentPathArray& paths) {
  entity.assertReadEnabled();
  OdArray<OdDbObjectId> ids;
  ids.push_back(entity.selfId());
  return impl.subentityPathsFromMarker(type, marker, pickPoint, viewXform, ids, paths);
}

OdResult odDbModelerMarkersAtSubentPath(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                        const OdDbFullSubentPath& path, OdGsMarkerArray& markers) {
  entity.assertReadEnabled();
  if (!impl.hasModeler()) return eInvalidIndex;
  return impl.modeler()->markersFromSubentityPath(path, markers);
}

OdSmartPtr<OdDbEntity> odDbModelerSubentityEntity(const OdDbEntity& entity,
                                                  OdDbModelerGeometryImpl& impl,
                                                  const OdDbSubentId& id) {
  entity.assertReadEnabled();
  OdDbEntityPtr made;
  if (!impl.hasModeler() || impl.modeler()->subentityAsEntity(id, made) != eOk)
    return OdDbEntityPtr();
  return made;
}

namespace {

bool faceOrEdge(const OdDbSubentId& id) {
  return id.type == OdDb::kFaceSubentType || id.type == OdDb::kEdgeSubentType;
}

}  // namespace

OdResult odDbModelerSetSubentColor(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                   const OdDbSubentId& id, const OdCmEntityColor& color) {
  entity.assertWriteEnabled();
  if (!faceOrEdge(id)) return eInvalidInput;
  return impl.assignSubentityColor(id, color);
}

OdResult odDbModelerSubentColor(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                const OdDbSubentId& id, OdCmEntityColor& color) {
  entity.assertReadEnabled();
  if (!faceOrEdge(id)) return eInvalidInput;
  return impl.subentityColor(id, color);
}

OdResult odDbModelerSetSubentMaterial(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                      const OdDbSubentId& id, const OdDbObjectId& material) {
  entity.assertWriteEnabled();
  if (id.type != OdDb::kFaceSubentType) return eInvalidInput;
  return impl.assignSubentityMaterial(id, material);
}

OdResult odDbModelerSubentMaterial(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                   const OdDbSubentId& id, OdDbObjectId& material) {
  entity.assertReadEnabled();
  OdDbDatabase* db = entity.isInDatabase() ? entity.hostDatabase() : nullptr;
  if (id.type != OdDb::kFaceSubentType || !db) return eInvalidInput;
  OdUInt64 handle = 0;
  const OdResult result = impl.subentityMaterial(id, handle);
  if (result == eOk) material = db->getOdDbObjectId(handle);
  return result;
}

OdResult odDbModelerSetSubentMaterialMapper(OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                            const OdDbSubentId& id, const OdGiMapper& mapper) {
  entity.assertWriteEnabled();
  if (id.type != OdDb::kFaceSubentType) return eInvalidInput;
  OdModelerMaterialMapper record;
  record.transform = mapper.transform();
  record.projection = OdUInt8(mapper.projection());
  record.tiling = OdUInt8(mapper.uTiling());
  record.autoTransform = OdUInt8(mapper.autoTransform());
  return impl.assignSubentityMaterialMapper(id, record);
}

OdResult odDbModelerSubentMaterialMapper(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                         const OdDbSubentId& id, OdGiMapper& mapper) {
  entity.assertReadEnabled();
  if (id.type != OdDb::kFaceSubentType) return eInvalidInput;
  OdModelerMaterialMapper record;
  const OdResult result = impl.subentityMaterialMapper(id, record);
  if (result != eOk) return result;
  mapper.setTransform(record.transform);
  mapper.setProjection(OdGiMapper::Projection(record.projection));
  mapper.setUTiling(OdGiMapper::Tiling(record.tiling));
  mapper.setVTiling(OdGiMapper::Tiling(record.tiling));
  mapper.setAutoTransform(OdGiMapper::AutoTransform(record.autoTransform));
  return eOk;
}
