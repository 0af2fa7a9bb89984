// OdExGiRasterImage: a picture that holds its own pixels and palette, as the raster services
// hand out the pictures they read and as producers of pixels (a page renderer, a converter)
// pass them to the geometry interface. Rows run bottom-up (row 0 is the bottom row), each
// padded to four bytes; palette entries are four bytes: blue, green, red, reserved.
#pragma once

#include <memory>
#include <vector>
#include "gi/raster/OdGiRasterImage.h"
#include "platform/kernel/OdMemoryBudget.h"

class OdExGiRasterImage : public OdGiRasterImageParam {
 public:
  // A picture of the size and depth (1, 4, 8, 16, 24 or 32 bits), its pixels zero, or null when
  // the depth is another or the rows would pass `maxBytes` (the caller's budget).
  static OdSmartPtr<OdExGiRasterImage> create(OdUInt32 width, OdUInt32 height,
                                              OdUInt32 bitsPerPixel,
                                              unsigned long long maxBytes = 1ull << 31);

  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  int nativeResolution(double& xPerUnit, double& yPerUnit) const override;
  OdUInt32 bitsPerPixel() const override { return m_depth; }
  OdUInt32 paletteColorCount() const override { return OdUInt32(m_palette->size() / 4); }
  // Blue, green and red of entry `index` as 0x00BBGGRR; "Invalid index" past the palette.
  OdUInt32 paletteColor(OdUInt32 index) const override;
  OdUInt32 paletteByteSize() const override { return OdUInt32(m_palette->size()); }
  void copyPalette(OdUInt8* bytes) const override;
  // Rows past the last are refused with "Invalid index" rather than read out of bounds.
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  const OdUInt8* rowData() const override { return m_pixels->data(); }
  // 16 bits 5-5-5, 24 bits blue-green-red, 32 bits the same with alpha; a palette picture
  // reports the layout of its entries.
  OdGiPixelLayout pixelLayout() const override;
  OdUInt32 rowAlignment() const override { return 4; }
  int transparentIndex() const override { return m_transparentIndex; }
  int sourceKind() const override { return m_sourceKind; }
  const OdString& sourcePath() const override { return m_sourcePath; }
  int alphaMode() const override { return m_alphaMode; }
  OdUInt32 settableParams() const override { return kSourceKind | kAlphaMode | kSourcePath; }
  void setSourceKind(int kind) override { m_sourceKind = kind; }
  void setSourcePath(const OdString& path) override { m_sourcePath = path; }
  void setAlphaMode(int mode) override { m_alphaMode = mode; }
  // Shares the pixel and palette buffers: they are not changed once a picture is handed on.
  OdRxObjectPtr clone() const override;

  // ---- filling, before the picture is handed on ----
  // Row `row` (0 the bottom), rowByteSize() bytes; null past the last row.
  OdUInt8* row(OdUInt32 row);
  // Entries of four bytes (blue, green, red, reserved); up to 256.
  void setPalette(const std::vector<OdUInt8>& entries);
  void setResolution(int unit, double xPerUnit, double yPerUnit);
  void setTransparentIndex(int index) { m_transparentIndex = index; }
  // The size of the picture in its file, when its pixels were reduced to fit the budget of the
  // picture being made: the pixels stand for a picture of that size (an image's clip boundary
  // and placement are in its pixels). The picture's own size otherwise.
  void setFileSize(OdUInt32 width, OdUInt32 height) { m_fileWidth = width, m_fileHeight = height; }
  OdUInt32 fileWidthInPixels() const { return m_fileWidth ? m_fileWidth : m_width; }
  OdUInt32 fileHeightInPixels() const { return m_fileHeight ? m_fileHeight : m_height; }
  // The memory the pixels were given from the conversion's budget, held while they live (by
  // this picture and its clones, which share them).
  void holdMemory(OdMemoryClaim claim) {
    m_memory = std::make_shared<OdMemoryClaim>(std::move(claim));
  }

 private:
  OdUInt32 m_width = 0, m_height = 0, m_depth = 0;
  OdUInt32 m_fileWidth = 0, m_fileHeight = 0;
  int m_unit = 0;
  double m_xPerUnit = 0.0, m_yPerUnit = 0.0;
  std::shared_ptr<std::vector<OdUInt8>> m_pixels = std::make_shared<std::vector<OdUInt8>>();
  std::shared_ptr<std::vector<OdUInt8>> m_palette = std::make_shared<std::vector<OdUInt8>>();
  int m_sourceKind = -1, m_alphaMode = -1, m_transparentIndex = -1;
  OdString m_sourcePath;
  std::shared_ptr<OdMemoryClaim> m_memory;
};
using OdExGiRasterImagePtr = OdSmartPtr<OdExGiRasterImage>;
