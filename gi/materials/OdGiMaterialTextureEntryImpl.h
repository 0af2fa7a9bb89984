// The texture entry of this system: its state and the steps its loads share.
#pragma once

#include "gi/materials/OdGiMaterialTextureEntry.h"

// Holds one texture's data through a smart pointer, beside the size and scale for generated pixels
// and the reason of the last failure. The public loads end by setting or replacing m_data, and the
// private steps below them rely on that member instead of passing data along.
class OdGiMaterialTextureEntryImpl : public OdGiMaterialTextureEntry {
 public:
  OdGiMaterialTextureDataPtr textureData() const override { return m_data; }
  // Both parts are needed: after a failed load the entry can hold a data object that was created
  // but never filled.
  bool hasTextureData() const override { return m_data.get() && m_data->hasPixels(); }
  OdUInt32 generatedWidth() const override { return m_width; }
  // Only stores the number; pixels already in the entry are not generated anew.
  void setGeneratedWidth(OdUInt32 width) override { m_width = width; }
  OdUInt32 generatedHeight() const override { return m_height; }
  void setGeneratedHeight(OdUInt32 height) override { m_height = height; }
  // Goes through the two virtual setters, so an override of either also takes effect here.
  void setGeneratedSize(OdUInt32 width, OdUInt32 height) override {
    setGeneratedWidth(width);
    setGeneratedHeight(height);
  }
  double generatedScale() const override { return m_scale; }
  void setGeneratedScale(double scale) override { m_scale = scale; }
  bool loadOpacityPattern(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                          const OdGiContext* context, double opacity,
                          OdGiMaterialTextureLoaderExt* extension) override;
  bool loadFromFile(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                    const OdGiContext* context, const OdString& fileName,
                    OdGiMaterialTextureLoaderExt* extension) override;
  bool loadFromTexture(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                       const OdGiContext* context, const OdGiMaterialTexture* texture,
                       OdGiMaterialTextureLoaderExt* extension) override;
  bool loadFromMaterialMap(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                           const OdGiContext* context, const OdGiMaterialMapRecord& map,
                           OdGiMaterialTextureLoaderExt* extension) override;
  // Shares the given object and does not copy it; null empties the entry.
  void setTextureData(const OdGiMaterialTextureData* data) override { m_data = data; }
  OdString loadFailure() const override { return m_failure; }

 private:
  // Replaces the texture data by a new instance of the class (which may make none).
  bool createData(const OdRxClass* dataClass);
  // Brings the picture to BGRA words and fills the present m_data, which must not be null. A false
  // answer means that nothing was filled in.
  bool convertAndFill(const OdGiTextureDeviceData& deviceData, const OdGiRasterImage& image);
  // The data the host's loader extension already holds for the texture, when it holds some.
  bool takeKnownData(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                     const OdGiContext* context, const OdGiMaterialTexture* texture,
                     OdGiMaterialTextureLoaderExt* extension);
  // The load for a texture that carries its picture in memory; the texture must be of the raster
  // image class, as loadFromTexture makes sure.
  bool loadRasterImageTexture(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                              const OdGiContext* context, const OdGiMaterialTexture* texture,
                              OdGiMaterialTextureLoaderExt* extension);
  // Where loadFromTexture sends every texture whose class derives from OdGiProceduralTexture.
  bool loadProcedural(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                      const OdGiContext* context, const OdGiMaterialTexture* texture,
                      OdGiMaterialTextureLoaderExt* extension);
  bool generate(const OdGiTextureDeviceData& deviceData, const OdRxClass* dataClass,
                const OdGiProceduralTexture& texture);

  // May be shared with the host's extension, which is handed this same object to remember, and
  // with other entries that it gives the object to. Refilling it in place would change them too;
  // the loads for files and raster images make a new object instead.
  OdGiMaterialTextureDataPtr m_data;
  OdUInt32 m_width = 256, m_height = 256;
  double m_scale = 1.0;
  // Cleared at the start of each file load and set when the file gives no picture or when a
  // picture exceeds the pixel bound.
  OdString m_failure;
};
