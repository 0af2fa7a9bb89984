// OdGiRasterProcessorModule: the module "RasterProcessor". It attaches the raster converter to
// every picture of the geometry interface: a picture read as colours with its brightness,
// contrast and fade, turned and flipped as asked, sampled to the size of the description it is
// to match, and packed at that description's depth (24 or 32 bits blue, green, red (alpha); 16
// bits 5-5-5; 8, 4 or 1 bit through the description's palette, or the source's when the palette
// is not converted, each colour its nearest entry).
#pragma once

#include "gi/raster/OdGiRasterProcessing.h"

class OdGiRasterProcessorModule : public OdRasterProcessingServices {
 public:
  static const OdChar* staticName() { return u"RasterProcessor"; }
  void initApp() override;
  void uninitApp() override;
};

// The most pixels the converter makes or reads (a thumbnail or a picture for a device is far
// smaller).
constexpr unsigned long long kRasterConvertMaxPixels = 64ull << 20;
