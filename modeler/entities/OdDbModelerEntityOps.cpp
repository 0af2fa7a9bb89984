#include "modeler/entities/OdDbModelerEntityOps.h"
#include "db/core/OdDbEntity.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiSubEntityTraits.h"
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
