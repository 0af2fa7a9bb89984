// The bitmap device of the picture device module "WinGDIIMG": the picture device itself
// (ExGsGDIVectorizeDevicePDF, its views and geometry output) painting into a bitmap of its own
// instead of a context the converter hands it. What the picture device hands a converter, this
// device hands its own drawing routines (ExDIBDrawingRoutines), which paint through the same
// surface painter as the converter: a drawing comes out with the converter's pixels.
#pragma once

#include <memory>
#include "devices/ExDIBDrawingRoutines.h"
#include "devices/ExGsDIBRasterImage.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "devices/GsBitmapAttachment.h"
#include "devices/GsDIBSection.h"

// The property part: the picture device's ("WindowHDC1", "WindowHWND1", "DPI1" and the shared
// settings), then "RasterImage" and "BitPerPixel".
class ExGsWin32BitmapDevicePDF : public ExGsWin32DevicePDF, public GsBitmapAttachment {
 public:
  OdRxDictionaryPtr propertiesMap() const override;

 protected:
  static void fillPropertyMap(OdRxDictionary& map);
};

class ExGsGDIBitmapVectorizeDeviceImage : public ExGsGDIVectorizeDevicePDF {
 public:
  ExGsGDIBitmapVectorizeDeviceImage();
  ~ExGsGDIBitmapVectorizeDeviceImage() override;

  // Makes (or keeps) the bitmap of the device's size at "BitPerPixel" (24 until set), gives
  // every view without a converter the device's routines, clears a wholly invalid bitmap to the
  // background, draws in one pass and packs the bitmap's rows. The bitmap's errors (5 for a
  // size of 0 or an unknown depth, 313 when it cannot be made) leave the update.
  void update(OdGsDCRect* updatedRect = nullptr) override;

  OdGiRasterImagePtr rasterImage() const { return m_image; }
  const GsDIBSection& bitmap() const { return *m_bitmap; }
  ExDIBDrawingRoutines& routines() { return m_routines; }

 protected:
  // The context becomes the bitmap's memory context.
  void createContext() override;

 private:
  ExGsWin32BitmapDevicePDF& bitmapProperties() const {
    return static_cast<ExGsWin32BitmapDevicePDF&>(win32());
  }

  std::shared_ptr<GsDIBSection> m_bitmap;
  OdSmartPtr<ExGsDIBRasterImage> m_image;
  ExDIBDrawingRoutines m_routines;
};
