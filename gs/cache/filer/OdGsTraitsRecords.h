// The value records the layer, material and light nodes write into the cache file: layer
// traits, material traits with their colours and texture maps, and the light traits of the four
// light types with their shadow settings.
#pragma once

#include "gi/materials/OdGiMaterialTraits.h"
#include "gi/traits/OdGiLayerTraitsTaker.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/cache/filer/OdGsFiler.h"

void odgsWriteLayerTraits(OdGsFiler& filer, const OdGiLayerTraitsData& traits);
void odgsReadLayerTraits(OdGsFiler& filer, OdGiLayerTraitsData& traits);
// The bytes a layer traits record takes, for counts held against the file.
constexpr OdUInt32 kOdGsLayerTraitsRecordBytes = 5 * 4 + 3 * 8;

void odgsWriteMaterialColor(OdGsFiler& filer, const OdGiMaterialColor& color);
OdGiMaterialColor odgsReadMaterialColor(OdGsFiler& filer);
// The material traits with their texture maps: a map's texture is written by its class (image
// file, wood, marble, generic, raster image, or none for any other) and read into a new texture
// of that class; a raster image is embedded as a BMP file, which its own header measures.
void odgsWriteMaterialTraits(OdGsFiler& filer, const OdGiMaterialTraitsData& traits,
                             const OdGiMaterialTraitsMaps& maps);
void odgsReadMaterialTraits(OdGsFiler& filer, OdGiMaterialTraitsData& traits,
                            OdGiMaterialTraitsMaps& maps);
void odgsWriteMaterialMap(OdGsFiler& filer, const OdGiMaterialMapRecord& map);
OdGiMaterialMapRecord odgsReadMaterialMap(OdGsFiler& filer);
// A Gi variant record, nested tables included (bounded as every nesting of the file is);
// none writes and reads as the record without a value.
void odgsWriteGiVariant(OdGsFiler& filer, const OdGiVariant* variant);
OdGiVariantPtr odgsReadGiVariant(OdGsFiler& filer);

void odgsWriteShadowParams(OdGsFiler& filer, const OdGiShadowParameters& shadow);
// A map size is taken only as a power of two from 64 to 4096.
void odgsReadShadowParams(OdGsFiler& filer, OdGiShadowParameters& shadow);
void odgsWriteLightTraits(OdGsFiler& filer, const OdGiDistantLightTraitsData& light);
void odgsWriteLightTraits(OdGsFiler& filer, const OdGiPointLightTraitsData& light);
void odgsWriteLightTraits(OdGsFiler& filer, const OdGiSpotLightTraitsData& light);
void odgsWriteLightTraits(OdGsFiler& filer, const OdGiWebLightTraitsData& light);
void odgsReadLightTraits(OdGsFiler& filer, OdGiDistantLightTraitsData& light);
void odgsReadLightTraits(OdGsFiler& filer, OdGiPointLightTraitsData& light);
void odgsReadLightTraits(OdGsFiler& filer, OdGiSpotLightTraitsData& light);
void odgsReadLightTraits(OdGsFiler& filer, OdGiWebLightTraitsData& light);
