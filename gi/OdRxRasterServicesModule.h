// ExRasterModule: the module "RxRasterServices", the one door to picture files. BMP files are
// read by our own reader; every other format goes through the picture library of the graphics
// layer, which checks the declared size before decoding. Only regular files are opened, by the
// path given (the one the named-file rule resolved) through no link.
#pragma once

#include "gi/OdGiRasterProcessing.h"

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
  // BMP by our own writer, PNG (with its alpha) through the PNG writer of the graphics layer.
  std::vector<OdUInt8> convertRasterImage(const OdGiRasterImage& image,
                                          OdUInt32 formatId) const override;
};

// The most bytes of a BMP file read into memory (a picture within the budget is far smaller).
constexpr unsigned long long kMaxBmpFileBytes = 1ull << 30;
// The most pixels of a picture converted into another format's bytes.
constexpr unsigned long long kMaxConvertedPixels = 64ull << 20;
