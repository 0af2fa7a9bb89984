// ExRasterModule: the module "RxRasterServices", the one door to picture files. BMP files are
// read by our own reader; every other format goes through the picture library of the graphics
// layer, which checks the declared size before decoding. Only regular files are opened, by the
// path given (the one the named-file rule resolved) through no link.
#pragma once

#include "gi/raster/OdGiRasterProcessing.h"

class ExRasterModule : public OdRxRasterServices {
 public:
  static const OdChar* staticName() { return u"RxRasterServices"; }

  void initApp() override {}
  void uninitApp() override {}
  // The formats by their four-letter codes (first letter in the low byte).
  OdArray<OdUInt32> supportedFormats() const override;
  OdGiRasterImagePtr loadRasterImage(const OdString& path, unsigned long long maxPixels,
                                     OdString* failure = nullptr) const override;
  // BMP bytes by our own reader, other formats through the picture library.
  OdGiRasterImagePtr loadRasterImageFromMemory(const OdUInt8* bytes, std::size_t size,
                                               unsigned long long maxPixels,
                                               OdString* failure = nullptr) const override;
  // BMP by our own writer, PNG (with its alpha) through the PNG writer of the graphics layer,
  // TGA, GIF, TIFF and JPEG at the picture's depth through the picture library, as a file is.
  std::vector<OdUInt8> convertRasterImage(const OdGiRasterImage& image, OdUInt32 formatId,
                                          const OdUInt32* options = nullptr) const override;

  // Pictures are written at their own depth with their palette: BMP by our own writer, the
  // other written formats (TGA_, GIF_, PNG_, TIFF, JPEG) through the picture library, a GIF of
  // more than 8 bits reduced to 256 colours. A file is written whole or not at all; a picture
  // kept red-first is written with red and blue exchanged into the files' blue-first order,
  // while a stream gets the rows as the picture gives them.
  bool saveImageToFile(const OdGiRasterImage* image, const OdString& path, OdUInt32 formatId,
                       const OdUInt32* options = nullptr) const override;
  bool saveImageByExtension(const OdGiRasterImage* image, const OdString& path,
                            const OdUInt32* options = nullptr) const override;
  bool saveImageToStream(const OdGiRasterImage* image, OdUInt32 formatId, OdStreamBuf* stream,
                         const OdUInt32* options = nullptr) const override;
  // A name by the picture library's extension lists; bytes by their signatures (BMP, JPEG, PNG,
  // GIF, TIFF, PCX, Targa, icons and Photoshop files), never by running the library's detection
  // over them.
  OdUInt32 formatCodeFromFileName(const OdString& name) const override;
  OdUInt32 formatCodeFromStream(OdStreamBuf* stream) const override;
  OdUInt32 formatCodeFromFileContent(const OdString& path) const override;
};

// The most bytes of a BMP file read into memory (a picture within the budget is far smaller).
constexpr unsigned long long kMaxBmpFileBytes = 1ull << 30;
// The most pixels of a picture converted into another format's bytes.
constexpr unsigned long long kMaxConvertedPixels = 64ull << 20;
