// One texture channel of a material as the material keeps it: where the map comes from (0 the
// scene, 1 an image file, 2 a procedural texture), the file, the blend with the channel colour,
// the mapper codes and the texture. Copying shares the texture, as every holder of a map does.
#pragma once

#include "gi/materials/OdGiMaterialTextures.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdString.h"

struct OdGiMaterialMapRecord {
  enum Source { kScene = 0, kFile = 1, kProcedural = 2 };
  OdInt32 source = kFile;
  OdString fileName;
  double blendFactor = 1.0;
  // Mapper codes, kept as read: projection, tilings in u and v, automatic transform.
  OdInt32 projection = 1;
  OdInt32 uTiling = 1;
  OdInt32 vTiling = 1;
  OdInt32 autoTransform = 1;
  OdGeMatrix3d transform;
  OdGiMaterialTexturePtr texture;

  // The texture when it is a wood or marble one (what the file records carry), else null.
  const OdGiTwoColorTexture* twoColorTexture() const {
    return dynamic_cast<const OdGiTwoColorTexture*>(texture.get());
  }
};
