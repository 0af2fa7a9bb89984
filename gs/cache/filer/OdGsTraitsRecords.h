// The value records the layer, material and light nodes write into the cache file: layer
// traits, material traits with their colours and texture maps, and the light traits of the four
// light types with their shadow settings.
#pragma once

#include "gi/traits/OdGiLayerTraitsTaker.h"
#include "gi/materials/OdGiMaterialTraits.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/cache/filer/OdGsFiler.h"

void odgsWriteLayerTraits(OdGsFiler& filer, const OdGiLayerTraitsData& traits);
void odgsReadLayerTraits(OdGsFiler& filer, OdGiLayerTraitsData& traits);
// The bytes a layer traits record takes, for counts held against the file.
constexpr OdUInt32 kOdGsLayerTraitsRecordBytes = 5 * 4 + 3 * 8;

void odgsWriteMaterialColor(OdGsFiler& filer, const OdGiMaterialColor& color);
OdGiMaterialColor odgsReadMaterialColor(OdGsFiler& filer);
// The material traits of this system keep no texture maps: every map is written as the empty
// map, and the maps and textures a file holds are read and dropped (an embedded picture is
// stepped over by the length its own header gives).
void odgsWriteMaterialTraits(OdGsFiler& filer, const OdGiMaterialTraitsData& traits);
void odgsReadMaterialTraits(OdGsFiler& filer, OdGiMaterialTraitsData& traits);
void odgsWriteEmptyMaterialMap(OdGsFiler& filer);
void odgsSkipMaterialMap(OdGsFiler& filer);
// A Gi variant record read and dropped, nested tables included.
void odgsSkipGiVariant(OdGsFiler& filer);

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
