// The loaded form of one material texture: a texture entry owns texture data holding the
// texture's pixels as 32-bit BGRA words, filled from an image file, a raster image texture,
// a wood or marble texture, a material map, or the dither pattern of an opacity. The texture
// data class is the caller's, so that a rendering device can keep its own objects beside the
// pixels; OdGiDefaultMaterialTextureDataImpl keeps them in memory.
#pragma once

#include "gi/materials/OdGiMaterialMapRecord.h"
#include "gi/raster/OdGiRasterImage.h"
#include "gi/raster/OdGiRasterImages.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGiContext;
class OdRxClass;
class OdGiMaterialTextureLoaderExt;

// Handed unchanged to the texture data when it is filled: two integers and an object of the
// device's choosing.
struct OdGiTextureDeviceData {
  OdInt32 first = 0;
  OdInt32 second = 0;
  OdRxObjectPtr object;
};

class OdGiMaterialTextureData : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTextureData);
  virtual void setPixels(const OdGiTextureDeviceData& deviceData,
                         const OdGiBgraImageData& image) = 0;
  // The pixels (shared, no copy), the width and the height (pixel count / width).
  virtual void pixels(OdArray<OdUInt32>& pixels, OdUInt32& width, OdUInt32& height) const = 0;
  virtual bool hasPixels() const = 0;
};
using OdGiMaterialTextureDataPtr = OdSmartPtr<OdGiMaterialTextureData>;

class OdGiDefaultMaterialTextureDataImpl : public OdGiMaterialTextureData {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDefaultMaterialTextureDataImpl);
  void setPixels(const OdGiTextureDeviceData& deviceData, const OdGiBgraImageData& image) override;
  void pixels(OdArray<OdUInt32>& pixels, OdUInt32& width, OdUInt32& height) const override;
  bool hasPixels() const override { return !m_pixels.isEmpty(); }

 private:
  OdArray<OdUInt32> m_pixels;
  OdUInt32 m_width = 0;
};

// How a picture file becomes a raster image: a host's extension, of the loader's class or of
// the drawing context's (the database module attaches one to the database class). `failure`
// (when given) says why none came back.
class OdGiRasterImageLoaderPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRasterImageLoaderPE);
  virtual OdGiRasterImagePtr loadRasterImage(const OdString& fileName, OdRxObject* database,
                                             OdString* failure = nullptr) = 0;
};
using OdGiRasterImageLoaderPEPtr = OdSmartPtr<OdGiRasterImageLoaderPE>;

// Reads the picture files of textures. The registered class's loader asks the extensions
// above, else the raster services module, within a bound on the picture's size.
class OdGiRasterImageLoader : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRasterImageLoader);
  // The largest picture a texture takes, in pixels; a larger one is refused before decoding.
  static constexpr unsigned long long kMaxTexturePixels = 16ull << 20;
  virtual OdGiRasterImagePtr loadRasterImage(const OdString& fileName, const OdGiContext* context,
                                             int flags, OdString* failure = nullptr);
};
using OdGiRasterImageLoaderPtr = OdSmartPtr<OdGiRasterImageLoader>;

// Told around the load of a texture's file; a host attaches it to the entry class. The name
// given to `beforeLoad` may be changed: the changed name is loaded.
class OdGiMaterialTextureLoadPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTextureLoadPE);
  virtual void beforeLoad(OdString& fileName, OdRxObject* database) = 0;
  virtual void loadSucceeded(const OdString& fileName, OdRxObject* database) = 0;
  virtual void loadFailed(const OdString& fileName, OdRxObject* database) = 0;
};
using OdGiMaterialTextureLoadPEPtr = OdSmartPtr<OdGiMaterialTextureLoadPE>;

class OdGiMaterialTextureEntry : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTextureEntry);
  virtual OdGiMaterialTextureDataPtr textureData() const = 0;
  // Texture data present and holding pixels.
  virtual bool hasTextureData() const = 0;
  // Size and scale of the pixels generated for wood and marble (256 × 256, 1.0 at first).
  virtual OdUInt32 generatedWidth() const = 0;
  virtual void setGeneratedWidth(OdUInt32 width) = 0;
  virtual OdUInt32 generatedHeight() const = 0;
  virtual void setGeneratedHeight(OdUInt32 height) = 0;
  virtual void setGeneratedSize(OdUInt32 width, OdUInt32 height) = 0;
  virtual double generatedScale() const = 0;
  virtual void setGeneratedScale(double scale) = 0;
  // Every load answers whether the entry holds pixels at its end. The context serves only its
  // database; it and the loader extension may be null.
  virtual bool loadOpacityPattern(const OdGiTextureDeviceData& deviceData,
                                  const OdRxClass* dataClass, const OdGiContext* context,
                                  double opacity, OdGiMaterialTextureLoaderExt* extension) = 0;
  virtual bool loadFromFile(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                            const OdGiContext* context, const OdString& fileName,
                            OdGiMaterialTextureLoaderExt* extension) = 0;
  virtual bool loadFromTexture(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                               const OdGiContext* context, const OdGiMaterialTexture* texture,
                               OdGiMaterialTextureLoaderExt* extension) = 0;
  virtual bool loadFromMaterialMap(const OdGiTextureDeviceData& deviceData,
                                   const OdRxClass* dataClass, const OdGiContext* context,
                                   const OdGiMaterialMapRecord& map,
                                   OdGiMaterialTextureLoaderExt* extension) = 0;
  virtual void setTextureData(const OdGiMaterialTextureData* data) = 0;
  // Why the last file load gave no picture (empty after a load that found one).
  virtual OdString loadFailure() const = 0;
};
using OdGiMaterialTextureEntryPtr = OdSmartPtr<OdGiMaterialTextureEntry>;

// The cell pattern of an opacity level 0..99: bit c of byte r set when row r, column c of the
// 8 × 8 dither cell is opaque.
const OdUInt8* odGiOpacityPattern(int level);
