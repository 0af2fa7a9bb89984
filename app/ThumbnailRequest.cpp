// The host services' answer to a request for a preview device.
#include <algorithm>
#include "app/HostAppServices.h"
#include "app/LayoutBitmap.h"
#include "app/ThumbnailDevice.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "devices/ExGsGDIBitmapVectorizeDeviceImage.h"
#include "devices/ExGsGDIVectorizeDevice.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The square of a picture of `pictureHeight` rows (its rows bottom-up), the square given with
// its top edge at the smaller y.
OdGiRasterImagePtr thumbnailCrop(const OdGiRasterImage& picture, const OdGsDCRect& square) {
  const long left = std::min(square.left, square.right);
  const long width = std::labs(square.right - square.left);
  const long height = std::labs(square.bottom - square.top);
  const long fromBottom = long(picture.heightInPixels()) - std::max(square.top, square.bottom);
  if (left < 0 || fromBottom < 0 || width <= 0 || height <= 0) return OdGiRasterImagePtr();
  return picture.cropped(OdUInt32(left), OdUInt32(fromBottom), OdUInt32(width), OdUInt32(height));
}

// What a picture device shows, drawn again through its module's bitmap device (the picture
// device keeps no pixels): the database's current layout with each view placed, and its
// lineweights scaled, as the device's are.
OdGiRasterImagePtr redrawnThroughBitmapDevice(OdGsDevice& shown, OdDbDatabase& database, int width,
                                              int height) {
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(&database, true);
  struct Unbind {
    OdGiContextForDbDatabase& context;
    ~Unbind() { context.bindDatabase(nullptr, false); }
  } unbind{context};
  return drawLayoutBitmap(
      context, width, height, shown.getBackgroundColor(),
      [&shown](OdGsDevice& device) {
        const int views = std::min(device.numViews(), shown.numViews());
        for (int i = 0; i < views; ++i) {
          const OdGsView* from = shown.viewAt(i);
          device.viewAt(i)->setView(
              from->position(), from->target(), from->upVector(), from->fieldWidth(),
              from->fieldHeight(),
              from->isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
          auto* lineweights = dynamic_cast<const OdGsViewImpl*>(from);
          auto* to = dynamic_cast<OdGsViewImpl*>(device.viewAt(i));
          if (lineweights && to) to->setLineweightToDcScale(lineweights->lineweightToDcScale());
        }
      },
      u"WinGDIIMG");
}

}  // namespace

OdGsDevicePtr ExHostAppServices::bitmapDeviceFor(OdGsView* view, OdRxObject* database,
                                                 OdUInt32 flags) {
  if ((flags & kPreviewOfScreen) == 0) return baseBitmapDevice();
  auto* drawing = dynamic_cast<OdDbDatabase*>(database);
  if (drawing == nullptr) throw OdError(eNotThatKindOfClass);
  OdGsDevice* shown = view == nullptr ? nullptr : view->device();
  OdGiRasterImagePtr snapshot;
  try {
    OdGiRasterImagePtr drawn;
    if (auto* bitmap = dynamic_cast<ExGsGDIBitmapVectorizeDevice*>(shown))
      drawn = bitmap->rasterImage();
    else if (auto* own = dynamic_cast<ExGsGDIBitmapVectorizeDeviceImage*>(shown))
      drawn = own->rasterImage();
    if (!drawn.isNull()) {
      // A bitmap device holds what it drew.
      OdGsDCRect output{0, long(drawn->widthInPixels()), long(drawn->heightInPixels()), 0};
      snapshot = thumbnailCrop(*drawn, thumbnailSquare(output));
    } else if (auto* device = dynamic_cast<ExGsGDIVectorizeDevicePDF*>(shown)) {
      const OdGsDCRect& rect = device->deviceRect();
      // The rectangle with its left and top edges at 0, as the square rule counts.
      const OdGsDCRect output{0, std::labs(rect.right - rect.left),
                              std::labs(rect.top - rect.bottom), 0};
      const OdGiRasterImagePtr picture =
          redrawnThroughBitmapDevice(*device, *drawing, int(output.right), int(output.bottom));
      if (!picture.isNull()) snapshot = thumbnailCrop(*picture, thumbnailSquare(output));
    }
  } catch (const OdError&) {
    return baseBitmapDevice();
  }
  if (snapshot.isNull() || snapshot->widthInPixels() == 0 || snapshot->heightInPixels() == 0)
    return baseBitmapDevice();
  OdSmartPtr<ThumbnailExtractionDevice> thumbnail =
      OdRxObjectImpl<ThumbnailExtractionDevice>::createObject();
  thumbnail->setSnapshot(snapshot.get());
  return OdGsDevicePtr(thumbnail.get());
}
