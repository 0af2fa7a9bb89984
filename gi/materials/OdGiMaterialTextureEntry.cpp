/*
 * Turns a texture source into 32-bit BGRA pixels held by a texture data object.
 * loadFromMaterialMap and loadFromTexture only decide what kind of source they have and pass it on
 * to the file, raster image or procedural load. The file and raster image loads share one path:
 * ask the host's extension for ready data, else create an empty data object, convert the picture
 * into it and offer the result back to the extension. Between these steps the state lives in
 * m_data, so createData has to run before convertAndFill, and the final answer is read from
 * hasTextureData.
 */
#include "gi/materials/OdGiMaterialTextureEntry.h"
#include <vector>
#include "gi/OdGiContext.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gi/raster/OdGiRasterProcessing.h"
#include "gi/materials/OdGiMaterialTextureEntryImpl.h"
#include "gi/materials/OdGiMaterialTextureLoaderExt.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The third argument names the class that is built when an instance is asked for: creating an
// OdGiMaterialTextureEntry yields an OdGiMaterialTextureEntryImpl, so callers need only the
// abstract class. The NO_CONS classes have pure virtual methods and are supplied by a host or a
// derived class.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRasterImageLoaderPE, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdGiRasterImageLoader, OdRxObject, OdGiRasterImageLoader)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMaterialTextureData, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMaterialTextureLoadPE, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdGiMaterialTextureEntry, OdRxObject, OdGiMaterialTextureEntryImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiDefaultMaterialTextureDataImpl, OdGiMaterialTextureData,
                         OdGiDefaultMaterialTextureDataImpl)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMaterialTextureLoaderExt, OdRxObject)

void OdGiDefaultMaterialTextureDataImpl::setPixels(const OdGiTextureDeviceData&,
                                                   const OdGiBgraImageData& image) {
  const std::size_t count = std::size_t(image.width) * image.height;
  m_pixels.resize(OdUInt32(count));
  // An empty image skips the copy, so its pixel pointer is not touched; the resize above has
  // already emptied the array, and hasPixels then answers false.
  if (count) std::copy(image.pixels, image.pixels + count, m_pixels.asArrayPtr());
  // The height is not stored, since pixels() recovers it from the count and this width; the two
  // members must therefore change together.
  m_width = image.width;
}

void OdGiDefaultMaterialTextureDataImpl::pixels(OdArray<OdUInt32>& pixels, OdUInt32& width,
                                                OdUInt32& height) const {
  pixels = m_pixels;
  width = m_width;
  // 12 pixels at width 4 give height 3. Width 0, the state before a fill, gives height 0 instead
  // of a division by zero.
  height = m_width ? m_pixels.size() / m_width : 0;
}

// Tries four sources in a fixed order: an extension of the loader's own class, one of the
// context's, one of the database's, then the raster services module. The first extension found
// decides alone: when it returns null, that null is the answer and later sources are not asked.
// The unnamed int is not used here.
OdGiRasterImagePtr OdGiRasterImageLoader::loadRasterImage(const OdString& fileName,
                                                          const OdGiContext* context, int,
                                                          OdString* failure) {
  OdRxObject* database = context ? context->database() : nullptr;
  if (OdGiRasterImageLoaderPEPtr own = OdGiRasterImageLoaderPE::cast(this); own.get())
    return own->loadRasterImage(fileName, database, failure);
  if (OdGiRasterImageLoaderPEPtr ofContext = OdGiRasterImageLoaderPE::cast(context);
      ofContext.get())
    return ofContext->loadRasterImage(fileName, database, failure);
  // The database module's loader hangs on the database class: it finds the file the way the
  // drawing's other named files are found.
  if (OdGiRasterImageLoaderPEPtr ofDatabase = OdGiRasterImageLoaderPE::cast(database);
      ofDatabase.get())
    return ofDatabase->loadRasterImage(fileName, database, failure);
  OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"RxRasterServices", true);
  // An absent module is an ordinary failure with a reason in words, so the texture load can report
  // it through loadFailure.
  if (module.isNull()) {
    if (failure) *failure = u"no picture services";
    return OdGiRasterImagePtr();
  }
  OdSmartPtr<OdRxRasterServices> services(module);  // NotThatKindOfClass for another module
  // The pixel bound travels only on this route, as the extensions' interface has no parameter for
  // it; convertAndFill checks the size again for pictures from elsewhere.
  return services->loadRasterImage(fileName, kMaxTexturePixels, failure);
}

bool OdGiMaterialTextureEntryImpl::createData(const OdRxClass* dataClass) {
  // The old data is let go before the new is made. If the class makes nothing, or the cast below
  // throws, the entry is left empty instead of showing the previous texture's pixels.
  m_data = nullptr;
  OdRxObjectPtr made = OdRxMembers::create(dataClass);
  if (made.isNull()) return false;
  m_data = OdGiMaterialTextureDataPtr(made);  // NotThatKindOfClass for another kind
  return true;
}

// Needs m_data to be set, which createData does. Callers ignore the result and ask hasTextureData
// instead: on every early return nothing was put into the data object.
bool OdGiMaterialTextureEntryImpl::convertAndFill(const OdGiTextureDeviceData& deviceData,
                                                  const OdGiRasterImage& image) {
  const OdUInt32 w = image.widthInPixels(), h = image.heightInPixels();
  // A raster image texture comes from the caller; its size is bounded as a file's is.
  if ((unsigned long long)w * h > OdGiRasterImageLoader::kMaxTexturePixels) {
    // The bound is 16 × 1,048,576 = 16,777,216 pixels and is itself allowed: 4096 × 4096 passes,
    // 4097 × 4096 is refused. The product is taken in 64 bits, so that two large sides cannot wrap
    // round to a small number.
    m_failure = u"the picture is larger than a texture may be";
    return false;
  }
  OdStaticRxObject<OdGiRasterImageDesc> desc;
  // Asks the converter for the same size with only depth and channel order changed, so a pixel
  // keeps its place.
  desc.setSize(w, h);
  desc.setColorDepth(32);
  desc.setPixelLayout(odGiBgraLayout());
  OdGiRasterImagePtr converted = odGiRasterProcessorConvert(&image, true, 50.0, 50.0, 0.0, 0, false,
                                                            false, false, &desc, false);
  if (converted.isNull()) return false;
  const OdUInt32 cw = converted->widthInPixels(), ch = converted->heightInPixels();
  // The block below is described with w and h; a converted picture of another size would make the
  // texture data read past its rows or misplace them.
  if (cw != w || ch != h) return false;
  const std::size_t bytes = std::size_t(4) * w * h;
  std::vector<OdUInt8> copy;
  // The rows are used in place only when they lie without padding, as the block has no field for a
  // row stride. A picture 3 pixels wide needs 12 bytes a row; if its rows take 16, or there is no
  // direct pointer, they are copied into a buffer of 4 × w × h bytes.
  const OdUInt8* rows = converted->rowByteSize() == 4 * w ? converted->rowData() : nullptr;
  if (!rows) {
    copy.resize(bytes);
    if (h) converted->copyRows(copy.data(), 0, h);
    rows = copy.data();
  }
  OdGiBgraImageData block;
  // The block only borrows the rows: they belong to `converted` or `copy`, which both end with
  // this method. A texture data class has to copy what it wants to keep during setPixels.
  block.pixels = reinterpret_cast<const OdUInt32*>(rows);
  block.width = w;
  block.height = h;
  m_data->setPixels(deviceData, block);
  return true;
}

bool OdGiMaterialTextureEntryImpl::loadFromFile(const OdGiTextureDeviceData& deviceData,
                                                const OdRxClass* dataClass,
                                                const OdGiContext* context,
                                                const OdString& fileName,
                                                OdGiMaterialTextureLoaderExt* extension) {
  // Cleared before the extension is asked, so that a hit there does not leave an earlier load's
  // reason behind.
  m_failure = OdString();
  if (extension) {
    if (OdGiMaterialTextureDataPtr found =
            extension->findFileTextureData(deviceData, dataClass, context, this, fileName);
        found.get()) {
      // Data found by the host is shared as it is: no object of dataClass is made, no file is read
      // and the load listener is not told.
      m_data = found;
      return true;
    }
  }
  // From here on the previous pixels are gone, even if the file then proves unreadable.
  if (!createData(dataClass)) return false;
  OdRxObject* database = context ? context->database() : nullptr;
  OdGiMaterialTextureLoadPEPtr told = OdGiMaterialTextureLoadPE::cast(this);
  // The listener may change this copy. The copy is what gets loaded and reported, while the
  // extension is asked and told under the unchanged fileName, so the next request with that name
  // finds the data.
  OdString name = fileName;
  if (told.get()) told->beforeLoad(name, database);
  OdGiRasterImageLoaderPtr loader = OdGiRasterImageLoader::createObject();
  OdString failure;
  OdGiRasterImagePtr image = loader->loadRasterImage(name, context, 10, &failure);
  if (image.isNull()) {
    m_failure = failure.isEmpty() ? OdString(u"the picture file cannot be read") : failure;
    if (told.get()) told->loadFailed(name, database);
    return false;
  }
  // Success here means that the picture was read. The conversion comes after it and can still
  // fail, for instance on size, so the return value may be false all the same.
  if (told.get()) told->loadSucceeded(name, database);
  convertAndFill(deviceData, *image);
  // Only data with pixels is remembered, so a failed conversion is tried again at the next
  // request.
  if (extension && hasTextureData()) extension->rememberFileTextureData(fileName, m_data.get());
  return hasTextureData();
}

bool OdGiMaterialTextureEntryImpl::takeKnownData(const OdGiTextureDeviceData& deviceData,
                                                 const OdRxClass* dataClass,
                                                 const OdGiContext* context,
                                                 const OdGiMaterialTexture* texture,
                                                 OdGiMaterialTextureLoaderExt* extension) {
  if (!extension) return false;
  OdGiMaterialTextureDataPtr found =
      extension->findTextureData(deviceData, dataClass, context, this, texture);
  // A miss leaves m_data alone; the caller then goes on to create its own.
  if (found.isNull()) return false;
  m_data = found;
  return true;
}

bool OdGiMaterialTextureEntryImpl::loadRasterImageTexture(const OdGiTextureDeviceData& deviceData,
                                                          const OdRxClass* dataClass,
                                                          const OdGiContext* context,
                                                          const OdGiMaterialTexture* texture,
                                                          OdGiMaterialTextureLoaderExt* extension) {
  // This must come before createData, which would throw away the present data for nothing when the
  // host already has the pixels.
  if (takeKnownData(deviceData, dataClass, context, texture, extension)) return true;
  if (!createData(dataClass)) return false;
  // The cast holds because loadFromTexture calls this only after testing the class.
  OdSmartPtr<OdGiRasterImageTexture> raster(texture);
  const OdGiRasterImage* image = raster->rasterImage();
  if (!image) return false;
  convertAndFill(deviceData, *image);
  if (extension && hasTextureData()) extension->rememberTextureData(texture, m_data.get());
  return hasTextureData();
}

// Sorts by runtime class, so derived classes go the way of their base. A null desc() counts as no
// match instead of being handed to isDerivedFrom, and a texture that is neither procedural nor a
// file or raster image one is refused with the entry unchanged.
bool OdGiMaterialTextureEntryImpl::loadFromTexture(const OdGiTextureDeviceData& deviceData,
                                                   const OdRxClass* dataClass,
                                                   const OdGiContext* context,
                                                   const OdGiMaterialTexture* texture,
                                                   OdGiMaterialTextureLoaderExt* extension) {
  if (!texture) return false;
  const OdRxClass* cls = texture->isA();
  if (cls && OdGiProceduralTexture::desc() && cls->isDerivedFrom(OdGiProceduralTexture::desc()))
    return loadProcedural(deviceData, dataClass, context, texture, extension);
  if (!cls || !OdGiImageTexture::desc() || !cls->isDerivedFrom(OdGiImageTexture::desc()))
    return false;
  if (OdGiImageFileTexture::desc() && cls->isDerivedFrom(OdGiImageFileTexture::desc())) {
    OdSmartPtr<OdGiImageFileTexture> file(texture);
    // Only the file name goes on, so the extension finds and remembers this texture by name, and a
    // material map naming the same file shares its data.
    return loadFromFile(deviceData, dataClass, context, file->sourceFileName(), extension);
  }
  if (OdGiRasterImageTexture::desc() && cls->isDerivedFrom(OdGiRasterImageTexture::desc()))
    return loadRasterImageTexture(deviceData, dataClass, context, texture, extension);
  return false;
}

bool OdGiMaterialTextureEntryImpl::loadFromMaterialMap(const OdGiTextureDeviceData& deviceData,
                                                       const OdRxClass* dataClass,
                                                       const OdGiContext* context,
                                                       const OdGiMaterialMapRecord& map,
                                                       OdGiMaterialTextureLoaderExt* extension) {
  // A map taken from the scene has no picture of its own to load.
  if (map.source != OdGiMaterialMapRecord::kFile &&
      map.source != OdGiMaterialMapRecord::kProcedural)
    return false;
  // The texture object goes before the file name, and its result is final: if it fails, the name
  // is not tried.
  if (map.texture.get())
    return loadFromTexture(deviceData, dataClass, context, map.texture, extension);
  if (map.source == OdGiMaterialMapRecord::kFile && !map.fileName.isEmpty())
    return loadFromFile(deviceData, dataClass, context, map.fileName, extension);
  // Reached by a procedural map without a texture, or a file map with neither texture nor name;
  // the entry keeps what it held.
  return false;
}
