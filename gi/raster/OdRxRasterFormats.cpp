/*
 * Translates between the four-letter format codes, the picture library's format numbers and its
 * save flags. Reading a number goes through a table indexed by it; writing goes through a switch
 * that accepts six codes and works out flags from the option list for TIFF and JPEG. The functions
 * keep no state, and unknown input gets a fixed answer instead of an error.
 */
#include "gi/raster/OdRxRasterFormats.h"
#include <iterator>

namespace {

// By the picture library's own numbering of its formats.
constexpr OdUInt32 kCodesByFreeImageNumber[] = {
    odRasterCode("BMP "), odRasterCode("ICO "), odRasterCode("JPEG"), odRasterCode("JNG "),
    odRasterCode("KOAL"), odRasterCode("LBM "), odRasterCode("MNG "), odRasterCode("PBM "),
    odRasterCode("PBMR"), odRasterCode("PCD "), odRasterCode("PCX "), odRasterCode("PGM "),
    odRasterCode("PGMR"), odRasterCode("PNG "), odRasterCode("PPM "), odRasterCode("PPMR"),
    odRasterCode("RAS "), odRasterCode("TGA "), odRasterCode("TIFF"), odRasterCode("WBMP"),
    odRasterCode("PSD "), odRasterCode("CUT "), odRasterCode("XBM "), odRasterCode("XPM "),
    odRasterCode("DDS "), odRasterCode("GIF "), odRasterCode("HDR "), odRasterCode("FXG3"),
    odRasterCode("SGI "), odRasterCode("EXR "), odRasterCode("J2K "), odRasterCode("JP2 "),
    odRasterCode("PFM "), odRasterCode("PICT"), odRasterCode("RAW "),
};

// The picture library's save flags that the options choose.
constexpr int kTiffNoCompression = 0x0800, kTiffZip = 0x0200, kTiffLzw = 0x4000, kTiffFax3 = 0x1000,
              kTiffFax4 = 0x2000, kTiffEmbedded = 0x8800, kTiffJpeg = 0x8000;
// 4:2:0 subsampling with the quality steps bad, average, normal, good and superb.
constexpr int kJpegBad = 0x4800, kJpegAverage = 0x4400, kJpegNormal = 0x4200, kJpegGood = 0x4100,
              kJpegSuperb = 0x4080;

int tiffFlags(const OdUInt32* options) {
  // A missing option and an unrecognised value both end as uncompressed.
  if (!rasterOptionPresent(options, kOdRasterOptionTiffCompression)) return kTiffNoCompression;
  switch (rasterOptionValue(options, kOdRasterOptionTiffCompression)) {
    case kOdTiffCompressionZip:
      return kTiffZip;
    case kOdTiffCompressionLzw:
      return kTiffLzw;
    case kOdTiffCompressionFax3:
      return kTiffFax3;
    case kOdTiffCompressionFax4:
      return kTiffFax4;
    case kOdTiffCompressionEmbedded:
      return kTiffEmbedded;
    case kOdTiffCompressionJpeg:
      return kTiffJpeg;
    default:
      return kTiffNoCompression;
  }
}

int jpegFlags(const OdUInt32* options) {
  // Presence is tested separately because quality 0 is a real request for the lowest step, while
  // no option leaves the flags at 0. Each bound belongs to the step above it: 59 is normal, 60 is
  // good, and anything from 80 up is superb.
  if (!rasterOptionPresent(options, kOdRasterOptionJpegQuality)) return 0;
  const OdUInt32 quality = rasterOptionValue(options, kOdRasterOptionJpegQuality);
  if (quality < 20) return kJpegBad;
  if (quality < 40) return kJpegAverage;
  if (quality < 60) return kJpegNormal;
  if (quality < 80) return kJpegGood;
  return kJpegSuperb;
}

}  // namespace

bool rasterOptionPresent(const OdUInt32* options, OdUInt32 key) {
  // Steps over whole pairs, so only keys are compared with 0 and a value of 0 does not end the
  // list. In {JQTY, 75, 0} the key is found at once and the next step meets the end. A list
  // without its closing 0 would be read past its end.
  for (const OdUInt32* pair = options; pair && pair[0] != 0; pair += 2)
    if (pair[0] == key) return true;
  return false;
}

OdUInt32 rasterOptionValue(const OdUInt32* options, OdUInt32 key) {
  for (const OdUInt32* pair = options; pair && pair[0] != 0; pair += 2)
    if (pair[0] == key) return pair[1];
  // An absent key looks the same as a stored 0 here, so callers that care ask rasterOptionPresent
  // first.
  return 0;
}

OdUInt32 rasterFormatCodeForFreeImage(int freeImageFormat) {
  // The bound comes from the table itself, and negative numbers are caught before they can index
  // it.
  if (freeImageFormat < 0 || freeImageFormat >= int(std::size(kCodesByFreeImageNumber)))
    return kOdRasterFormatUnknown;
  return kCodesByFreeImageNumber[freeImageFormat];
}

int freeImageFormatForCode(OdUInt32 code, const OdUInt32* options, int& flags) {
  // Set before the switch, so formats without options, and refused codes, do not return the
  // caller's old flags.
  flags = 0;
  // The numbers returned are positions in the table above and must stay in step with it: TGA is
  // entry 17 there, GIF entry 25.
  switch (code) {
    case odRasterCode("TGA "):
      return 17;
    case odRasterCode("GIF "):
      return 25;
    case odRasterCode("PNG "):
      return 13;
    case odRasterCode("BMP "):
      return 0;
    case odRasterCode("TIFF"):
      flags = tiffFlags(options);
      return 18;
    case odRasterCode("JPEG"):
      flags = jpegFlags(options);
      return 2;
    default:
      // Minus one marks refusal because 0 is already BMP.
      return -1;
  }
}
