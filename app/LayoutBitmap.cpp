/*
 * Renders a layout off screen and answers it as a raster image. The layout helper carries the
 * views, colours and size, while the property dictionary of the bitmap device beneath it takes the
 * pixel depth and later gives up the picture. Size, arrangement, update and fetch must follow in
 * that order.
 */
#include "app/LayoutBitmap.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxVariant.h"

OdGiRasterImagePtr drawLayoutBitmap(OdGiContextForDbDatabase& context, int width, int height,
                                    OdUInt32 background,
                                    const std::function<void(OdGsDevice&)>& arrange,
                                    const OdChar* moduleName) {
  // The true asks for a silent load, so a missing module shows up as null here.
  OdGsModulePtr module = OdGsModule::cast(OdRxDynamicLinker::loadModule(moduleName, true));
  if (module.isNull()) return OdGiRasterImagePtr();
  OdGsDevicePtr bitmapDevice = module->createBitmapDevice();
  // Needed later for lastUpdateError, so a device of any other class is refused before work
  // starts.
  auto* drawing = dynamic_cast<OdGsBaseVectorizeDevice*>(bitmapDevice.get());
  if (drawing == nullptr) return OdGiRasterImagePtr();
  OdRxDictionaryPtr properties(bitmapDevice->properties());
  if (properties.isNull() || !properties->has(u"RasterImage")) return OdGiRasterImagePtr();
  properties->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(24)));

  // From here on, failures raise OdError; null is kept for a device that cannot be had.
  OdGsLayoutHelperPtr device = odSetupLayoutViews(bitmapDevice.get(), &context);
  if (device.isNull() || device->numViews() == 0)
    throw OdError(eInvalidInput, OdString(u"the layout has no view"));
  device->setBackgroundColor(background);
  const auto& palette = odStandardPaletteFor(background);
  device->setLogicalPalette(palette.data(), static_cast<int>(palette.size()));
  OdGsDCRect rect;
  rect.right = width;
  rect.top = height;
  device->onSize(rect);
  // Thin lines, as a picture of a drawing that hides its lineweights; `arrange` may say otherwise.
  for (int i = 0; i < device->numViews(); ++i)
    if (auto* view = dynamic_cast<OdGsViewImpl*>(device->viewAt(i)))
      view->setLineweightToDcScale(0.0);
  // Runs after onSize, so a zoom made here fits the final pixel rectangle; an empty function is
  // skipped.
  if (arrange) arrange(*device);
  device->update();
  // Checked before the fetch, so a failed update never passes for a picture.
  if (const std::string& error = drawing->lastUpdateError(); !error.empty())
    throw OdError(eInvalidInput, OdString::fromUtf8("the preview was not drawn: " + error));
  OdRxVariantPtr image = OdRxVariantValue(properties->getAt(u"RasterImage"));
  // The picture shares the device's bitmap: it stays when the device goes.
  return OdGiRasterImage::cast(image->getRxObjectPtr().get());
}
