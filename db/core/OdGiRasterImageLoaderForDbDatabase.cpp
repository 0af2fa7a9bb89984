#include "db/core/OdGiRasterImageLoaderForDbDatabase.h"
#include <mutex>
#include <string>
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "gi/OdGiRasterProcessing.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxModule.h"

namespace {
// Pixels of a picture loaded without a host to ask.
constexpr unsigned long long kLoaderPixelsWithoutHost = 64ull << 20;
// What a decoded pixel costs at most (four channels of a byte).
constexpr std::uint64_t kBytesPerDecodedPixel = 4;

OdGiRasterImagePtr decodePicture(const OdString& path, unsigned long long maxPixels,
                                 OdString& failure) {
  OdSmartPtr<OdRxRasterServices> services =
      OdRxRasterServices::cast(OdRxDynamicLinker::loadModule(u"RxRasterServices", true).get());
  if (services.isNull()) {
    failure = u"no picture services";
    return OdGiRasterImagePtr();
  }
  return services->loadRasterImage(path, maxPixels, &failure);
}
}  // namespace

OdGiRasterImagePtr OdGiRasterImageLoaderForDbDatabase::loadRasterImage(
    const OdString& fileName, OdDbDatabase* database, OdDbHostAppServices::FindFileHint hint,
    OdString* found, OdString* failure) {
  OdDbHostAppServices* host = database ? database->appServices() : nullptr;
  const OdString path = host ? host->searchFile(fileName, database, hint) : fileName;
  if (found) *found = path;
  if (failure) *failure = OdString();
  if (path.isEmpty()) return OdGiRasterImagePtr();
  // A picture many definitions name is decoded once: the first load's picture, or its failure,
  // answers the others.
  OdDbDatabaseImpl* record = database ? OdDbDatabaseImpl::getImpl(database) : nullptr;
  std::unique_lock<std::mutex> lock;
  if (record) {
    lock = std::unique_lock<std::mutex>(record->m_decodedPicturesLock);
    if (auto known = record->m_decodedPictures.find(path);
        known != record->m_decodedPictures.end()) {
      if (failure) *failure = known->second.failure;
      return known->second.image;
    }
  }
  OdDbDatabaseImpl::DecodedPicture decoded;
  decoded.image = decodePicture(path, host ? host->imagePixelBudget() : kLoaderPixelsWithoutHost,
                                decoded.failure);
  // The decoded pixels count against the conversion's memory budget; past it the picture is not
  // drawn (its frame is).
  if (!decoded.image.isNull()) {
    const std::uint64_t bytes = std::uint64_t(decoded.image->widthInPixels()) *
                                decoded.image->heightInPixels() * kBytesPerDecodedPixel;
    if (!decoded.claim.grow(bytes)) {
      decoded.image = OdGiRasterImagePtr();
      decoded.failure =
          OdString::fromUtf8("the picture needs more memory than the conversion's budget of " +
                             std::to_string(decoded.claim.limit() >> 20) + " MB leaves");
    }
  }
  if (failure) *failure = decoded.failure;
  OdGiRasterImagePtr image = decoded.image;
  if (record) record->m_decodedPictures.emplace(path, std::move(decoded));
  return image;
}
