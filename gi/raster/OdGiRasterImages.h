// The image objects of this layer: a description without pixels, an image over a caller's BGRA
// pixel block, and forwarding wrappers that recolour, crop or tag an image with its source. None
// of them decodes or converts pixels; they copy rows at most. Each reports the parameter-taking
// interface as its class, so protocol extensions attached there are found on all of them.
#pragma once

#include <vector>
#include "gi/raster/OdGiRasterImage.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// Bytes of a row of `width` pixels at `bitsPerPixel`, rounded up to four bytes.
OdUInt32 odScanLineBytes(OdUInt32 width, OdUInt32 bitsPerPixel);
// The default row rule: a started byte counts, then the next multiple of `alignment`.
OdUInt32 odGiRowBytes(OdUInt32 width, OdUInt32 bitsPerPixel, OdUInt32 alignment);

OdGiPixelLayout odGiBgrLayout();
OdGiPixelLayout odGiBgraLayout();

// An image description without pixels: what a conversion must produce.
class OdGiRasterImageDesc : public OdGiRasterImageParam {
 public:
  OdGiRasterImageDesc() = default;
  void copyFieldsFrom(const OdGiRasterImageDesc& other);

  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  int nativeResolution(double& xPerUnit, double& yPerUnit) const override;
  OdUInt32 bitsPerPixel() const override { return m_depth; }
  OdUInt32 paletteColorCount() const override;
  OdUInt32 paletteColor(OdUInt32 index) const override;
  OdUInt32 paletteByteSize() const override;
  void copyPalette(OdUInt8* bytes) const override;
  OdUInt32 rowByteSize() const override { return 0; }
  // "Not applicable": a description has no rows.
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  const OdUInt8* rowData() const override { return nullptr; }
  OdGiPixelLayout pixelLayout() const override { return m_layout; }
  OdUInt32 rowAlignment() const override { return m_alignment; }
  int sourceKind() const override { return m_sourceKind; }
  const OdString& sourcePath() const override { return m_sourcePath; }
  int alphaMode() const override { return m_alphaMode; }
  OdUInt32 settableParams() const override { return kSourceKind | kAlphaMode | kSourcePath; }
  void setSourceKind(int kind) override { m_sourceKind = kind; }
  void setSourcePath(const OdString& path) override { m_sourcePath = path; }
  void setAlphaMode(int mode) override { m_alphaMode = mode; }
  OdRxObjectPtr clone() const override;

  void setSize(OdUInt32 width, OdUInt32 height) { m_width = width, m_height = height; }
  void setColorDepth(OdUInt32 bits) { m_depth = bits; }
  // 0 is refused (the row rule divides by it).
  void setRowAlignment(OdUInt32 alignment);
  void setPixelLayout(const OdGiPixelLayout& layout) { m_layout = layout; }
  void setResolution(int unit, double xPerUnit, double yPerUnit);
  // A size whose two low bits are 01 marks an owned copy of size - 1 bytes; any other size
  // borrows the caller's bytes, which must outlive the description.
  void assignPalette(OdUInt32 sizeWithMark, const OdUInt8* bytes);
  void copyDescriptionFrom(const OdGiRasterImage& image);

 private:
  const OdUInt8* palette() const {
    return m_ownedPalette.empty() ? m_borrowedPalette : m_ownedPalette.data();
  }

  OdUInt32 m_width = 0, m_height = 0, m_depth = 0, m_paletteSize = 0, m_alignment = 1;
  OdGiPixelLayout m_layout;
  int m_unit = 0;
  double m_xPerUnit = 0.0, m_yPerUnit = 0.0;
  const OdUInt8* m_borrowedPalette = nullptr;
  std::vector<OdUInt8> m_ownedPalette;
  int m_sourceKind = -1, m_alphaMode = -1;
  OdString m_sourcePath;
};

// 32-bit BGRA pixels, rows back to back; owned by the caller.
class OdGiBgraImageData {
 public:
  const OdUInt32* pixels = nullptr;
  OdUInt32 width = 0, height = 0;
};

class OdGiRasterImageBGRA32 : public OdGiRasterImageParam {
 public:
  OdGiRasterImageBGRA32(const OdGiBgraImageData* data, int alphaMode)
      : m_data(data), m_alphaMode(alphaMode) {}

  OdUInt32 widthInPixels() const override { return m_data ? m_data->width : 0; }
  OdUInt32 heightInPixels() const override { return m_data ? m_data->height : 0; }
  OdUInt32 bitsPerPixel() const override { return 32; }
  OdUInt32 paletteColorCount() const override { return 0; }
  OdUInt32 paletteColor(OdUInt32) const override { return 0xFF000000u; }
  OdUInt32 paletteByteSize() const override { return 0; }
  void copyPalette(OdUInt8*) const override {}
  OdUInt32 rowByteSize() const override { return widthInPixels() * 4; }
  // Rows past the last are refused with "Invalid index" rather than read out of bounds.
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  const OdUInt8* rowData() const override;
  OdGiPixelLayout pixelLayout() const override { return odGiBgraLayout(); }
  OdUInt32 rowAlignment() const override { return 4; }
  int sourceKind() const override { return 11; }
  int alphaMode() const override { return m_alphaMode; }
  OdUInt32 settableParams() const override { return kAlphaMode; }
  void setSourceKind(int) override {}
  void setSourcePath(const OdString&) override {}
  void setAlphaMode(int mode) override { m_alphaMode = mode; }
  OdRxObjectPtr clone() const override;

 private:
  const OdGiBgraImageData* m_data;
  int m_alphaMode;
};

// Forwards every question to the wrapped image; parameters only when it takes them.
class OdGiRasterImageWrapper : public OdGiRasterImageParam {
 public:
  OdGiRasterImageWrapper() = default;
  explicit OdGiRasterImageWrapper(const OdGiRasterImage* wrapped) { setWrappedImage(wrapped); }

  void setWrappedImage(const OdGiRasterImage* image) {
    m_wrapped = const_cast<OdGiRasterImage*>(image);
  }
  const OdGiRasterImage* wrappedImage() const { return m_wrapped.get(); }

  OdUInt32 widthInPixels() const override { return wrapped().widthInPixels(); }
  OdUInt32 heightInPixels() const override { return wrapped().heightInPixels(); }
  int nativeResolution(double& x, double& y) const override {
    return wrapped().nativeResolution(x, y);
  }
  OdUInt32 bitsPerPixel() const override { return wrapped().bitsPerPixel(); }
  OdUInt32 paletteColorCount() const override { return wrapped().paletteColorCount(); }
  int transparentIndex() const override { return wrapped().transparentIndex(); }
  OdUInt32 paletteColor(OdUInt32 index) const override { return wrapped().paletteColor(index); }
  OdUInt32 paletteByteSize() const override { return wrapped().paletteByteSize(); }
  void copyPalette(OdUInt8* bytes) const override { wrapped().copyPalette(bytes); }
  OdUInt32 rowByteSize() const override { return wrapped().rowByteSize(); }
  void copyRows(OdUInt8* bytes, OdUInt32 first, OdUInt32 count = 1) const override {
    wrapped().copyRows(bytes, first, count);
  }
  const OdUInt8* rowData() const override { return wrapped().rowData(); }
  OdGiPixelLayout pixelLayout() const override { return wrapped().pixelLayout(); }
  OdUInt32 rowAlignment() const override { return wrapped().rowAlignment(); }
  int sourceKind() const override { return wrapped().sourceKind(); }
  const OdString& sourcePath() const override { return wrapped().sourcePath(); }
  int alphaMode() const override { return wrapped().alphaMode(); }
  int reservedQuery() const override { return wrapped().reservedQuery(); }
  OdUInt32 settableParams() const override;
  void setSourceKind(int kind) override;
  void setSourcePath(const OdString& path) override;
  void setAlphaMode(int mode) override;
  OdRxObjectPtr clone() const override;

 protected:
  // "Null object pointer" when nothing is wrapped, instead of a crash.
  const OdGiRasterImage& wrapped() const;
  OdGiRasterImageParam* wrappedParam() const;
  // The wrapped image's clone; "Not that kind of class" when it is not an image.
  OdGiRasterImagePtr cloneOfWrapped() const;

 private:
  OdGiRasterImagePtr m_wrapped;
};

// A two-colour image recoloured to a foreground and a background colour.
class OdGiBitonalRasterTransformer : public OdGiRasterImageWrapper {
 public:
  // "Not applicable" when the image has not exactly two palette colours (it stays held).
  void setBitonalSource(const OdGiRasterImage* image, OdUInt32 foreground, OdUInt32 background,
                        bool backgroundTransparent);

  OdUInt32 paletteColorCount() const override { return 2; }
  OdUInt32 paletteByteSize() const override { return 8; }
  void copyPalette(OdUInt8* bytes) const override;
  OdUInt32 paletteColor(OdUInt32 index) const override;
  int transparentIndex() const override { return m_transparentIndex; }
  OdGiPixelLayout pixelLayout() const override { return odGiBgraLayout(); }
  OdRxObjectPtr clone() const override;

 private:
  OdUInt8 m_entries[2][4] = {};
  int m_transparentIndex = -1;
};

// A rectangle of the wrapped image.
class OdGiRasterImageCropWrapper : public OdGiRasterImageWrapper {
 public:
  OdGiRasterImageCropWrapper(const OdGiRasterImage* image, OdUInt32 x, OdUInt32 y, OdUInt32 width,
                             OdUInt32 height);

  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  OdUInt32 rowByteSize() const override {
    return odGiRowBytes(m_width, bitsPerPixel(), rowAlignment());
  }
  void copyRows(OdUInt8* bytes, OdUInt32 first, OdUInt32 count = 1) const override;
  const OdUInt8* rowData() const override;
  OdRxObjectPtr clone() const override;

  OdUInt32 x() const { return m_x; }
  OdUInt32 y() const { return m_y; }

 private:
  OdUInt32 m_x, m_y, m_width, m_height;
};

// An image tagged with a source kind.
class OdGiRasterImageSourceWrapper : public OdGiRasterImageWrapper {
 public:
  OdGiRasterImageSourceWrapper(const OdGiRasterImage* image, int kind)
      : OdGiRasterImageWrapper(image), m_kind(kind) {}
  int sourceKind() const override { return m_kind; }
  void setSourceKind(int kind) override { m_kind = kind; }
  OdUInt32 settableParams() const override;
  OdRxObjectPtr clone() const override;

 private:
  int m_kind;
};

// An image tagged with a source kind and path.
class OdGiRasterImageSourceWithFileNameWrapper : public OdGiRasterImageSourceWrapper {
 public:
  OdGiRasterImageSourceWithFileNameWrapper(const OdGiRasterImage* image, int kind,
                                           const OdString& path)
      : OdGiRasterImageSourceWrapper(image, kind), m_path(path) {}
  const OdString& sourcePath() const override { return m_path; }
  void setSourcePath(const OdString& path) override { m_path = path; }
  OdUInt32 settableParams() const override;
  OdRxObjectPtr clone() const override;

 private:
  OdString m_path;
};

// Where an image drawn from `origin` with one pixel along `u` and `v` (rows run down from the
// top) lies: the corners of its clip boundary in world coordinates. No boundary is the whole
// image and two points are opposite corners of a rectangle (four corners either way); any other
// boundary is its own points, last first.
void odGiRasterBoundaryPoints(const OdGePoint3d& origin, const OdGeVector3d& u,
                              const OdGeVector3d& v, const OdGiRasterImage& image,
                              const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                              OdGePoint3dArray& points);

OdGiRasterImagePtr odGiMakeRasterImage(OdUInt32 width, OdUInt32 height, int unit, double xPerUnit,
                                       double yPerUnit);
OdGiRasterImagePtr odGiRasterImageDescFrom(const OdGiRasterImage& image);
OdGiRasterImagePtr odGiMakeBgra32Image(const OdGiBgraImageData* data, int alphaMode);
OdGiRasterImagePtr odGiCropRasterImage(const OdGiRasterImage* image, OdUInt32 x, OdUInt32 y,
                                       OdUInt32 width, OdUInt32 height);
OdGiRasterImagePtr odGiSourceWrapperFor(const OdGiRasterImage* image, int kind);
OdGiRasterImagePtr odGiSourceWithPathWrapperFor(const OdGiRasterImage* image, int kind,
                                                const OdString& path);
