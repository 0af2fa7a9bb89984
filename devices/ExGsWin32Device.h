// The property side of the bitmap device module "WinGDI.txv": the shared settings, the context,
// window and resolution under their names without the picture device's suffix ("WindowHDC",
// "WindowHWND", "DPI"), and the device's own GDI settings. The bitmap device publishes a
// shorter set: its raster image, its colour depth and three of the GDI settings.
#pragma once

#include <cstdint>
#include <memory>
#include "devices/ExGsWin32DevicePDF.h"
#include "devices/GsBitmapAttachment.h"
#include "gi/raster/OdGiRasterImage.h"

class GsDIBSection;

class ExGsWin32Device : public ExGsWin32DevicePDF {
 public:
  // ---- the GDI settings ("ClearScreen", "EnableSoftwareHLR", ...) ----
  bool clearScreen = true;
  bool softwareHLR = false;
  bool useTextOut = false;
  bool useTTFCache = false;
  double minTTFTextSize = 5.0;
  bool gradientsAsBitmap = true;
  bool gradientsAsPolys = false;
  std::uint8_t gradientsAsPolysThreshold = 10;

  // The common settings, "WindowHDC", "WindowHWND", "DPI", then the eight GDI settings.
  OdRxDictionaryPtr propertiesMap() const override;

 protected:
  static void fillPropertyMap(OdRxDictionary& map);
};
using ExGsWin32DevicePtr = OdSmartPtr<ExGsWin32Device>;

class ExGsWin32BitmapDevice : public ExGsWin32Device, public GsBitmapAttachment {
 public:
  // The common settings, "WindowHDC", "WindowHWND", "DPI", then "RasterImage", "BitPerPixel",
  // "EnableSoftwareHLR", "UseTextOut", "UseTTFCache".
  OdRxDictionaryPtr propertiesMap() const override;

 protected:
  static void fillPropertyMap(OdRxDictionary& map);
};
using ExGsWin32BitmapDevicePtr = OdSmartPtr<ExGsWin32BitmapDevice>;
