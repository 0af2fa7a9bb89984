// The part both modules' bitmap devices share: the bitmap the device draws into, the raster
// image that shows it, and their "RasterImage" and "BitPerPixel" properties.
#pragma once

#include <memory>
#include "devices/ExDevicePropDescs.h"
#include "devices/GsDIBSection.h"
#include "gi/raster/OdGiRasterImage.h"

class GsBitmapAttachment {
 public:
  // The bitmap the device draws into and the raster image that shows it.
  void attachBitmap(std::shared_ptr<const GsDIBSection> bitmap, OdGiRasterImage* image) {
    m_bitmap = std::move(bitmap);
    m_image = image;
  }
  OdGiRasterImagePtr rasterImage() const { return m_image; }
  // The bitmap's depth now: 0 before the first update.
  int currentDepth() const { return m_bitmap ? m_bitmap->depth() : 0; }

 protected:
  // "RasterImage" (the device's own bitmap: one given changes nothing, one of another kind is
  // refused) and "BitPerPixel" (the depth now; setting it sets the device's colour depth,
  // palette-based below 16) for `Device`, a device with this part.
  template <class Device>
  static void addBitmapFields(OdRxDictionary& map) {
    using ExDevicePropDescs::addField;
    using ExDevicePropDescs::integerOf;
    using ExDevicePropDescs::variantOf;
    addField<Device>(
        map, u"RasterImage",
        [](const Device& d) -> OdRxObjectPtr {
          return OdRxVariantValue(static_cast<OdRxObject*>(d.rasterImage().get()));
        },
        [](Device&, OdRxObject* v) {
          OdRxObjectPtr object = variantOf(v)->getRxObjectPtr();
          if (!dynamic_cast<OdGiRasterImage*>(object.get())) throw OdError_NotThatKindOfClass();
        });
    addField<Device>(
        map, u"BitPerPixel",
        [](const Device& d) -> OdRxObjectPtr {
          return OdRxVariantValue(static_cast<OdInt32>(d.currentDepth()));
        },
        [](Device& d, OdRxObject* v) {
          const int depth = static_cast<int>(integerOf(v, 0, 32));
          d.setColorDepth(depth);
          d.setPaletteBased(depth < 16);
        });
  }

 private:
  std::shared_ptr<const GsDIBSection> m_bitmap;
  OdGiRasterImagePtr m_image;
};
