#include "db/core/OdGiRasterImageLoaderForDbDatabase.h"
#include "db/core/OdDbDatabase.h"
#include "gi/OdGiRasterProcessing.h"
#include "platform/kernel/OdRxModule.h"

namespace {
// Pixels of a picture loaded without a host to ask.
constexpr unsigned long long kLoaderPixelsWithoutHost = 64ull << 20;
}  // namespace

OdGiRasterImagePtr OdGiRasterImageLoaderForDbDatabase::loadRasterImage(
    const OdString& fileName, OdDbDatabase* database, OdDbHostAppServices::FindFileHint hint,
    OdString* found, OdString* failure) {
  OdDbHostAppServices* host = database ? database->appServices() : nullptr;
  const OdString path = host ? host->searchFile(fileName, database, hint) : fileName;
  if (found) *found = path;
  if (failure) *failure = OdString();
  if (path.isEmpty()) return OdGiRasterImagePtr();
  OdSmartPtr<OdRxRasterServices> services =
      OdRxRasterServices::cast(OdRxDynamicLinker::loadModule(u"RxRasterServices", true).get());
  if (services.isNull()) {
    if (failure) *failure = u"no picture services";
    return OdGiRasterImagePtr();
  }
  return services->loadRasterImage(path, host ? host->imagePixelBudget() : kLoaderPixelsWithoutHost,
                                    failure);
}
