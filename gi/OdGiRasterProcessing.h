// How pixel work and image files are reached: two modules loaded by name, the raster processor
// ("RasterProcessor", which attaches the converter below to images) and the raster services
// ("RxRasterServices", file formats). This layer converts nothing itself.
#pragma once

#include "gi/OdGiRasterImage.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxModule.h"

// Converts an image: pixel format or palette, brightness, contrast, fade, flips and a quarter
// turn, a colour made transparent.
class OdRasterConvertPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRasterConvertPE);
  virtual void convertImage(OdGiRasterImagePtr& result, const OdGiRasterImage* source,
                            bool convertPalette, double brightness, double contrast, double fade,
                            OdUInt32 background, bool flipX, bool flipY, bool rotate90,
                            const OdGiRasterImage* destination, bool transparency) = 0;
};

class OdRasterProcessingServices : public OdRxModule {
 public:
  ODRX_DECLARE_MEMBERS(OdRasterProcessingServices);
};

class OdRxRasterServices : public OdRxModule {
 public:
  ODRX_DECLARE_MEMBERS(OdRxRasterServices);
  virtual OdArray<OdUInt32> supportedFormats() const = 0;
  virtual bool isFormatSupported(OdUInt32 formatId) const;
  // The picture of a file, or null with the reason in `failure` (when given). The size its
  // header declares is checked against `maxPixels` before anything is decoded. Services
  // without file formats answer null.
  virtual OdGiRasterImagePtr loadRasterImage(const OdString& path, unsigned long long maxPixels,
                                             OdString* failure = nullptr) const;
};

// The one conversion entry: loads the raster processor (quietly) and hands the image to the
// converter it attached. OdError_NotThatKindOfClass when there is none; nothing is converted.
OdGiRasterImagePtr odGiRasterProcessorConvert(const OdGiRasterImage* source, bool convertPalette,
                                              double brightness, double contrast, double fade,
                                              OdUInt32 background, bool flipX, bool flipY,
                                              bool rotate90, const OdGiRasterImage* destination,
                                              bool transparency);
