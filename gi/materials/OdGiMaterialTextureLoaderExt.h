// What a host may supply to load textures itself and to remember loaded pixel data; the
// texture manager and the texture entries call it. The system has no implementation of it.
#pragma once

#include "gi/materials/OdGiMaterialTextureEntry.h"

class OdGiMaterialTextureLoaderExt : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTextureLoaderExt);
  virtual bool canLoadTexture(const OdGiMaterialTexture* texture) = 0;
  // Pass-through words: the manager hands them on unread.
  virtual OdGiMaterialTextureEntryPtr loadTextureEntry(const OdGiTextureDeviceData& deviceData,
                                                       OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
                                                       const OdGiMaterialTexture* texture) = 0;
  virtual OdGiMaterialTextureDataPtr findFileTextureData(const OdGiTextureDeviceData& deviceData,
                                                         const OdRxClass* dataClass,
                                                         const OdGiContext* context,
                                                         OdGiMaterialTextureEntry* entry,
                                                         const OdString& fileName) = 0;
  virtual OdGiMaterialTextureDataPtr findTextureData(const OdGiTextureDeviceData& deviceData,
                                                     const OdRxClass* dataClass,
                                                     const OdGiContext* context,
                                                     OdGiMaterialTextureEntry* entry,
                                                     const OdGiMaterialTexture* texture) = 0;
  virtual void rememberFileTextureData(const OdString& fileName, OdGiMaterialTextureData* data) = 0;
  virtual void rememberTextureData(const OdGiMaterialTexture* texture,
                                   OdGiMaterialTextureData* data) = 0;
};
using OdGiMaterialTextureLoaderExtPtr = OdSmartPtr<OdGiMaterialTextureLoaderExt>;
