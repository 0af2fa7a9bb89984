// The host services' operations on result-code warnings, thread counts, TrueType files and the
// plain bitmap device.
#include "app/HostAppServices.h"
#include "db/core/database/OdDbHostAppServicesFonts.h"
#include "fonts/OdFont.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "gs/OdGsBaseModule.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxThreadPoolService.h"

OdString ExHostAppServices::errorDescription(OdResult code) const { return odResultText(code); }

int ExHostAppServices::threadCountFor(int kind) const {
  OdUInt16 bit = 0;
  if (kind == 1) bit = 0x2;
  if (kind == 2) bit = 0x1;
  if (bit == 0 || (threadUseFlags() & bit) == 0) return 1;
  // Modules come only from the program's own module table, never from disk: when it lists no
  // "ThreadPool", the work runs on one thread.
  OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"ThreadPool", true);
  if (module.isNull()) return 1;
  const auto* pool = dynamic_cast<const OdRxThreadPoolService*>(module.get());
  if (!pool) throw OdError(eNotThatKindOfClass);
  return pool->numThreads();
}

bool ExHostAppServices::trueTypeFileForStyle(const FontDescriptor& request, OdString& path) const {
  OdRxObjectPtr service = odrxGetService(u"OdDbFontServices");
  if (service.isNull()) return false;
  if (!dynamic_cast<OdDbFontServices*>(service.get())) throw OdError(eNotThatKindOfClass);
  return odTrueTypeFaceLookup().trueTypeFileForFace(request, path);
}

OdGsDevicePtr ExHostAppServices::baseBitmapDevice() const {
  try {
    OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"WinOpenGL.txv", false);
    auto* graphics = dynamic_cast<OdGsModule*>(module.get());
    if (!graphics) throw OdError(eNotThatKindOfClass);
    return graphics->createBitmapDevice();
  } catch (const OdError&) {
    return OdGsDevicePtr();
  }
}
