// Shares loaded textures between the materials of one rendering device: for each texture it
// was told about, the texture entry that holds its pixels, so that a later request for an
// equal texture gets the same entry. Textures are compared only by the stored texture's
// equality. The picture devices of this program draw no materials and make no manager.
#pragma once

#include "gi/materials/OdGiMaterialMapRecord.h"
#include "gi/materials/OdGiMaterialTextureLoaderExt.h"

class OdGiMaterialTextureManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTextureManager);
  // 0: only image textures (file and raster image) are looked up and linked; 1: every texture;
  // 2: caching off (lookups find nothing, links are ignored).
  enum CachingMode { kImageTextures = 0, kAllTextures = 1, kNoCaching = 2 };
  virtual void setCachingMode(int mode) = 0;
  virtual int cachingMode() const = 0;
  virtual void setLoaderExtension(OdGiMaterialTextureLoaderExt* extension) = 0;
  virtual OdGiMaterialTextureLoaderExtPtr loaderExtension() const = 0;

  virtual OdGiMaterialTextureEntryPtr findByFileName(const OdString& fileName) = 0;
  virtual OdGiMaterialTextureEntryPtr findByTexture(const OdGiMaterialTexture* texture) = 0;
  virtual OdGiMaterialTextureEntryPtr findByMaterialMap(const OdGiMaterialMapRecord& map) = 0;
  // The words w1..w3 go unread to the loader extension.
  virtual OdGiMaterialTextureEntryPtr findOrLoadByFileName(const OdGiTextureDeviceData& deviceData,
                                                           OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
                                                           const OdString& fileName) = 0;
  virtual OdGiMaterialTextureEntryPtr findOrLoadByTexture(const OdGiTextureDeviceData& deviceData,
                                                          OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
                                                          const OdGiMaterialTexture* texture) = 0;
  virtual OdGiMaterialTextureEntryPtr findOrLoadByMaterialMap(
      const OdGiTextureDeviceData& deviceData, OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
      const OdGiMaterialMapRecord& map) = 0;

  virtual void linkFileName(const OdString& fileName, OdGiMaterialTextureEntry* entry) = 0;
  virtual void linkTexture(const OdGiMaterialTexture* texture, OdGiMaterialTextureEntry* entry) = 0;
  virtual void linkMaterialMap(const OdGiMaterialMapRecord& map,
                               OdGiMaterialTextureEntry* entry) = 0;
  // By identity of the entry.
  virtual bool isLinked(const OdGiMaterialTextureEntry* entry) const = 0;
  // Removes the first pair holding the entry.
  virtual void unlink(const OdGiMaterialTextureEntry* entry) = 0;
  virtual void unlinkAll() = 0;
  virtual OdUInt32 linkCount() const = 0;
  // InvalidIndex past the pairs.
  virtual OdGiMaterialTexturePtr textureAt(OdUInt32 index) const = 0;
  virtual OdGiMaterialTextureEntryPtr entryAt(OdUInt32 index) const = 0;
};
using OdGiMaterialTextureManagerPtr = OdSmartPtr<OdGiMaterialTextureManager>;
