// How pixel work and image files are reached: two modules loaded by name, the raster processor
// ("RasterProcessor", which attaches the converter below to images) and the raster services
// ("RxRasterServices", file formats). This layer converts nothing itself.
#pragma once
#include <cstddef>
#include <vector>
#include "gi/raster/OdGiRasterImage.h"
#include "gi/raster/OdRxRasterFormats.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxModule.h"

class OdStreamBuf;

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
  // The picture of a file, or null with the reason in `failure` (when given). A picture of more
  // than `maxPixels` (the budget of the picture it is drawn into) comes reduced to fit them, the
  // size of its file told with it (OdExGiRasterImage::fileWidthInPixels); one beyond the picture
  // limits is refused before anything is decoded. Services without file formats answer null.
  virtual OdGiRasterImagePtr loadRasterImage(const OdString& path, unsigned long long maxPixels,
                                             OdString* failure = nullptr) const;
  // The same for a picture file's bytes held in memory (a drawing's own thumbnail, say), whose
  // pixels are converted rather than drawn: more than `maxPixels` are refused, not reduced.
  virtual OdGiRasterImagePtr loadRasterImageFromMemory(const OdUInt8* bytes, std::size_t size,
                                                       unsigned long long maxPixels,
                                                       OdString* failure = nullptr) const;
  // The picture as the bytes of a file of the format (by its four-letter code, under the
  // options of OdRxRasterFormats.h); empty when the format is not written or the picture cannot
  // be read.
  virtual std::vector<OdUInt8> convertRasterImage(const OdGiRasterImage& image, OdUInt32 formatId,
                                                  const OdUInt32* options = nullptr) const;

  // Writing pictures and telling formats; services without file formats write nothing and
  // tell none (kOdRasterFormatUnknown). The picture is saved as a file of the format the code
  // names, or the one the path's extension names, or into a stream at its position; true when
  // it was written.
  virtual bool saveImageToFile(const OdGiRasterImage* image, const OdString& path,
                               OdUInt32 formatId, const OdUInt32* options = nullptr) const;
  virtual bool saveImageByExtension(const OdGiRasterImage* image, const OdString& path,
                                    const OdUInt32* options = nullptr) const;
  virtual bool saveImageToStream(const OdGiRasterImage* image, OdUInt32 formatId,
                                 OdStreamBuf* stream, const OdUInt32* options = nullptr) const;
  // The format a file name (or a bare extension, "png") names, a stream's bytes from its
  // position hold (the position is kept), or a file's bytes hold.
  virtual OdUInt32 formatCodeFromFileName(const OdString& name) const;
  virtual OdUInt32 formatCodeFromStream(OdStreamBuf* stream) const;
  virtual OdUInt32 formatCodeFromFileContent(const OdString& path) const;
};

// The one conversion entry: loads the raster processor (quietly) and hands the image to the
// converter it attached. OdError_NotThatKindOfClass when there is none; nothing is converted.
OdGiRasterImagePtr odGiRasterProcessorConvert(const OdGiRasterImage* source, bool convertPalette,
                                              double brightness, double contrast, double fade,
                                              OdUInt32 background, bool flipX, bool flipY,
                                              bool rotate90, const OdGiRasterImage* destination,
                                              bool transparency);
