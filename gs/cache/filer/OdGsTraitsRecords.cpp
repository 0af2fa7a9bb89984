/*
 * Stores the properties of layers, materials and lights in the cache file and reads them back.
 * Each record is a plain run of values with no field tags and no overall length, so a reader has
 * to take the same types in the same order as its writer, or whatever follows is misread. A
 * material nests deepest: its maps hold textures, a procedural texture may hold a variant, and a
 * variant table holds further variants. Where the content varies, a code or a present flag goes
 * ahead of it. Light records share a common head, and the web light's record is built on the point
 * light's.
 */
#include "gs/cache/filer/OdGsTraitsRecords.h"
#include <cstring>
#include <string>
#include <vector>
#include "gi/raster/OdGiBmpFormat.h"
#include "platform/kernel/OdError.h"

// ---- layer traits ------------------------------------------------------------------------------

void odgsWriteLayerTraits(OdGsFiler& filer, const OdGiLayerTraitsData& traits) {
  filer.writeUInt32(traits.flags);
  // Signed values travel as their 32 bits: a lineweight of -1 is written as 0xFFFFFFFF, and the
  // cast in odgsReadLayerTraits turns it back into -1.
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
  // The colour goes through the file as one packed word, so its method and its value come back
  // together.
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
  // Finite numbers are asked for wherever a double is kept. Plain readDouble serves here just for
  // a value that is dropped.
  color.factor = filer.readFiniteDouble();
  color.color.setColor(filer.readUInt32());
  return color;
}

namespace {
// The code ahead of each texture, which tells the reader what body follows. The numbers are part
// of the file format (0 none, 1 image file, 2 procedural, 3 raster), so a new kind goes at the
// end; reordering them would make stored textures read as another kind.
enum TraitsRecordTexture : OdUInt32 {
  kTextureNone,
  kTextureImageFile,
  kTextureProcedural,
  kTextureRaster
};

// The same three-value layout as odgsWriteMaterialColor, for the colour type that textures use. It
// leads with a source where the other leads with a method.
void traitsRecordWriteColor(OdGsFiler& filer, const OdGiMaterialColorRecord& color) {
  filer.writeUInt32(static_cast<OdUInt32>(color.source));
  filer.writeDouble(color.factor);
  filer.writeUInt32(color.color.color());
}

OdGiMaterialColorRecord traitsRecordReadColor(OdGsFiler& filer) {
  OdGiMaterialColorRecord color;
  color.source = static_cast<OdInt32>(filer.readUInt32());
  color.factor = filer.readFiniteDouble();
  color.color.setColor(filer.readUInt32());
  return color;
}

// A picture as a BMP file with no length before it: its own file header says how long it is.
void traitsRecordWriteRasterImage(OdGsFiler& filer, const OdGiRasterImageTexture& texture) {
  const OdGiRasterImage* image = texture.rasterImage();
  // A texture without a picture is this one false flag. The reader then returns at once and leaves
  // its texture without an image.
  filer.writeBool(image != nullptr);
  if (!image) return;
  const std::vector<OdUInt8> bytes = odWriteBmp(*image);
  // The size in the BMP's own header has to equal the number of bytes written here, since the
  // reader finds the start of the next value by it.
  filer.writeRawData(bytes.data(), static_cast<OdUInt32>(bytes.size()));
}

void traitsRecordReadRasterImage(OdGsFiler& filer, OdGiRasterImageTexture& texture) {
  if (!filer.readBool()) return;
  // Just enough of the BMP header to learn the length: two signature bytes and a four-byte size.
  OdUInt8 header[6];
  filer.readRawData(header, sizeof(header));
  if (header[0] != 'B' || header[1] != 'M')
    odgsRefuseCacheFile("an embedded picture that is no BMP");
  // The size is little-endian: bytes 36 10 00 00 (hex) give 54 + 16 * 256 = 4150. Each byte is
  // widened to unsigned before its shift, because as a plain int a top byte of 0x80 or more would
  // be shifted into the sign bit.
  const OdUInt32 size = static_cast<OdUInt32>(header[2]) | (static_cast<OdUInt32>(header[3]) << 8) |
                        (static_cast<OdUInt32>(header[4]) << 16) |
                        (static_cast<OdUInt32>(header[5]) << 24);
  // The lower limit is tested first because the subtraction is unsigned and would wrap for a size
  // under 6. Passing both tests also bounds the allocation below by what the file still holds. A
  // size of exactly 6 gets through and is left to odReadBmp to judge.
  if (size < sizeof(header) || size - sizeof(header) > filer.bytesLeft())
    odgsRefuseCacheFile("an embedded picture longer than the rest of the file");
  std::vector<OdUInt8> bytes(size);
  // The six header bytes are already consumed from the filer, so they are put back in front: the
  // decoder needs the whole BMP in one block.
  std::memcpy(bytes.data(), header, sizeof(header));
  filer.readRawData(bytes.data() + sizeof(header), size - static_cast<OdUInt32>(sizeof(header)));
  // No more pixels than one bit each of the bytes read could hold: a run-length picture that
  // claims more is refused before its rows are allocated.
  std::string failure;
  // For the 4150-byte example the limit is 33200 pixels. The size is widened before the
  // multiplication, since from 512 MiB on the product would no longer fit 32 bits.
  OdExGiRasterImagePtr image =
      odReadBmp(bytes.data(), bytes.size(), static_cast<unsigned long long>(size) * 8, &failure);
  if (image.isNull()) odgsRefuseCacheFile(("an embedded picture: " + failure).c_str());
  texture.setRasterImage(image.get());
}

void traitsRecordWriteProcedural(OdGsFiler& filer, const OdGiProceduralTexture& texture) {
  // The kind is stored first and the reader chooses the body by it, while the writer chooses the
  // body by class. The two must agree: an object that reports kWood has to be an OdGiWoodTexture,
  // or the reader takes a different number of values than were written.
  filer.writeUInt32(static_cast<OdUInt32>(texture.proceduralKind()));
  // Wood and marble share this part. Wood is tested inside the branch because it is a two-colour
  // texture as well and adds just its third parameter at the end.
  if (const auto* twoColor = dynamic_cast<const OdGiTwoColorTexture*>(&texture)) {
    traitsRecordWriteColor(filer, twoColor->firstColor());
    traitsRecordWriteColor(filer, twoColor->secondColor());
    filer.writeDouble(twoColor->parameter1());
    filer.writeDouble(twoColor->parameter2());
    if (const auto* wood = dynamic_cast<const OdGiWoodTexture*>(&texture))
      filer.writeDouble(wood->parameter3());
  } else if (const auto* generic = dynamic_cast<const OdGiGenericTexture*>(&texture)) {
    odgsWriteGiVariant(filer, generic->variantDataReference().get());
  }
}

void traitsRecordReadTwoColors(OdGsFiler& filer, OdGiTwoColorTexture& texture) {
  texture.setFirstColor(traitsRecordReadColor(filer));
  texture.setSecondColor(traitsRecordReadColor(filer));
  texture.setParameter1(filer.readFiniteDouble());
  texture.setParameter2(filer.readFiniteDouble());
}

// Reads the kind and then the body that belongs to it. A kind outside the three gives a null
// texture with nothing more consumed, which keeps the filer in step as long as the writer stored
// no body for that kind.
OdGiMaterialTexturePtr traitsRecordReadProcedural(OdGsFiler& filer) {
  switch (filer.readUInt32()) {
    case OdGiProceduralTexture::kWood: {
      OdSmartPtr<OdGiWoodTexture> wood = OdGiWoodTexture::createObject();
      traitsRecordReadTwoColors(filer, *wood);
      wood->setParameter3(filer.readFiniteDouble());
      return wood;
    }
    case OdGiProceduralTexture::kMarble: {
      OdSmartPtr<OdGiMarbleTexture> marble = OdGiMarbleTexture::createObject();
      traitsRecordReadTwoColors(filer, *marble);
      return marble;
    }
    case OdGiProceduralTexture::kGeneric: {
      OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
      // Null when the writer found no definition and stored just a false flag; it is handed to the
      // texture as it is.
      OdGiVariantPtr definition = odgsReadGiVariant(filer);
      generic->setVariantData(definition.get());
      return generic;
    }
    default:
      return OdGiMaterialTexturePtr();
  }
}

// Accepts a null texture: dynamic_cast of a null pointer gives null, so each test fails and
// kTextureNone is written. A texture class outside the three tested ends the same way and comes
// back as no texture.
void traitsRecordWriteTexture(OdGsFiler& filer, const OdGiMaterialTexture* texture) {
  if (const auto* file = dynamic_cast<const OdGiImageFileTexture*>(texture)) {
    filer.writeUInt32(kTextureImageFile);
    filer.writeString(file->sourceFileName());
  } else if (const auto* procedural = dynamic_cast<const OdGiProceduralTexture*>(texture)) {
    // A procedural texture has two codes in a row: this one, and then its kind, written by
    // traitsRecordWriteProcedural.
    filer.writeUInt32(kTextureProcedural);
    traitsRecordWriteProcedural(filer, *procedural);
  } else if (const auto* raster = dynamic_cast<const OdGiRasterImageTexture*>(texture)) {
    filer.writeUInt32(kTextureRaster);
    traitsRecordWriteRasterImage(filer, *raster);
  } else {
    filer.writeUInt32(kTextureNone);
  }
}

OdGiMaterialTexturePtr traitsRecordReadTexture(OdGsFiler& filer) {
  switch (filer.readUInt32()) {
    case kTextureImageFile: {
      OdSmartPtr<OdGiImageFileTexture> file = OdGiImageFileTexture::createObject();
      file->setSourceFileName(filer.readString());
      return file;
    }
    case kTextureProcedural:
      return traitsRecordReadProcedural(filer);
    case kTextureRaster: {
      OdSmartPtr<OdGiRasterImageTexture> raster = OdGiRasterImageTexture::createObject();
      traitsRecordReadRasterImage(filer, *raster);
      return raster;
    }
    // kTextureNone and unknown codes both end here, with nothing read after the code.
    default:
      return OdGiMaterialTexturePtr();
  }
}
}  // namespace

void odgsWriteMaterialMap(OdGsFiler& filer, const OdGiMaterialMapRecord& map) {
  // Each field is written whatever the source says, the file name and the texture code included,
  // so the reader needs no branch before it reaches the texture.
  filer.writeUInt32(static_cast<OdUInt32>(map.source));
  filer.writeString(map.fileName);
  filer.writeDouble(map.blendFactor);
  filer.writeUInt32(static_cast<OdUInt32>(map.projection));
  filer.writeUInt32(static_cast<OdUInt32>(map.uTiling));
  filer.writeUInt32(static_cast<OdUInt32>(map.vTiling));
  filer.writeUInt32(static_cast<OdUInt32>(map.autoTransform));
  filer.writeMatrix3d(map.transform);
  traitsRecordWriteTexture(filer, map.texture.get());
}

OdGiMaterialMapRecord odgsReadMaterialMap(OdGsFiler& filer) {
  // A fresh map: the scene's defaults where the record leaves a value out.
  OdGiMaterialMapRecord map;
  map.source = static_cast<OdInt32>(filer.readUInt32());
  map.fileName = filer.readString();
  map.blendFactor = filer.readFiniteDouble();
  map.projection = static_cast<OdInt32>(filer.readUInt32());
  map.uTiling = static_cast<OdInt32>(filer.readUInt32());
  map.vTiling = static_cast<OdInt32>(filer.readUInt32());
  map.autoTransform = static_cast<OdInt32>(filer.readUInt32());
  map.transform = filer.readMatrix3d();
  map.texture = traitsRecordReadTexture(filer);
  return map;
}

// Writes a present flag, a type code and then the value. A type without a case stores no value,
// and the reader's default branch expects none. Tables recurse, with a key ahead of each element.
void odgsWriteGiVariant(OdGsFiler& filer, const OdGiVariant* variant) {
  filer.writeBool(variant != nullptr);
  if (!variant) return;
  filer.writeUInt32(static_cast<OdUInt32>(variant->type()));
  switch (variant->type()) {
    case OdGiVariant::kBoolean:
      filer.writeBool(variant->asBoolean());
      break;
    case OdGiVariant::kInt:
      filer.writeInt32(variant->asInt());
      break;
    case OdGiVariant::kDouble:
      filer.writeDouble(variant->asDouble());
      break;
    case OdGiVariant::kColor:
      filer.writeUInt32(variant->asColor().color());
      break;
    case OdGiVariant::kString:
      filer.writeString(variant->asString());
      break;
    case OdGiVariant::kTable: {
      const int count = variant->getElemCount();
      filer.writeInt32(count);
      for (int i = 0; i < count; ++i) {
        OdString key;
        // This call also fills in the key, so it has to come before the key is written.
        OdGiVariantPtr element = variant->getElemAt(i, key);
        filer.writeString(key);
        // A null element becomes a lone false flag, but its key and its place in the count remain.
        odgsWriteGiVariant(filer, element.get());
      }
      break;
    }
    default:
      break;
  }
}

OdGiVariantPtr odgsReadGiVariant(OdGsFiler& filer) {
  // Made before anything is read and held until the return. A table calls this function again for
  // each element, so tables within tables hold one such guard per level.
  OdGsFilerNesting nesting(filer);
  // Null means that the writer had no variant. A variant that was present but has an unknown type
  // code comes back as a freshly created object instead.
  if (!filer.readBool()) return OdGiVariantPtr();
  OdGiVariantPtr variant = OdGiVariant::createObject();
  switch (filer.readUInt32()) {
    case OdGiVariant::kBoolean:
      variant->assignBool(filer.readBool());
      break;
    case OdGiVariant::kInt:
      variant->assignInt(filer.readInt32());
      break;
    case OdGiVariant::kDouble:
      variant->assignDouble(filer.readFiniteDouble());
      break;
    case OdGiVariant::kColor: {
      OdCmEntityColor color;
      color.setColor(filer.readUInt32());
      variant->assignColor(color);
      break;
    }
    case OdGiVariant::kString:
      variant->assignString(filer.readString());
      break;
    case OdGiVariant::kTable: {
      const OdInt32 count = filer.readInt32();
      // A key's length and the element's present flag at least per element.
      if (count < 0 || static_cast<OdUInt64>(count) * 5u > filer.bytesLeft())
        odgsRefuseCacheFile("a table of more elements than the rest of the file holds");
      for (OdInt32 i = 0; i < count; ++i) {
        // Key and element are read in separate statements. As arguments of a single setElem call
        // their order of evaluation would not be fixed, and the key has to leave the file first.
        const OdString key = filer.readString();
        OdGiVariantPtr element = odgsReadGiVariant(filer);
        // An element with no value stays in the table as an undefined one.
        variant->setElem(key, element.isNull() ? *OdGiVariant::createObject() : *element);
      }
      break;
    }
    default:
      break;
  }
  return variant;
}

// Values from the two structures alternate in the file: a map stands next to the colour or number
// it belongs to, not in a block of its own. A field added to either structure therefore needs its
// place here and the same place in odgsReadMaterialTraits.
void odgsWriteMaterialTraits(OdGsFiler& filer, const OdGiMaterialTraitsData& traits,
                             const OdGiMaterialTraitsMaps& maps) {
  odgsWriteMaterialColor(filer, traits.ambient);
  odgsWriteMaterialColor(filer, traits.diffuse);
  odgsWriteMaterialMap(filer, maps.diffuse);
  odgsWriteMaterialColor(filer, traits.specular);
  odgsWriteMaterialMap(filer, maps.specular);
  filer.writeDouble(traits.specularGloss);
  odgsWriteMaterialMap(filer, maps.reflection);
  filer.writeDouble(traits.opacity);
  odgsWriteMaterialMap(filer, maps.opacity);
  odgsWriteMaterialMap(filer, maps.bump);
  filer.writeDouble(traits.refractionIndex);
  odgsWriteMaterialMap(filer, maps.refraction);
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
  // Stored as a flag, so any nonzero value comes back as 1.
  filer.writeBool(traits.twoSided != 0);
  filer.writeUInt32(static_cast<OdUInt32>(traits.luminanceMode));
  filer.writeDouble(traits.luminance);
  odgsWriteMaterialMap(filer, maps.normal);
  // The method and strength of the normal map are kept with the maps, not with the traits, but are
  // stored right after the map they apply to.
  filer.writeUInt32(static_cast<OdUInt32>(maps.normalMethod));
  filer.writeDouble(maps.normalStrength);
  filer.writeUInt32(static_cast<OdUInt32>(traits.globalIllumination));
  filer.writeUInt32(static_cast<OdUInt32>(traits.finalGather));
  // The auxiliary channel and colours, which this system's materials do not have.
  const OdGiMaterialColor none;
  // From here on the values are filler that keeps the record's length: one colour, one map, four
  // colours, a double and a word. The reader consumes exactly these, so dropping one on a single
  // side would shift everything stored after the material.
  odgsWriteMaterialColor(filer, none);
  odgsWriteMaterialMap(filer, OdGiMaterialMapRecord());
  for (int i = 0; i < 4; ++i) odgsWriteMaterialColor(filer, none);
  filer.writeDouble(0.0);
  filer.writeUInt32(0);
}

// Fields are assigned as they are read. If a read throws part way, the earlier fields already hold
// the file's values, so the caller should not use the two structures after a failure.
void odgsReadMaterialTraits(OdGsFiler& filer, OdGiMaterialTraitsData& traits,
                            OdGiMaterialTraitsMaps& maps) {
  traits.ambient = odgsReadMaterialColor(filer);
  traits.diffuse = odgsReadMaterialColor(filer);
  maps.diffuse = odgsReadMaterialMap(filer);
  traits.specular = odgsReadMaterialColor(filer);
  maps.specular = odgsReadMaterialMap(filer);
  traits.specularGloss = filer.readFiniteDouble();
  maps.reflection = odgsReadMaterialMap(filer);
  traits.opacity = filer.readFiniteDouble();
  maps.opacity = odgsReadMaterialMap(filer);
  maps.bump = odgsReadMaterialMap(filer);
  traits.refractionIndex = filer.readFiniteDouble();
  maps.refraction = odgsReadMaterialMap(filer);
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
  maps.normal = odgsReadMaterialMap(filer);
  maps.normalMethod = static_cast<OdInt32>(filer.readUInt32());
  maps.normalStrength = filer.readFiniteDouble();
  traits.globalIllumination = static_cast<OdInt32>(filer.readUInt32());
  traits.finalGather = static_cast<OdInt32>(filer.readUInt32());
  // Read for their position alone and dropped. They still pass through the normal readers, so a
  // bad picture or table inside the unused map is refused like one in a map that is kept.
  odgsReadMaterialColor(filer);
  odgsReadMaterialMap(filer);  // the auxiliary channel's
  for (int i = 0; i < 4; ++i) odgsReadMaterialColor(filer);
  filer.readDouble();
  filer.readUInt32();
}

// ---- light traits ------------------------------------------------------------------------------

void odgsWriteShadowParams(OdGsFiler& filer, const OdGiShadowParameters& shadow) {
  // The order and widths here are those of the file, not of the structure: firstFlag and
  // firstShort shrink to flags, while thirdShort and secondWord take one byte each and so can
  // carry 0 to 255.
  filer.writeBool(shadow.firstFlag != 0);
  filer.writeUChar(shadow.secondFlag);
  filer.writeUInt16(shadow.secondShort);  // the map size
  filer.writeUChar(static_cast<OdUInt8>(shadow.thirdShort));
  filer.writeBool(shadow.firstShort != 0);
  filer.writeUChar(static_cast<OdUInt8>(shadow.secondWord));
  // No count is stored: the length of the array is part of the format, and the reader loops over
  // the same member.
  for (double value : shadow.doubles) filer.writeDouble(value);
}

void odgsReadShadowParams(OdGsFiler& filer, OdGiShadowParameters& shadow) {
  shadow.firstFlag = filer.readBool() ? 1 : 0;
  shadow.secondFlag = filer.readUChar();
  const OdUInt16 mapSize = filer.readUInt16();
  // Accepts powers of two from 64 to 4096. 1024 & 1023 is 0, so 1024 is taken; 1000 & 999 is 992,
  // so 1000 is ignored and the structure keeps the size it had. Zero would pass the bit test and
  // is kept out by the lower limit. The value is consumed from the file either way.
  if (mapSize >= 64 && mapSize <= 4096 && (mapSize & (mapSize - 1)) == 0)
    shadow.secondShort = mapSize;
  shadow.thirdShort = filer.readUChar();
  shadow.firstShort = filer.readBool() ? 1 : 0;
  shadow.secondWord = filer.readUChar();
  for (double& value : shadow.doubles) value = filer.readFiniteDouble();
}

namespace {
// The head of each light record. It holds no light kind, so whoever reads a light must already
// know which structure to pass; the overload chosen by that structure's type decides how the rest
// is read.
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
// Three doubles in the order red, green, blue, unlike the light's own colour, which is one packed
// word.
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
  // The kind takes one byte and the limits are stored even when useLimits is false, so the block
  // has the same length for each light.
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

// A distant light has a direction in place of a position and stores no attenuation block.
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

// This layout is also the front part of a web light's record, so a change here or in the matching
// reader changes both kinds.
void odgsWriteLightTraits(OdGsFiler& filer, const OdGiPointLightTraitsData& light) {
  traitsRecordWriteCommon(filer, light);
  filer.writePoint3d(light.position);
  traitsRecordWriteAttenuation(filer, light.attenuation);
  filer.writeDouble(light.physicalIntensity);
  traitsRecordWriteLamp(filer, light.lampColor);
  filer.writeBool(light.hasTarget);
  // Written even when hasTarget is false. The reader takes it without looking at the flag, so the
  // two sides stay in step.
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
  // A spot light's target follows its position directly and has no flag, whereas a point light
  // stores a flag and its target near the end. The two records cannot be read for one another.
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
  // The cast selects the point light overload. Without it the call would resolve to this same
  // function and recurse without end.
  odgsWriteLightTraits(filer, static_cast<const OdGiPointLightTraitsData&>(light));
  filer.writeString(light.webFileName);
  filer.writeVector3d(light.webRotation);
  filer.writeDouble(light.webDouble);
  // Both integers are cut to one byte in the file, so the values that survive a save and load are
  // 0 to 255.
  filer.writeUChar(static_cast<OdUInt8>(light.webInt1));
  filer.writeUChar(static_cast<OdUInt8>(light.webInt2));
  filer.writeBool(light.webFlag);
}

void odgsReadLightTraits(OdGsFiler& filer, OdGiWebLightTraitsData& light) {
  odgsReadLightTraits(filer, static_cast<OdGiPointLightTraitsData&>(light));
  // The kind is not in the record and the point light reader does not set it, so the structure is
  // marked as a web light here.
  light.kind = OdGiLightTraitsData::kWeb;
  light.webFileName = filer.readString();
  light.webRotation = filer.readFiniteVector3d();
  light.webDouble = filer.readFiniteDouble();
  light.webInt1 = filer.readUChar();
  light.webInt2 = filer.readUChar();
  light.webFlag = filer.readBool();
}
