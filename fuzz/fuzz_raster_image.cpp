// Fuzzes the picture files a drawing's images name, as the raster services read them: our own
// BMP reader on the bytes, the services' load of a file (our BMP reader for "BM", the picture
// library for the rest, each with the declared size checked against the budget first), and the
// reading of the loaded picture as colours, as the device does; then the same bytes as a picture
// held in memory (a layout's preview) and as a layout's preview bitmap turned into PNG and back.
// A damaged or oversized picture
// must come out as no picture, never a crash, a hang or an allocation beyond the budget.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include "gi/OdGiBmpFormat.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiRasterPixels.h"
#include "db/tables/OdThumbnailRecord.h"
#include "gi/OdRxRasterServicesModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

constexpr unsigned long long kFuzzPixelBudget = 4ull << 20;

const std::string& rasterInputPath() {
  static const std::string path = "/tmp/kx_fuzz_raster_" + std::to_string(::getpid());
  return path;
}

const OdStaticModuleEntry kFuzzRasterModules[] = {
    ODRX_STATIC_MODULE_ENTRY("RxRasterServices", ExRasterModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

// A started kernel that finds the raster services by name, as a layout's preview does.
void startRasterKernelOnce() {
  static OdStaticRxObject<OdPlainSystemServices> systemServices;
  static const bool started = [] {
    odrxInitStaticModuleMap(kFuzzRasterModules);
    odInitialize(&systemServices);
    odgiEnsureDrawableClasses();  // among them the raster services' class
    return true;
  }();
  (void)started;
}

void readAsColours(const OdGiRasterImage* image) {
  if (!image) return;
  OdGiPixelAdjustment adjustment;
  adjustment.transparent = true;
  adjustment.brightness = 60;
  OdGiArgbPixels pixels;
  odGiReadArgbPixels(*image, adjustment, kFuzzPixelBudget, pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  startRasterKernelOnce();
  OdExGiRasterImagePtr bmp = odReadBmp(data, size, kFuzzPixelBudget);
  readAsColours(bmp.get());
  if (!bmp.isNull()) (void)odWriteBmp(*bmp);
  {
    std::ofstream out(rasterInputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  static OdStaticRxObject<ExRasterModule> services;
  OdString failure;
  OdGiRasterImagePtr loaded =
      services.loadRasterImage(OdString::fromUtf8(rasterInputPath()), kFuzzPixelBudget, &failure);
  readAsColours(loaded.get());
  OdGiRasterImagePtr inMemory =
      services.loadRasterImageFromMemory(data, size, kFuzzPixelBudget, &failure);
  readAsColours(inMemory.get());
  OdThumbnailRecord preview;
  preview.dib.assign(data, data + size);
  if (preview.convertDibToPng()) preview.convertPngToDib();
  return 0;
}
