#include "db/core/database/OdGiRasterImageLoaderForDbDatabase.h"
#include <mutex>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "gi/raster/OdGiRasterProcessing.h"
#include "gi/materials/OdGiMaterialTextureEntry.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Pixels of a picture loaded without a host to ask.
constexpr unsigned long long kLoaderPixelsWithoutHost = 64ull << 20;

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

// A texture's picture is bounded by the texture limit as well as by the host's budget.
class TextureImageLoader : public OdGiRasterImageLoaderPE {
 public:
  OdGiRasterImagePtr loadRasterImage(const OdString& fileName, OdRxObject* database,
                                     OdString* failure) override {
    OdDbDatabase* drawing = OdDbDatabase::cast(database).get();
    OdString why;
    OdGiRasterImagePtr image = OdGiRasterImageLoaderForDbDatabase::loadRasterImage(
        fileName, drawing, OdDbHostAppServices::kEmbeddedImageFile, nullptr, &why);
    if (image.get() && (unsigned long long)image->widthInPixels() * image->heightInPixels() >
                           OdGiRasterImageLoader::kMaxTexturePixels) {
      image = nullptr;
      why = u"the picture is larger than a texture may be";
    } else if (image.isNull() && why.isEmpty()) {
      why = u"the picture file is not found";
    }
    if (failure) *failure = why;
    return image;
  }
};

OdStaticRxObject<TextureImageLoader> g_textureImageLoader;
}  // namespace

void odDbAttachTextureImageLoader() {
  if (OdDbDatabase::desc() && OdGiRasterImageLoaderPE::desc())
    OdDbDatabase::desc()->addX(OdGiRasterImageLoaderPE::desc(), &g_textureImageLoader);
}

void odDbDetachTextureImageLoader() {
  if (OdDbDatabase::desc() && OdGiRasterImageLoaderPE::desc())
    OdDbDatabase::desc()->delX(OdGiRasterImageLoaderPE::desc());
}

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
  // The raster services ask the conversion's memory budget for the decoded pixels before they
  // decode them, and the picture holds them from it while it lives; past the budget the
  // picture is not drawn (its frame is).
  if (failure) *failure = decoded.failure;
  OdGiRasterImagePtr image = decoded.image;
  if (record) record->m_decodedPictures.emplace(path, std::move(decoded));
  return image;
}
