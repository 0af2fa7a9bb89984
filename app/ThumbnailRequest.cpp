// The host services' answer to a request for a preview device.
#include "app/HostAppServices.h"
#include "app/ThumbnailDevice.h"
#include "db/core/OdDbDatabase.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "devices/OdGiSnapshotImageImpl.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdGsDevicePtr ExHostAppServices::bitmapDeviceFor(OdGsView* view, OdRxObject* database,
                                                 OdUInt32 flags) {
  if ((flags & kPreviewOfScreen) == 0) return baseBitmapDevice();
  if (dynamic_cast<OdDbDatabase*>(database) == nullptr) throw OdError(eNotThatKindOfClass);
  // Only the picture device can give a snapshot of what it drew.
  auto* device =
      view == nullptr ? nullptr : dynamic_cast<ExGsGDIVectorizeDevicePDF*>(view->device());
  if (device == nullptr) return baseBitmapDevice();
  OdGsDCRect output = device->deviceRect();
  // The rectangle with its left and top edges at 0, as the square rule counts.
  output = {0, std::labs(output.right - output.left), std::labs(output.top - output.bottom), 0};
  const OdGsDCRect square = thumbnailSquare(output);
  OdGiRasterImagePtr snapshot;
  try {
    snapshot = odgiTakeSnapshot(*device, dynamic_cast<const OdGsViewImpl*>(view), square.left,
                                square.top, square.right, square.bottom);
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
