// Drawing the current layout of an opened drawing onto the output surface through the picture
// device: the device's geometry output reaches the converter's drawing routines.
#include <string>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxVariant.h"

namespace {

constexpr const char16_t* kPictureDeviceModule = u"WinGDIIMG";

// Raised for a picture the device could not draw; the batch logs the reason.
[[noreturn]] void renderFailed(const std::string& reason) {
  throw OdError(eInvalidInput, OdString::fromUtf8("the picture was not drawn: " + reason));
}

}  // namespace

void CIMGOpenDwg::renderDrawing(OdDbDatabase* database, OdGiContextForDbDatabase& context) {
  OdRxModulePtr loaded = OdRxDynamicLinker::loadModule(kPictureDeviceModule, true);
  OdGsModulePtr module = OdGsModule::cast(loaded);
  if (module.isNull()) renderFailed("the picture device module is not available");
  OdGsDevicePtr bitmapDevice = module->createDevice();
  if (bitmapDevice.isNull()) renderFailed("the picture device could not be made");
  auto* drawingDevice = dynamic_cast<OdGsBaseVectorizeDevice*>(bitmapDevice.get());
  if (drawingDevice == nullptr) renderFailed("the picture device cannot report its drawing");

  context.setFlag0x02(true);
  loadPlotStyles(database, context);
  OdGsLayoutHelperPtr device = odSetupLayoutViews(bitmapDevice.get(), &context);
  if (device.isNull() || device->numViews() == 0) renderFailed("the layout has no view");
  auto* firstView = dynamic_cast<ExGDIVectorizeViewPDF*>(device->viewAt(0));
  if (firstView == nullptr) renderFailed("the layout's view is not the picture device's");
  firstView->attachConverter(this);

  if (OdRxDictionaryPtr properties = OdRxDictionaryPtr(device->properties());
      !properties.isNull()) {
    // The device's own GDI drawing goes to the batch's discarding metafile; only the drawing
    // routines reach the picture.
    if (properties->has(u"WindowHDC1"))
      properties->putAt(u"WindowHDC1", OdRxVariantValue(static_cast<OdInt64>(batchMetafileDc)));
    if (properties->has(u"UseTextOut")) properties->putAt(u"UseTextOut", OdRxVariantValue(true));
  }
  context.setFlag0x10(true);

  const ColorRef background = colorTable[static_cast<std::size_t>(BackColor)];
  device->setBackgroundColor(background);
  const auto& palette = odStandardPaletteFor(background);
  device->setLogicalPalette(palette.data(), static_cast<int>(palette.size()));
  context.setPaletteBackground(background);

  OdGsDCRect rect;
  rect.left = 0;
  rect.bottom = 0;
  rect.right = OutPixWidth;
  rect.top = OutPixHeight;
  device->onSize(rect);
  if (AreaType == 0) zoomToExtents(device.get(), database);
  if (AreaType == 2) zoomToExtentsCopy(device.get(), database);

  device->update();
  // A device that could not draw leaves the surface blank: that is a failed drawing, never a
  // picture of the background.
  if (const std::string& error = drawingDevice->lastUpdateError(); !error.empty())
    renderFailed(error);
}
