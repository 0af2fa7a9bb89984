// Drawing the current layout of an opened drawing onto the output surface through the picture
// device: the device's geometry output reaches the converter's drawing routines.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/SurfaceWorker.h"
#include "db/annotation/mtext/OdMTextLayoutsAhead.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "db/symboltables/blocks/OdDbXrefsNotLoaded.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "gi/OdGiOmissionReport.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsView.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxVariant.h"
#include "platform/kernel/OdUsableCores.h"

namespace {

// The picture device's module: "Win" GDI device for "IMG" output, loaded by this name.
constexpr const char16_t* kPictureDeviceModule = u"WinGDIIMG";

// Raised for a picture the device could not draw; the batch logs the reason.
[[noreturn]] void renderFailed(const std::string& reason) {
  throw OdError(eInvalidInput, OdString::fromUtf8("the picture was not drawn: " + reason));
}

// Tells the context of each external reference the picture's spaces insert whose drawing is not
// there, drawn or not: a reference's insertion tells it only as it draws its placeholder, and a
// view that leaves the insertion point out (a saved view, a viewport) would let the picture
// pass for complete. Counted once a reference, as the insertion counts it.
void tellXrefsNotLoaded(OdGsDevice& device, OdDbDatabase* database, OdGiContext& context) {
  if (!odXrefFilesNamedBy(database)) return;
  // The spaces the shown views draw: the layout's block, model space through its viewports.
  std::vector<OdDbStub*> spaces;
  for (int i = 0; i < device.numViews(); ++i) {
    const auto* view = dynamic_cast<const OdGsViewImpl*>(device.viewAt(i));
    if (view == nullptr || !view->isVisible()) continue;
    for (const OdGsViewImpl::RootEntry& root : view->rootDrawables())
      if (root.persistentId != nullptr) spaces.push_back(root.persistentId);
  }
  for (const OdDbObjectId& id : odXrefsNotLoadedUnder(database, spaces))
    if (OdDbObjectPtr record = id.openObject(); !record.isNull())
      odGiReportNotDrawn(&context, *record);
}

}  // namespace

void CIMGOpenDwg::showLineweights(OdGsDevice* device, OdDbDatabase* database,
                                  const OdGiContextForDbDatabase& context) const {
  // Lineweights are widths on the picture: a millimetre of lineweight is a millimetre of
  // output, so every view scales hundredths of a millimetre into pixels by the picture's
  // resolution. The device converts those pixels back into the drawing routines' unit once,
  // and their width rule turns them into the pen. A drawing that hides lineweights
  // (LWDISPLAY off) shows thin lines unless it is plotted.
  const bool shown = database->getLWDISPLAY() || context.plotOutputActive();
  const double scale =
      shown && std::isfinite(pixelsPerMm) && pixelsPerMm > 0.0 ? pixelsPerMm / 100.0 : 0.0;
  for (int i = 0; i < device->numViews(); ++i)
    if (auto* view = dynamic_cast<OdGsViewImpl*>(device->viewAt(i)))
      view->setLineweightToDcScale(scale);
}

void CIMGOpenDwg::renderDrawing(OdDbDatabase* database, OdGiContextForDbDatabase& context) {
  OdRxModulePtr loaded = OdRxDynamicLinker::loadModule(kPictureDeviceModule, true);
  OdGsModulePtr module = OdGsModule::cast(loaded);
  if (module.isNull()) renderFailed("the picture device module is not available");
  OdGsDevicePtr bitmapDevice = module->createDevice();
  if (bitmapDevice.isNull()) renderFailed("the picture device could not be made");
  auto* drawingDevice = dynamic_cast<OdGsBaseVectorizeDevice*>(bitmapDevice.get());
  if (drawingDevice == nullptr) renderFailed("the picture device cannot report its drawing");

  context.setFlag0x02(true);
  // The drawing's own DISPSILH decides whether its hidden-line views outline curved faces.
  context.setFlag0x400(database->getDISPSILH());
  loadPlotStyles(database, context);
  OdGsLayoutHelperPtr device = odSetupLayoutViews(bitmapDevice.get(), &context);
  if (device.isNull() || device->numViews() == 0) renderFailed("the layout has no view");
  auto* firstView = dynamic_cast<ExGDIVectorizeViewPDF*>(device->viewAt(0));
  if (firstView == nullptr) renderFailed("the layout's view is not the picture device's");
  firstView->attachConverter(this);
  showLineweights(device.get(), database, context);

  if (OdRxDictionaryPtr properties = OdRxDictionaryPtr(device->properties());
      !properties.isNull()) {
    // The device's own GDI drawing goes to the batch's discarding metafile; only the drawing
    // routines reach the picture.
    if (properties->has(u"WindowHDC1"))
      properties->putAt(u"WindowHDC1",
                        OdRxVariantValue(static_cast<OdInt64>(canvas.batchMetafileDc)));
    if (properties->has(u"UseTextOut")) properties->putAt(u"UseTextOut", OdRxVariantValue(true));
    if (properties->has(u"KeepRecordings"))
      properties->putAt(u"KeepRecordings", OdRxVariantValue(keepRecordings));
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
  // The zoom measures every entity and the update measures them again for their nodes; the
  // drawing does not change in between, so texts are laid out for that only once.
  OdDbPictureMemo measuredOnce(database);
  // Its threads are told to stop once the zoom is done and waited for once the update is.
  std::optional<OdMTextLayoutsAhead> textsAhead;
  if (AreaType == 0 || AreaType == 2) {
    // The zoom measures on this thread; cores this conversion may use beside it lay out the
    // multiline texts it is about to measure. The zoom's own share of a text is about a third of
    // its layout: three threads keep up with it.
    constexpr unsigned kMostLayoutThreads = 3;
    textsAhead.emplace(database, std::min(odWorkThreads() - 1, kMostLayoutThreads));
    if (AreaType == 0) zoomToExtents(device.get(), database);
    if (AreaType == 2) zoomToExtentsCopy(device.get(), database);
    textsAhead->finish();
  }

  device->update();
  // A clip change the surface's worker could not make fails the drawing as it fails the update
  // when it is made on this thread.
  if (canvas.surfaceWorker != nullptr) {
    try {
      canvas.surfaceWorker->drain();
    } catch (const std::exception& error) {
      renderFailed(*error.what() != '\0' ? error.what() : "update failed");
    } catch (...) {
      renderFailed("update failed");
    }
    // What it could not paint is counted as the device counts what the routines lose at once.
    const SurfaceWorker::Lost lost = canvas.surfaceWorker->takeLost();
    for (std::size_t i = 0; i < lost.count; ++i)
      odGiReportPrimitiveNotDrawn(&context, OdString::fromUtf8(lost.reason));
  }
  // A device that could not draw leaves the surface blank: that is a failed drawing, never a
  // picture of the background.
  if (const std::string& error = drawingDevice->lastUpdateError(); !error.empty())
    renderFailed(error);
  tellXrefsNotLoaded(*device, database, context);
}
