// OdGiSwappedRBImage: an image presented with its red and blue exchanged, so that a picture kept
// red-first is written blue-first (the order of BMP files and of the picture library's rows)
// without a copy of its pixels. Not a parameter-taking image: its source stays the wrapped one's.
#pragma once

#include "gi/raster/OdGiRasterImage.h"

class OdGiSwappedRBImage : public OdGiRasterImage {
 public:
  explicit OdGiSwappedRBImage(const OdGiRasterImage* wrapped);

  OdUInt32 widthInPixels() const override { return m_wrapped->widthInPixels(); }
  OdUInt32 heightInPixels() const override { return m_wrapped->heightInPixels(); }
  int nativeResolution(double& x, double& y) const override {
    return m_wrapped->nativeResolution(x, y);
  }
  OdUInt32 bitsPerPixel() const override { return m_wrapped->bitsPerPixel(); }
  OdUInt32 paletteColorCount() const override { return m_wrapped->paletteColorCount(); }
  int transparentIndex() const override { return m_wrapped->transparentIndex(); }
  OdUInt32 paletteColor(OdUInt32 index) const override { return m_wrapped->paletteColor(index); }
  // Four bytes an entry, written from the wrapped entries: blue, green, red, 0.
  OdUInt32 paletteByteSize() const override { return 4 * m_wrapped->paletteColorCount(); }
  void copyPalette(OdUInt8* bytes) const override;
  OdUInt32 rowByteSize() const override { return m_wrapped->rowByteSize(); }
  // Above 8 bits a pixel the red and blue bytes of each pixel are exchanged; palette indices
  // come as they are.
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  // Null above 8 bits a pixel: such rows exist only as copies.
  const OdUInt8* rowData() const override;
  // RGB(A) reported as BGR(A) and back; any other layout as none (all zero).
  OdGiPixelLayout pixelLayout() const override;
  OdUInt32 rowAlignment() const override { return m_wrapped->rowAlignment(); }
  int sourceKind() const override { return m_wrapped->sourceKind(); }
  const OdString& sourcePath() const override { return m_wrapped->sourcePath(); }
  int alphaMode() const override { return m_wrapped->alphaMode(); }
  // "Not applicable": a wrapper is not copied.
  OdRxObjectPtr clone() const override;

 private:
  OdGiRasterImagePtr m_wrapped;
};

// A swapped wrapper over `image` ("Null object pointer" for none).
OdGiRasterImagePtr odGiNewSwappedRBImage(const OdGiRasterImage* image);
