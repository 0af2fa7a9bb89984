// The command "CONVERTOLDLIGHTS": every legacy light becomes a light entity in model space with
// the database's current properties, and its holder is erased (its block definition stays).
#include "db/core/database/OdDbCommandContext.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbLight.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "legacyrender/OdAveLight.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "platform/kernel/OdError.h"

namespace {

OdDbLightShadows shadowsOf(const OdAveLight& legacy) {
  OdDbLightShadows shadows;
  shadows.shadowsOn = legacy.castsShadows();
  // The softness is cut to a whole number: the default 3.0 gives 3, and 3.7 gives 3 as well.
  shadows.shadowByte = OdUInt8(OdInt64(legacy.shadowSoftness()));
  shadows.shadowFlag = false;
  shadows.shadowKind = legacy.shadowMapFlag() ? 1 : 0;
  // A size that odIsShadowMapSize refuses is replaced by 128.
  shadows.mapSize =
      odIsShadowMapSize(legacy.shadowMapSize()) ? legacy.shadowMapSize() : OdUInt16(128);
  shadows.mapValue = 16;
  shadows.lightShapeKind = 4;
  return shadows;
}

// Fills the new light completely before it is appended to model space, and erases the old holder
// last, so an exception on the way leaves the holder in the drawing. The model space block is
// opened anew for each light.
void convertLight(OdDbDatabase* database, const OdAveLight& legacy) {
  OdDbObjectPtr modelSpace = database->idOfModelSpaceBlock().safeOpenObject(OdDb::kForWrite);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(modelSpace.get());
  if (!block) throw OdError(eNotThatKindOfClass);
  OdSmartPtr<OdDbLight> light = OdDbLight::createObject();
  light->setName(legacy.name());
  light->setIntensity(legacy.intensity());
  OdCmColor color;
  const OdUInt32 packed = legacy.packedColor();
  // Takes apart what packedColor put together, lowest byte first: 0x0000FF is pure red.
  color.assignRgb(OdUInt8(packed), OdUInt8(packed >> 8), OdUInt8(packed >> 16));
  light->setLightColor(color);
  light->setShadowSettings(shadowsOf(legacy));
  OdGiLightAttenuation attenuation;
  attenuation.kind = legacy.attenuationKind();
  attenuation.useLimits = false;
  attenuation.startLimit = 0.2;
  attenuation.endLimit = 1.2;
  switch (legacy.kind()) {
    case 0:
      light->setLightType(OdDbLightImpl::kPoint);
      light->setPosition(legacy.position());
      // A point light has no aim, so its target is put on its own position and the legacy target
      // is dropped.
      light->setTargetLocation(legacy.position());
      break;
    case 1:
      light->setLightType(OdDbLightImpl::kDistant);
      // Only the direction is passed on, not the two points: a light at (0,0,10) aimed at (0,0,0)
      // gives (0,0,-10). The limits set above are replaced for this kind.
      light->setLightDirection(legacy.direction());
      attenuation.startLimit = 1.0;
      attenuation.endLimit = 10.0;
      break;
    default:
      light->setLightType(OdDbLightImpl::kSpot);
      light->setPosition(legacy.position());
      light->setTargetLocation(legacy.target());
      // The legacy record keeps half angles and the new light takes full ones: 35 and 45 become 70
      // and 90.
      light->setHotspotAndFalloff(2.0 * legacy.hotspotHalfAngle(), 2.0 * legacy.falloffHalfAngle());
      break;
  }
  light->setAttenuation(attenuation);
  light->applyDatabaseCurrentProperties(database);
  block->appendOdDbEntity(light.get());
  legacy.holderId().safeOpenObject(OdDb::kForWrite)->setErasedState(true);
}

}  // namespace

void odAveConvertOldLights(OdEdCommandContext* context) {
  auto* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  if (!dbContext) throw OdError(eNotThatKindOfClass);
  OdDbDatabase* database = dbContext->database();
  std::vector<OdRxObjectPtr> lights;
  // The list is complete before the first conversion, so appending lights and erasing holders
  // cannot disturb the search for holders.
  odAveCollectLights(database, lights);
  for (const OdRxObjectPtr& item : lights) {
    const auto* legacy = dynamic_cast<const OdAveLight*>(item.get());
    if (!legacy) throw OdError(eNotThatKindOfClass);
    convertLight(database, *legacy);
  }
}
