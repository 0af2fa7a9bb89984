/*
 * Publishes the fields of the two property classes by name. Each entry pairs a getter that wraps a
 * field in a variant with a setter that unpacks one and only stores it, without telling the
 * device. The entries hold no object, so one map, built at the first request, serves all objects
 * of its class.
 */
#include "devices/ExGsWin32Device.h"
#include "devices/ExDevicePropDescs.h"
#include "devices/GsDIBSection.h"

namespace {

using Txv = ExGsWin32Device;
using TxvBitmap = ExGsWin32BitmapDevice;

OdRxDictionaryPtr buildTxvMap(void (*fill)(OdRxDictionary&)) {
  OdRxDictionaryPtr map = odrxCreateRxDictionary();
  fill(*map);
  return map;
}

// The three GDI switches both devices publish.
void addTextAndHiddenLineSwitches(OdRxDictionary& map) {
  using ExDevicePropDescs::addField;
  using ExDevicePropDescs::boolOf;
  // The entries are written for ExGsWin32Device, and the bitmap class derives from it, so both
  // maps can use them.
  addField<Txv>(
      map, u"EnableSoftwareHLR",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.softwareHLR); },
      [](Txv& d, OdRxObject* v) { d.softwareHLR = boolOf(v); });
  addField<Txv>(
      map, u"UseTextOut",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.useTextOut); },
      [](Txv& d, OdRxObject* v) { d.useTextOut = boolOf(v); });
  addField<Txv>(
      map, u"UseTTFCache",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.useTTFCache); },
      [](Txv& d, OdRxObject* v) { d.useTTFCache = boolOf(v); });
}

}  // namespace

void ExGsWin32Device::fillPropertyMap(OdRxDictionary& map) {
  using ExDevicePropDescs::addField;
  using ExDevicePropDescs::boolOf;
  using ExDevicePropDescs::variantOf;
  // Starts from the common settings and not from ExGsWin32DevicePDF's own fill, which would
  // publish the suffixed names too.
  OdCommonDeviceProps::fillPropertyMap(map);
  addWin32Properties(map, u"WindowHDC", u"WindowHWND", u"DPI");
  addField<Txv>(
      map, u"ClearScreen",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.clearScreen); },
      [](Txv& d, OdRxObject* v) { d.clearScreen = boolOf(v); });
  addTextAndHiddenLineSwitches(map);
  addField<Txv>(
      map, u"MinTTFTextSize",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.minTTFTextSize); },
      [](Txv& d, OdRxObject* v) { d.minTTFTextSize = variantOf(v)->getDouble(); });
  addField<Txv>(
      map, u"GradientsAsBitmap",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.gradientsAsBitmap); },
      [](Txv& d, OdRxObject* v) { d.gradientsAsBitmap = boolOf(v); });
  addField<Txv>(
      map, u"GradientsAsPolys",
      [](const Txv& d) -> OdRxObjectPtr { return OdRxVariantValue(d.gradientsAsPolys); },
      [](Txv& d, OdRxObject* v) { d.gradientsAsPolys = boolOf(v); });
  // The unsigned byte travels as a signed one: 200 is read as -56, and writing -56 back stores 200
  // again.
  addField<Txv>(
      map, u"GradientsAsPolysThreshold",
      [](const Txv& d) -> OdRxObjectPtr {
        return OdRxVariantValue(static_cast<OdInt8>(d.gradientsAsPolysThreshold));
      },
      [](Txv& d, OdRxObject* v) {
        // A boolean is taken too, as 0 or 1.
        const OdRxVariantPtr value = variantOf(v);
        // The cast keeps the low eight bits of a number, so 300 is stored as 44.
        d.gradientsAsPolysThreshold = value->type() == OdRxVariant::kBool
                                          ? std::uint8_t(value->getBool() ? 1 : 0)
                                          : std::uint8_t(value->asInt64());
      });
}

OdRxDictionaryPtr ExGsWin32Device::propertiesMap() const {
  static const OdRxDictionaryPtr map = buildTxvMap(&ExGsWin32Device::fillPropertyMap);
  return map;
}

// Does not call ExGsWin32Device's fill. The fields left out, such as the gradient settings, still
// exist in the object but cannot be reached by name.
void ExGsWin32BitmapDevice::fillPropertyMap(OdRxDictionary& map) {
  OdCommonDeviceProps::fillPropertyMap(map);
  addWin32Properties(map, u"WindowHDC", u"WindowHWND", u"DPI");
  addBitmapFields<TxvBitmap>(map);
  addTextAndHiddenLineSwitches(map);
}

// Needs its own override and its own static: the inherited one would return the longer map.
OdRxDictionaryPtr ExGsWin32BitmapDevice::propertiesMap() const {
  static const OdRxDictionaryPtr map = buildTxvMap(&ExGsWin32BitmapDevice::fillPropertyMap);
  return map;
}
