// The subentity attribute entries of the modeler-geometry part: what the model answers, with
// the kept isolines and the material map following.
#include "modeler/entities/OdDbModelerGeometryImpl.h"

OdResult OdDbModelerGeometryImpl::assignSubentityColor(const OdDbSubentId& id,
                                                       const OdCmEntityColor& color) {
  const OdResult result = modeler()->assignSubentityColor(id, color);
  if (result != eOk) return result;
  // Wires know the face they lie on, not the edge: only a face's colour reaches them.
  if (id.type == OdDb::kFaceSubentType)
    for (wrWire& wire : m_isolines.wires)
      if (OdGsMarker(wire.faceIndex) == -id.index) wire.color = color;
  countModification();
  return eOk;
}

OdResult OdDbModelerGeometryImpl::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) {
  return modeler()->subentityColor(id, color);
}

void OdDbModelerGeometryImpl::applyMaterialMapToFaces() {
  if (m_materialMap.empty()) return;
  OdModelerGeometryPtr model = modeler();
  for (OdGsMarker face = 1;; ++face) {
    const OdDbSubentId id{OdDb::kFaceSubentType, face};
    OdUInt64 key = 0;
    const OdResult found = model->subentityMaterial(id, key);
    if (found == eKeyNotFound) continue;
    if (found != eOk) break;
    for (const MaterialKey& entry : m_materialMap)
      if (entry.key == key) {
        model->assignSubentityMaterial(id, entry.material);
        break;
      }
  }
}

OdResult OdDbModelerGeometryImpl::assignSubentityMaterial(const OdDbSubentId& id,
                                                          const OdDbObjectId& material) {
  applyMaterialMapToFaces();
  m_materialMap.clear();
  m_materialMapBuilt = false;
  const OdResult result = modeler()->assignSubentityMaterial(id, material);
  if (result == eOk) countModification();
  return result;
}

OdResult OdDbModelerGeometryImpl::subentityMaterial(const OdDbSubentId& id, OdUInt64& material) {
  const OdResult result = modeler()->subentityMaterial(id, material);
  if (result != eOk) return result;
  for (const MaterialKey& entry : m_materialMap)
    if (entry.key == material) {
      material = entry.material.handle();
      break;
    }
  return eOk;
}

OdResult OdDbModelerGeometryImpl::assignSubentityMaterialMapper(
    const OdDbSubentId& id, const OdModelerMaterialMapper& mapper) {
  const OdResult result = modeler()->assignSubentityMaterialMapper(id, mapper);
  if (result == eOk) countModification();
  return result;
}

OdResult OdDbModelerGeometryImpl::subentityMaterialMapper(const OdDbSubentId& id,
                                                          OdModelerMaterialMapper& mapper) {
  return modeler()->subentityMaterialMapper(id, mapper);
}
