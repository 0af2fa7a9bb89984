/*
 * Rebuilds legacy materials as dictionary materials and moves their users over.
 * odAveConvertOldMaterials takes one legacy material at a time: it checks kind and name, fills the
 * new material through the colour and map helpers, stores it in the dictionary, relinks entities
 * and layers, and saves the legacy material with the new handle. The order matters, because the id
 * needed for relinking and for the handle comes from storing the material in the dictionary. The
 * helpers for colours, maps and names touch no drawing, only their arguments and results.
 */
#include "legacyrender/OdAveMaterialConversion.h"
#include "db/core/database/OdDbCommandContext.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "platform/kernel/OdError.h"

namespace {

// The legacy tiling kinds 0..3 as the material map's codes; any other kind keeps 1.
OdInt32 tilingOf(int kind) {
  // Kinds 1 and 2 change places on the way: a map with tilingFlag set has kind 1 and gets code 2,
  // one with it clear has kind 2 and gets code 1. The other cases cannot come from
  // OdAveBitmapImpl, whose tilingKind gives just those two.
  switch (kind) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
      return 3;
    default:
      return 1;
  }
}

}  // namespace

OdGiMaterialColor odAveMaterialColor(OdUInt32 packed, double factor, bool unset) {
  OdGiMaterialColor color;
  // An unset channel of -1 is packed as the low byte of -254, which is 2, so the colour stored
  // below carries no meaning then; method 0 is what marks it as unset.
  color.method = unset ? 0 : 1;
  color.factor = factor;
  color.color = OdCmEntityColor(OdUInt8(packed), OdUInt8(packed >> 8), OdUInt8(packed >> 16));
  return color;
}

OdGiMaterialMapRecord odAveMapFromBitmap(const OdAveBitmapImpl* map, bool invert,
                                         bool keepProjection) {
  OdGiMaterialMapRecord record;
  record.source = OdGiMaterialMapRecord::kScene;
  record.blendFactor = 1.0;
  record.projection = 2;
  record.uTiling = record.vTiling = 1;
  record.autoTransform = 1;
  // The values so far are what a map without a file returns, so they must be set before this test.
  if (!map || map->fileName.isEmpty()) return record;
  record.source = OdGiMaterialMapRecord::kFile;
  record.fileName = map->fileName;
  record.blendFactor = map->blend;
  record.uTiling = record.vTiling = tilingOf(map->tilingKind());
  const bool projection = invert ? !map->projectionFlag : map->projectionFlag;
  if (!keepProjection) record.projection = projection ? 2 : 1;
  const bool reciprocal = invert ? !map->reciprocalScale : map->reciprocalScale;
  record.autoTransform = reciprocal ? 2 : 1;
  // A zero scale has no reciprocal. The record then leaves with its file, blend and flags set but
  // with the transform it was created with.
  if (reciprocal && (map->uScale == 0.0 || map->vScale == 0.0)) return record;
  // With the flag set a uScale of 4 becomes a factor of 0.25; otherwise the 4 is used as it is.
  const double sx = reciprocal ? 1.0 / map->uScale : map->uScale;
  const double sy = reciprocal ? 1.0 / map->vScale : map->vScale;
  record.transform.setCoordSystem(OdGePoint3d(map->uOffset, map->vOffset, 0.0),
                                  OdGeVector3d(sx, 0.0, 0.0), OdGeVector3d(0.0, sy, 0.0),
                                  OdGeVector3d(0.0, 0.0, 1.0));
  return record;
}

bool odAveMakeValidMaterialName(OdString& name) {
  std::u16string text(name.c_str());
  bool backquote = false;
  for (char16_t& c : text) {
    if (c != u'`') continue;
    c = u'_';
    backquote = true;
  }
  // A name with a backquote is refused, so a slash in it stays; without one, a/b*c becomes a_b_c
  // and is taken.
  if (!backquote) {
    for (char16_t& c : text)
      if (std::u16string_view(u"/|\\?*\";:,='").find(c) != std::u16string_view::npos) c = u'_';
  }
  name = OdString(text.c_str());
  return !backquote;
}

void odAveReassignMaterial(OdDbDatabase* database, const OdDbObjectId& holderId,
                           const OdDbObjectId& materialId) {
  // True only when a finish link can be resolved and leads to this holder; objects linked to other
  // materials are passed by.
  const auto linked = [&](const OdDbObjectId& id) {
    OdDbObjectId target;
    return odAveFinishMaterialId(id, target) && target == holderId;
  };
  const auto blocks = odAveOpenAs<OdDbBlockTable>(database->idOfBlockTable(), OdDb::kForRead);
  // Model space and paper space first, then the other blocks.
  for (auto records = blocks->makeIterator(); !records->done(); records->step()) {
    const auto block = odAveOpenAs<OdDbBlockTableRecord>(records->getRecordId(), OdDb::kForRead);
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      const OdDbObjectId id = it->objectId();
      if (id.isNull() || !linked(id)) continue;
      odAveRemoveFinishLink(id);
      odAveOpenAs<OdDbEntity>(id, OdDb::kForWrite)->setMaterialId(materialId, false);
    }
  }
  const auto layers = odAveOpenAs<OdDbLayerTable>(database->idOfLayerTable(), OdDb::kForRead);
  for (const OdDbObjectId& id : layers->recordIds(true)) {
    if (!linked(id)) continue;
    odAveRemoveFinishLink(id);
    odAveOpenAs<OdDbLayerTableRecord>(id, OdDb::kForWrite)->setMaterialId(materialId);
  }
}

void odAveConvertOldMaterials(OdEdCommandContext* context) {
  auto* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  if (!dbContext) throw OdError(eNotThatKindOfClass);
  OdDbDatabase* database = dbContext->database();
  const OdRxArrayIteratorPtr items = odAveMaterialIterator(database);
  for (; !items->done(); items->next()) {
    const OdRxObjectPtr item = items->object();
    auto* legacy = dynamic_cast<OdAveMaterial*>(item.get());
    if (!legacy) throw OdError(eNotThatKindOfClass);
    if (legacy->materialKind() != OdAveMaterial::kStandard) continue;
    OdString name = legacy->name();
    // The name is changed in a copy, so the legacy material keeps its own and only the new one
    // gets the altered form.
    if (!odAveMakeValidMaterialName(name)) continue;
    const auto dictionary =
        odAveOpenAs<OdDbDictionary>(database->idOfMaterialDictionary(true), OdDb::kForWrite);
    OdSmartPtr<OdDbMaterial> material = OdDbMaterial::createObject();
    material->setName(name);
    material->setDescriptionText(legacy->description());
    material->setAmbient(odAveMaterialColor(legacy->ambientColor(), legacy->ambientFactor(),
                                            legacy->ambientColorUnset()));
    material->setDiffuse(odAveMaterialColor(legacy->diffuseColor(), legacy->diffuseFactor(),
                                            legacy->diffuseColorUnset()),
                         odAveMapFromBitmap(&legacy->diffuseMap(), false, false));
    // keepProjection is set for this map alone, so its projection stays 2 whatever its flag says.
    // The roughness is turned round: 0.3 is passed as 0.7.
    material->setSpecular(odAveMaterialColor(legacy->specularColor(), legacy->specularFactor(),
                                             legacy->specularColorUnset()),
                          odAveMapFromBitmap(&legacy->specularMap(), false, true),
                          1.0 - legacy->roughness());
    // The legacy reflection map goes to the bump channel; the reflection channel gets none.
    material->setBump(odAveMapFromBitmap(&legacy->reflectionMap(), false, false));
    const OdAveBitmapImpl& opacityMap = legacy->opacityMap();
    // Transparency counts only together with a map file: 0.3 gives an opacity of 0.7 with one and
    // 1.0 without.
    material->setOpacity(opacityMap.fileName.isEmpty() ? 1.0 : 1.0 - legacy->transparency(),
                         odAveMapFromBitmap(&opacityMap, false, false));
    material->setRefraction(legacy->refractionIndex(), odAveMapFromBitmap(nullptr, false, false));
    material->setReflection(odAveMapFromBitmap(nullptr, false, false));
    material->setChannelFlags(127);
    material->setIlluminationModel(1);
    const OdDbObjectId materialId = dictionary->setAt(name, material.get());
    odAveReassignMaterial(database, legacy->holderId(), materialId);
    legacy->setLinkedMaterialHandle(OdDbHandle(materialId.handle()).ascii());
    // The holder is rewritten with the link; a name another holder has as well (in other
    // letter case) keeps its old record, as saving refuses it.
    legacy->saveToDrawing(nullptr);
  }
}
