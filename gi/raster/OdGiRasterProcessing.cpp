/*
 * Most of this is the fallback behaviour of raster services that have no file formats: loads give
 * null with a reason, saves give false, and format questions give the unknown code. A services
 * module overrides the calls it can serve and inherits these answers for the others. The free
 * function at the end is the route to pixel work. It loads the processor module, asks the source
 * image for the converter attached to it, and passes its arguments on unchanged, so the result is
 * whatever that converter makes.
 */
#include "gi/raster/OdGiRasterProcessing.h"
#include <algorithm>
#include "gi/metafile/OdGiMetafile.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMetafile, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRasterConvertPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRasterProcessingServices, OdRxModule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxRasterServices, OdRxModule)

OdGiRasterImagePtr OdRxRasterServices::loadRasterImage(const OdString&, unsigned long long,
                                                       OdString* failure) const {
  if (failure) *failure = u"no picture formats";
  return OdGiRasterImagePtr();
}

OdGiRasterImagePtr OdRxRasterServices::loadRasterImageFromMemory(const OdUInt8*, std::size_t,
                                                                 unsigned long long,
                                                                 OdString* failure) const {
  if (failure) *failure = u"no picture formats";
  return OdGiRasterImagePtr();
}

std::vector<OdUInt8> OdRxRasterServices::convertRasterImage(const OdGiRasterImage&, OdUInt32,
                                                            const OdUInt32*) const {
  return {};
}

bool OdRxRasterServices::saveImageToFile(const OdGiRasterImage*, const OdString&, OdUInt32,
                                         const OdUInt32*) const {
  return false;
}

bool OdRxRasterServices::saveImageByExtension(const OdGiRasterImage*, const OdString&,
                                              const OdUInt32*) const {
  return false;
}

bool OdRxRasterServices::saveImageToStream(const OdGiRasterImage*, OdUInt32, OdStreamBuf*,
                                           const OdUInt32*) const {
  return false;
}

OdUInt32 OdRxRasterServices::formatCodeFromFileName(const OdString&) const {
  // The unknown code is 0xFFFFFFFF, not 0, so callers compare with the constant and do not test
  // for zero.
  return kOdRasterFormatUnknown;
}

OdUInt32 OdRxRasterServices::formatCodeFromStream(OdStreamBuf*) const {
  return kOdRasterFormatUnknown;
}

OdUInt32 OdRxRasterServices::formatCodeFromFileContent(const OdString&) const {
  return kOdRasterFormatUnknown;
}

bool OdRxRasterServices::isFormatSupported(OdUInt32 formatId) const {
  // The list comes back by value, so it is kept in a local: begin() and end() from two separate
  // calls would belong to two different arrays. As the call is virtual, a module that overrides
  // only supportedFormats() gets a matching answer here.
  const OdArray<OdUInt32> formats = supportedFormats();
  return std::find(formats.begin(), formats.end(), formatId) != formats.end();
}

OdGiRasterImagePtr odGiRasterProcessorConvert(const OdGiRasterImage* source, bool convertPalette,
                                              double brightness, double contrast, double fade,
                                              OdUInt32 background, bool flipX, bool flipY,
                                              bool rotate90, const OdGiRasterImage* destination,
                                              bool transparency) {
  if (!source) throw OdError(eNullObjectPointer);
  // The module stays loaded under the linker; only the converter it attaches matters here.
  try {
    OdRxDynamicLinker::loadModule(u"RasterProcessor", true);
  } catch (const OdError&) {
    // A processor that fails to start is the same as none: the query below reports it.
  }
  // Without a registered converter class there is no key to query by, which counts as having no
  // converter.
  OdRxObject* found =
      OdRasterConvertPE::desc() ? source->queryX(OdRasterConvertPE::desc()) : nullptr;
  if (!found) {
    const OdRxClass* own = source->isA();
    throw OdError_NotThatKindOfClass(own ? own->name() : OdString(u"OdGiRasterImage"),
                                     u"OdRasterConvertPE");
  }
  // Attaching takes over the reference the query returned without adding another, and releases it
  // even when convertImage throws.
  OdSmartPtr<OdRasterConvertPE> converter(static_cast<OdRasterConvertPE*>(found), kOdRxObjAttach);
  OdGiRasterImagePtr result;
  converter->convertImage(result, source, convertPalette, brightness, contrast, fade, background,
                          flipX, flipY, rotate90, destination, transparency);
  return result;
}
