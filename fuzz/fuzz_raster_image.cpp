// Fuzzes the picture files a drawing's images name, as the raster services read them: our own
// BMP reader on the bytes, the services' load of a file (our BMP reader for "BM", for the rest
// the picture library's reader of the one format the file's signature tells, each with the
// declared size checked against the budget first), and the
// reading of the loaded picture as colours, as the device does; then the same bytes as a picture
// held in memory (a layout's preview) and as a layout's preview bitmap turned into PNG and back.
// A damaged or oversized picture must come out as no picture, never a crash, a hang or an
// allocation beyond the budget.
//
// Every run reads its pictures pixel by pixel several times over, so the budget is that of a
// small picture (128 x 128): a run stays well under a millisecond, and the seeds (`make
// fuzz-seeds`) are the corpus screenshots declaring a size within it and small pictures of every
// other format told (fuzz/picture-seeds). What the budget refuses is refused from the header,
// whatever the budget.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include "db/symboltables/layouts/OdThumbnailRecord.h"
#include "gi/raster/OdGiBmpFormat.h"
#include "gi/OdGiDrawable.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

constexpr unsigned long long kFuzzPixelBudget = 128 * 128;

// The input is written to a file for every run: in memory where the system has a folder for
// it, as rewriting a file on disk costs more than the run.
const std::string& rasterInputPath() {
  static const std::string path =
      std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/kx_fuzz_raster_" +
      std::to_string(::getpid());
  return path;
}

const OdStaticModuleEntry kFuzzRasterModules[] = {
    ODRX_STATIC_MODULE_ENTRY("RxRasterServices", ExRasterModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

OdStaticRxObject<OdPlainSystemServices> rasterSystemServices;

// The size the bitmap of a layout's preview declares, read from its header as the BMP reader
// reads it (a header of fewer than 40 bytes holds 16-bit sizes).
unsigned long long previewDeclaredPixels(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  const auto word = [data](std::size_t at, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint32_t(data[at + i]) << (8 * i);
    return value;
  };
  const bool coreHeader = word(0, 4) < 40;
  const long long width = coreHeader ? std::int16_t(word(4, 2)) : std::int32_t(word(4, 4));
  const long long height = coreHeader ? std::int16_t(word(6, 2)) : std::int32_t(word(8, 4));
  return width > 0 ? static_cast<unsigned long long>(width) * std::llabs(height) : 0;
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

// A started kernel that finds the raster services by name, as a layout's preview does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  odrxInitStaticModuleMap(kFuzzRasterModules);
  odInitialize(&rasterSystemServices);
  odgiEnsureDrawableClasses();  // among them the raster services' class
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  // A preview has a budget of its own, far above the fuzzer's: one declaring more pixels than
  // the fuzzer's budget is taken only when the preview's budget refuses it from the header.
  const unsigned long long previewPixels = previewDeclaredPixels(data, size);
  if (previewPixels <= kFuzzPixelBudget || previewPixels > kThumbnailMaxPixels) {
    OdThumbnailRecord preview;
    preview.dib.assign(data, data + size);
    if (preview.convertDibToPng()) preview.convertPngToDib();
  }
  return 0;
}
