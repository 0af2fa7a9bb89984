// The devices of the bitmap device module "WinGDI.txv". They are the picture device
// (ExGsGDIVectorizeDevicePDF) with three differences: their geometry output (ExGiGDIGeometry)
// draws every primitive itself, through the device's own routines, instead of handing it to a
// converter; their property dictionary carries the GDI settings under names without the
// picture device's suffix; and the bitmap device paints into a bitmap of its own (GsDIBSection)
// that it shows as a raster image, the property "RasterImage".
#pragma once

#include <memory>
#include "devices/ExDIBDrawingRoutines.h"
#include "devices/ExGiGDIGeometry.h"
#include "devices/ExGsDIBRasterImage.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "devices/ExGsWin32Device.h"
#include "devices/GsDIBSection.h"
#include "devices/OdTtfFontsCache.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gi/OdGiXformImpl.h"

// The device is the callback of its TrueType glyph cache: glyphs are recorded by a metafiler of
// its own and played through a transform into the geometry output the cache was given.
class ExGsGDIVectorizeDevice : public ExGsGDIVectorizeDevicePDF, public OdTtfFontsCacheCallback {
 public:
  ~ExGsGDIVectorizeDevice() override;

  ExGsWin32Device& gdiProperties() const { return m_gdiProps; }
  ExGiGDIGeometry& gdiOutput() { return m_gdiOutput; }
  ExDIBDrawingRoutines& routines() { return m_routines; }

  // The geometry output takes the gradient settings and the routines the palette, background
  // and resolution; the glyph cache is made with "UseTTFCache" on and released with it off;
  // then the picture device's update.
  void update(OdGsDCRect* updatedRect = nullptr) override;
  // Views may stay in hidden-line mode only with "EnableSoftwareHLR".
  bool hiddenLineCapable() const override { return m_gdiProps.softwareHLR; }
  bool clearScreen() const override { return m_gdiProps.clearScreen; }
  // The TrueType glyph cache; null while "UseTTFCache" has not been on at an update.
  OdTtfFontsCache* textCache() const { return m_textCache.get(); }

  // ---- the glyph cache's callback; `data` is the geometry output that draws the text ----
  OdGiGeometryMetafilePtr createGlyphMetafile(void* data) override;
  OdGiConveyorGeometry& beginGlyphRecording(OdGiGeometryMetafile& metafile, void* data) override;
  void endGlyphRecording(OdGiGeometryMetafile& metafile, void* data) override;
  void playGlyph(const OdGeMatrix3d& transform, const OdGiGeometryMetafile& metafile,
                 void* data) override;

 protected:
  explicit ExGsGDIVectorizeDevice(ExGsWin32DevicePtr props);
  OdGsViewImplPtr makeView() override;

 private:
  ExGsWin32Device& m_gdiProps;
  ExGiGDIGeometry& m_gdiOutput;
  ExDIBDrawingRoutines m_routines;
  OdTtfFontsCachePtr m_textCache;
  OdGiMetafilerPtr m_glyphRecorder;
  OdStaticRxObject<OdGiXformImpl> m_glyphPlacement;
  OdGiConveyorEntryPoint m_glyphEntry;
};

// The screen device: draws into the context given as "WindowHDC". Our GDI layer keeps no pixels
// of a context, so what it draws is seen by no one; the bitmap device is the one that paints.
class ExGsScreenDevice : public ExGsGDIVectorizeDevice {
 public:
  ExGsScreenDevice();
  ~ExGsScreenDevice() override;

 protected:
  // 255 "Not initialized yet" without "WindowHDC".
  void createContext() override;
};

// The bitmap device: paints into its own bitmap of the device's size at "BitPerPixel" (24 by
// default) and shows it as "RasterImage".
class ExGsGDIBitmapVectorizeDevice : public ExGsGDIVectorizeDevice {
 public:
  ExGsGDIBitmapVectorizeDevice();
  ~ExGsGDIBitmapVectorizeDevice() override;

  // Makes (or keeps) the bitmap of the device's size and depth, clears it to the background
  // when the whole device is invalid, draws the views and packs the bitmap's rows. The
  // bitmap's errors (5 for a size of 0 or an unknown depth, 313 when it cannot be made) leave
  // the update.
  void update(OdGsDCRect* updatedRect = nullptr) override;

  OdGiRasterImagePtr rasterImage() const { return m_image; }
  const GsDIBSection& bitmap() const { return *m_bitmap; }

 protected:
  // The context becomes the bitmap's memory context.
  void createContext() override;

 private:
  std::shared_ptr<GsDIBSection> m_bitmap;
  OdSmartPtr<ExGsDIBRasterImage> m_image;
};
