// A picture as it travels through the geometry interface: its size, pixel format, palette and
// rows of pixels. Reference counted.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// Shift and bit count of each component of one pixel (or palette entry), and its size.
struct OdGiPixelLayout {
  OdUInt8 redShift = 0, redBits = 0, greenShift = 0, greenBits = 0, blueShift = 0, blueBits = 0,
          alphaShift = 0, alphaBits = 0, bitsPerPixel = 0;

  // The common byte layouts: red in the lowest byte (RGB), or blue there (BGR, the order of BMP
  // files and the picture library's rows). The 24-bit forms leave the alpha fields untested.
  constexpr bool isRgb24() const { return bitsPerPixel == 24 && hasColours(0, 16); }
  constexpr bool isRgba32() const { return bitsPerPixel == 32 && hasColours(0, 16) && hasAlpha(); }
  constexpr bool isBgr24() const { return bitsPerPixel == 24 && hasColours(16, 0); }
  constexpr bool isBgra32() const { return bitsPerPixel == 32 && hasColours(16, 0) && hasAlpha(); }

 private:
  constexpr bool hasColours(OdUInt8 red, OdUInt8 blue) const {
    return redShift == red && redBits == 8 && greenShift == 8 && greenBits == 8 &&
           blueShift == blue && blueBits == 8;
  }
  constexpr bool hasAlpha() const { return alphaShift == 24 && alphaBits == 8; }
};

class OdGiRasterImage : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRasterImage);

  virtual OdUInt32 widthInPixels() const = 0;
  virtual OdUInt32 heightInPixels() const = 0;
  // Unit code (0 none) and pixels per unit.
  virtual int nativeResolution(double& xPerUnit, double& yPerUnit) const {
    xPerUnit = yPerUnit = 0.0;
    return 0;
  }
  virtual OdUInt32 bitsPerPixel() const = 0;
  virtual OdUInt32 paletteColorCount() const = 0;
  virtual int transparentIndex() const { return -1; }
  // Red in the low byte, then green, blue, alpha.
  virtual OdUInt32 paletteColor(OdUInt32 index) const = 0;
  virtual OdUInt32 paletteByteSize() const = 0;
  virtual void copyPalette(OdUInt8* bytes) const = 0;
  // Width times depth in bytes (a started byte counts), rounded up to the row alignment.
  virtual OdUInt32 rowByteSize() const {
    const unsigned long long bits =
        static_cast<unsigned long long>(widthInPixels()) * bitsPerPixel();
    unsigned long long bytes = bits / 8 + (bits % 8 ? 1 : 0);
    const OdUInt32 align = rowAlignment() ? rowAlignment() : 1;
    if (bytes % align) bytes += align - bytes % align;
    return bytes > 0xFFFFFFFFull ? 0 : static_cast<OdUInt32>(bytes);
  }
  virtual void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const = 0;
  // The rows as one block, or null when they are not held so.
  virtual const OdUInt8* rowData() const = 0;
  virtual OdGiPixelLayout pixelLayout() const = 0;
  virtual OdUInt32 rowAlignment() const = 0;
  virtual int sourceKind() const { return -1; }
  virtual const OdString& sourcePath() const {
    static const OdString empty;
    return empty;
  }
  virtual int alphaMode() const { return -1; }
  // A crop wrapper over this image (the rectangle is clamped to the image).
  virtual OdSmartPtr<OdGiRasterImage> cropped(OdUInt32 x, OdUInt32 y, OdUInt32 width,
                                              OdUInt32 height) const;
  // Nothing asks it; wrappers forward it.
  virtual int reservedQuery() const { return 0; }

  // This image tagged with a source kind (and path): itself when it already carries them or can
  // take them, else a source wrapper over it.
  OdSmartPtr<OdGiRasterImage> withSource(int kind, const OdString* path = nullptr) const;
};
using OdGiRasterImagePtr = OdSmartPtr<OdGiRasterImage>;

// An image whose source kind, source path and alpha mode may be set.
class OdGiRasterImageParam : public OdGiRasterImage {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRasterImageParam);
  enum SettableParams : OdUInt32 { kSourceKind = 1, kAlphaMode = 2, kSourcePath = 4 };
  virtual OdUInt32 settableParams() const = 0;
  virtual void setSourceKind(int kind) = 0;
  virtual void setSourcePath(const OdString& path) = 0;
  virtual void setAlphaMode(int mode) = 0;
};
using OdGiRasterImageParamPtr = OdSmartPtr<OdGiRasterImageParam>;
