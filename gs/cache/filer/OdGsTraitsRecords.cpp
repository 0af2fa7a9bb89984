#include "gs/cache/filer/OdGsTraitsRecords.h"
#include "platform/kernel/OdError.h"

// ---- layer traits ------------------------------------------------------------------------------

void odgsWriteLayerTraits(OdGsFiler& filer, const OdGiLayerTraitsData& traits) {
  filer.writeUInt32(traits.flags);
  filer.writeUInt32(static_cast<OdUInt32>(traits.lineweight));
  filer.writeUInt32(static_cast<OdUInt32>(traits.plotStyleNameType));
  filer.writeUInt32(traits.color.color());
  filer.writeHandle(traits.lineType);
  filer.writeHandle(traits.plotStyleNameId);
  filer.writeHandle(traits.materialId);
  filer.writeUInt32(traits.transparency);
}

void odgsReadLayerTraits(OdGsFiler& filer, OdGiLayerTraitsData& traits) {
  traits.flags = filer.readUInt32();
  traits.lineweight = static_cast<OdInt32>(filer.readUInt32());
  traits.plotStyleNameType = static_cast<int>(filer.readUInt32());
  traits.color.setColor(filer.readUInt32());
  traits.lineType = filer.readHandle();
  traits.plotStyleNameId = filer.readHandle();
  traits.materialId = filer.readHandle();
  traits.transparency = filer.readUInt32();
}

// ---- material traits ---------------------------------------------------------------------------

void odgsWriteMaterialColor(OdGsFiler& filer, const OdGiMaterialColor& color) {
  filer.writeUInt32(static_cast<OdUInt32>(color.method));
  filer.writeDouble(color.factor);
  filer.writeUInt32(color.color.color());
}

OdGiMaterialColor odgsReadMaterialColor(OdGsFiler& filer) {
  OdGiMaterialColor color;
  color.method = static_cast<OdInt32>(filer.readUInt32());
  color.factor = filer.readFiniteDouble();
  color.color.setColor(filer.readUInt32());
  return color;
}

void odgsWriteEmptyMaterialMap(OdGsFiler& filer) {
  filer.writeUInt32(1);  // source: the scene
  filer.writeString(OdString());
  filer.writeDouble(1.0);
  for (int i = 0; i < 4; ++i) filer.writeUInt32(1);
  filer.writeMatrix3d(OdGeMatrix3d());
  filer.writeUInt32(0);  // no texture
}

namespace {
enum TraitsRecordTexture : OdUInt32 {
  kTextureNone,
  kTextureImageFile,
  kTextureProcedural,
  kTextureRaster
};
enum TraitsRecordProcedural : OdUInt32 { kProceduralWood, kProceduralMarble, kProceduralGeneric };

// A picture the raster services wrote as BMP, with no length before it: its own file header
// says how long it is.
void traitsRecordSkipRasterImage(OdGsFiler& filer) {
  if (!filer.readBool()) return;
  OdUInt8 header[6];
  filer.readRawData(header, sizeof(header));
  if (header[0] != 'B' || header[1] != 'M')
    odgsRefuseCacheFile("an embedded picture that is no BMP");
  const OdUInt32 size = static_cast<OdUInt32>(header[2]) | (static_cast<OdUInt32>(header[3]) << 8) |
                        (static_cast<OdUInt32>(header[4]) << 16) |
                        (static_cast<OdUInt32>(header[5]) << 24);
  if (size < sizeof(header) || size - sizeof(header) > filer.bytesLeft())
    odgsRefuseCacheFile("an embedded picture longer than the rest of the file");
  // Read in pieces: the picture is dropped, and nothing larger than the file is ever allocated.
  OdUInt32 rest = size - static_cast<OdUInt32>(sizeof(header));
  OdUInt8 piece[4096];
  while (rest) {
    const OdUInt32 step = rest < sizeof(piece) ? rest : static_cast<OdUInt32>(sizeof(piece));
    filer.readRawData(piece, step);
    rest -= step;
  }
}

void traitsRecordSkipTexture(OdGsFiler& filer) {
  switch (filer.readUInt32()) {
    case kTextureImageFile:
      filer.readString();
      break;
    case kTextureProcedural:
      switch (filer.readUInt32()) {
        case kProceduralWood:
          odgsReadMaterialColor(filer);
          odgsReadMaterialColor(filer);
          for (int i = 0; i < 3; ++i) filer.readDouble();
          break;
        case kProceduralMarble:
          odgsReadMaterialColor(filer);
          odgsReadMaterialColor(filer);
          for (int i = 0; i < 2; ++i) filer.readDouble();
          break;
        case kProceduralGeneric:
          odgsSkipGiVariant(filer);
          break;
        default:
          break;
      }
      break;
    case kTextureRaster:
      traitsRecordSkipRasterImage(filer);
      break;
    default:
      break;
  }
}
}  // namespace

void odgsSkipMaterialMap(OdGsFiler& filer) {
  filer.readUInt32();
  filer.readString();
  filer.readDouble();
  for (int i = 0; i < 4; ++i) filer.readUInt32();
  filer.readMatrix3d();
  traitsRecordSkipTexture(filer);
}

void odgsSkipGiVariant(OdGsFiler& filer) {
  OdGsFilerNesting nesting(filer);
  if (!filer.readBool()) return;
  switch (filer.readUInt32()) {
    case 1:
      filer.readBool();
      break;
    case 2:
      filer.readInt32();
      break;
    case 3:
      filer.readDouble();
      break;
    case 4:
      filer.readUInt32();
      break;
    case 5:
      filer.readString();
      break;
    case 6: {
      const OdInt32 count = filer.readInt32();
      // A key's length and the element's present flag at least per element.
      if (count < 0 || static_cast<OdUInt64>(count) * 5u > filer.bytesLeft())
        odgsRefuseCacheFile("a table of more elements than the rest of the file holds");
      for (OdInt32 i = 0; i < count; ++i) {
        filer.readString();
        odgsSkipGiVariant(filer);
      }
      break;
    }
    default:
      break;
  }
}

void odgsWriteMaterialTraits(OdGsFiler& filer, const OdGiMaterialTraitsData& traits) {
  odgsWriteMaterialColor(filer, traits.ambient);
  odgsWriteMaterialColor(filer, traits.diffuse);
  odgsWriteEmptyMaterialMap(filer);
  odgsWriteMaterialColor(filer, traits.specular);
  odgsWriteEmptyMaterialMap(filer);
  filer.writeDouble(traits.specularGloss);
  odgsWriteEmptyMaterialMap(filer);  // reflection
  filer.writeDouble(traits.opacity);
  odgsWriteEmptyMaterialMap(filer);
  odgsWriteEmptyMaterialMap(filer);  // bump
  filer.writeDouble(traits.refractionIndex);
  odgsWriteEmptyMaterialMap(filer);
  filer.writeDouble(traits.translucence);
  filer.writeDouble(traits.selfIllumination);
  filer.writeDouble(traits.reflectivity);
  filer.writeUInt32(static_cast<OdUInt32>(traits.illuminationModel));
  filer.writeUInt32(static_cast<OdUInt32>(traits.channelFlags));
  filer.writeUInt32(static_cast<OdUInt32>(traits.mode));
  filer.writeDouble(traits.colorBleedScale);
  filer.writeDouble(traits.indirectBumpScale);
  filer.writeDouble(traits.reflectanceScale);
  filer.writeDouble(traits.transmittanceScale);
  filer.writeBool(traits.twoSided != 0);
  filer.writeUInt32(static_cast<OdUInt32>(traits.luminanceMode));
  filer.writeDouble(traits.luminance);
  odgsWriteEmptyMaterialMap(filer);  // normal map, its method and strength
  filer.writeUInt32(0);
  filer.writeDouble(1.0);
  filer.writeUInt32(static_cast<OdUInt32>(traits.globalIllumination));
  filer.writeUInt32(static_cast<OdUInt32>(traits.finalGather));
  // The auxiliary channel and colours, which this system's materials do not have.
  const OdGiMaterialColor none;
  odgsWriteMaterialColor(filer, none);
  odgsWriteEmptyMaterialMap(filer);
  for (int i = 0; i < 4; ++i) odgsWriteMaterialColor(filer, none);
  filer.writeDouble(0.0);
  filer.writeUInt32(0);
}

void odgsReadMaterialTraits(OdGsFiler& filer, OdGiMaterialTraitsData& traits) {
  traits.ambient = odgsReadMaterialColor(filer);
  traits.diffuse = odgsReadMaterialColor(filer);
  odgsSkipMaterialMap(filer);
  traits.specular = odgsReadMaterialColor(filer);
  odgsSkipMaterialMap(filer);
  traits.specularGloss = filer.readFiniteDouble();
  odgsSkipMaterialMap(filer);
  traits.opacity = filer.readFiniteDouble();
  odgsSkipMaterialMap(filer);
  odgsSkipMaterialMap(filer);
  traits.refractionIndex = filer.readFiniteDouble();
  odgsSkipMaterialMap(filer);
  traits.translucence = filer.readFiniteDouble();
  traits.selfIllumination = filer.readFiniteDouble();
  traits.reflectivity = filer.readFiniteDouble();
  traits.illuminationModel = static_cast<OdInt32>(filer.readUInt32());
  traits.channelFlags = static_cast<OdInt32>(filer.readUInt32());
  traits.mode = static_cast<OdInt32>(filer.readUInt32());
  traits.colorBleedScale = filer.readFiniteDouble();
  traits.indirectBumpScale = filer.readFiniteDouble();
  traits.reflectanceScale = filer.readFiniteDouble();
  traits.transmittanceScale = filer.readFiniteDouble();
  traits.twoSided = filer.readBool() ? 1 : 0;
  traits.luminanceMode = static_cast<OdInt32>(filer.readUInt32());
  traits.luminance = filer.readFiniteDouble();
  odgsSkipMaterialMap(filer);
  filer.readUInt32();
  filer.readDouble();
  traits.globalIllumination = static_cast<OdInt32>(filer.readUInt32());
  traits.finalGather = static_cast<OdInt32>(filer.readUInt32());
  odgsReadMaterialColor(filer);
  odgsSkipMaterialMap(filer);
  for (int i = 0; i < 4; ++i) odgsReadMaterialColor(filer);
  filer.readDouble();
  filer.readUInt32();
}

// ---- light traits ------------------------------------------------------------------------------

void odgsWriteShadowParams(OdGsFiler& filer, const OdGiShadowParameters& shadow) {
  filer.writeBool(shadow.firstFlag != 0);
  filer.writeUChar(shadow.secondFlag);
  filer.writeUInt16(shadow.secondShort);  // the map size
  filer.writeUChar(static_cast<OdUInt8>(shadow.thirdShort));
  filer.writeBool(shadow.firstShort != 0);
  filer.writeUChar(static_cast<OdUInt8>(shadow.secondWord));
  for (double value : shadow.doubles) filer.writeDouble(value);
}

void odgsReadShadowParams(OdGsFiler& filer, OdGiShadowParameters& shadow) {
  shadow.firstFlag = filer.readBool() ? 1 : 0;
  shadow.secondFlag = filer.readUChar();
  const OdUInt16 mapSize = filer.readUInt16();
  if (mapSize >= 64 && mapSize <= 4096 && (mapSize & (mapSize - 1)) == 0)
    shadow.secondShort = mapSize;
  shadow.thirdShort = filer.readUChar();
  shadow.firstShort = filer.readBool() ? 1 : 0;
  shadow.secondWord = filer.readUChar();
  for (double& value : shadow.doubles) value = filer.readFiniteDouble();
}

namespace {
void traitsRecordWriteCommon(OdGsFiler& filer, const OdGiLightTraitsData& light) {
  filer.writeBool(light.lightOn);
  filer.writeDouble(light.intensity);
  filer.writeUInt32(light.lightColor.color());
  odgsWriteShadowParams(filer, light.shadowParameters);
}
void traitsRecordReadCommon(OdGsFiler& filer, OdGiLightTraitsData& light) {
  light.lightOn = filer.readBool();
  light.intensity = filer.readFiniteDouble();
  light.lightColor.setColor(filer.readUInt32());
  odgsReadShadowParams(filer, light.shadowParameters);
}
void traitsRecordWriteLamp(OdGsFiler& filer, const OdGiColorRGB& lamp) {
  filer.writeDouble(lamp.red);
  filer.writeDouble(lamp.green);
  filer.writeDouble(lamp.blue);
}
void traitsRecordReadLamp(OdGsFiler& filer, OdGiColorRGB& lamp) {
  lamp.red = filer.readFiniteDouble();
  lamp.green = filer.readFiniteDouble();
  lamp.blue = filer.readFiniteDouble();
}
void traitsRecordWriteAttenuation(OdGsFiler& filer, const OdGiLightAttenuation& attenuation) {
  filer.writeUChar(static_cast<OdUInt8>(attenuation.kind));
  filer.writeBool(attenuation.useLimits);
  filer.writeDouble(attenuation.startLimit);
  filer.writeDouble(attenuation.endLimit);
}
void traitsRecordReadAttenuation(OdGsFiler& filer, OdGiLightAttenuation& attenuation) {
  attenuation.kind = filer.readUChar();
  attenuation.useLimits = filer.readBool();
  attenuation.startLimit = filer.readFiniteDouble();
  attenuation.endLimit = filer.readFiniteDouble();
}
}  // namespace

void odgsWriteLightTraits(OdGsFiler& filer, const OdGiDistantLightTraitsData& light) {
  traitsRecordWriteCommon(filer, light);
  filer.writeVector3d(light.direction);
  filer.writeBool(light.isSunlight);
  filer.writeDouble(light.physicalIntensity);
  traitsRecordWriteLamp(filer, light.lampColor);
}

void odgsReadLightTraits(OdGsFiler& filer, OdGiDistantLightTraitsData& light) {
  traitsRecordReadCommon(filer, light);
  light.direction = filer.readFiniteVector3d();
  light.isSunlight = filer.readBool();
  light.physicalIntensity = filer.readFiniteDouble();
  traitsRecordReadLamp(filer, light.lampColor);
}

void odgsWriteLightTraits(OdGsFiler& filer, const OdGiPointLightTraitsData& light) {
  traitsRecordWriteCommon(filer, light);
  filer.writePoint3d(light.position);
  traitsRecordWriteAttenuation(filer, light.attenuation);
  filer.writeDouble(light.physicalIntensity);
  traitsRecordWriteLamp(filer, light.lampColor);
  filer.writeBool(light.hasTarget);
  filer.writePoint3d(light.targetLocation);
  filer.writeBool(light.pointFlag);
}

void odgsReadLightTraits(OdGsFiler& filer, OdGiPointLightTraitsData& light) {
  traitsRecordReadCommon(filer, light);
  light.position = filer.readFinitePoint3d();
  traitsRecordReadAttenuation(filer, light.attenuation);
  light.physicalIntensity = filer.readFiniteDouble();
  traitsRecordReadLamp(filer, light.lampColor);
  light.hasTarget = filer.readBool();
  light.targetLocation = filer.readFinitePoint3d();
  light.pointFlag = filer.readBool();
}

void odgsWriteLightTraits(OdGsFiler& filer, const OdGiSpotLightTraitsData& light) {
  traitsRecordWriteCommon(filer, light);
  filer.writePoint3d(light.position);
  filer.writePoint3d(light.target);
  traitsRecordWriteAttenuation(filer, light.attenuation);
  filer.writeDouble(light.physicalIntensity);
  filer.writeDouble(light.hotspot);
  filer.writeDouble(light.falloff);
  traitsRecordWriteLamp(filer, light.lampColor);
}

void odgsReadLightTraits(OdGsFiler& filer, OdGiSpotLightTraitsData& light) {
  traitsRecordReadCommon(filer, light);
  light.position = filer.readFinitePoint3d();
  light.target = filer.readFinitePoint3d();
  traitsRecordReadAttenuation(filer, light.attenuation);
  light.physicalIntensity = filer.readFiniteDouble();
  light.hotspot = filer.readFiniteDouble();
  light.falloff = filer.readFiniteDouble();
  traitsRecordReadLamp(filer, light.lampColor);
}

void odgsWriteLightTraits(OdGsFiler& filer, const OdGiWebLightTraitsData& light) {
  odgsWriteLightTraits(filer, static_cast<const OdGiPointLightTraitsData&>(light));
  filer.writeString(light.webFileName);
  filer.writeVector3d(light.webRotation);
  filer.writeDouble(light.webDouble);
  filer.writeUChar(static_cast<OdUInt8>(light.webInt1));
  filer.writeUChar(static_cast<OdUInt8>(light.webInt2));
  filer.writeBool(light.webFlag);
}

void odgsReadLightTraits(OdGsFiler& filer, OdGiWebLightTraitsData& light) {
  odgsReadLightTraits(filer, static_cast<OdGiPointLightTraitsData&>(light));
  light.kind = OdGiLightTraitsData::kWeb;
  light.webFileName = filer.readString();
  light.webRotation = filer.readFiniteVector3d();
  light.webDouble = filer.readFiniteDouble();
  light.webInt1 = filer.readUChar();
  light.webInt2 = filer.readUChar();
  light.webFlag = filer.readBool();
}
